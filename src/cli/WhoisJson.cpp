#include "cli/WhoisJson.h"

#include <json/json.h>

#include "base/Text.h"

namespace tessaro::cli {
namespace {

// The JSON keys of the fields from domain to updated date (fields 2 to 13).
constexpr const char* kFieldKeys[] = {
    "domain",          "registrant_status",    "registration_date",
    "expiration_date", "sponsoring_registrar", "registrant_organization",
    "registrant_name", "administrative_email", "status",
    "name_server",     "whois_server",         "updated_date"};

}  // namespace

std::string WhoisJsonLine(const WhoisResult& result, int state) {
  Json::Value object(Json::objectValue);
  int number = 2;
  for (const char* key : kFieldKeys) object[key] = Utf16ToUtf8(result.Field(number++));
  object["state"] = state;
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  return Json::writeString(builder, object) + "\n";
}

}  // namespace tessaro::cli
