/*
 * Turns a WhoisResult into one line of JSON. WhoisJsonLine walks fields 2 to 13, names each with
 * WhoisFieldKey, converts its UTF-16 text to UTF-8 and adds the state number. JsonLine then writes
 * the object unindented and ends it with a newline.
 */
#include "cli/WhoisJson.h"

#include <json/json.h>

#include "base/Text.h"

namespace tessaro::cli {
namespace {

constexpr const char* kFieldKeys[WhoisResult::kFieldCount] = {"rowid",
                                                              "domain",
                                                              "registrant_status",
                                                              "registration_date",
                                                              "expiration_date",
                                                              "sponsoring_registrar",
                                                              "registrant_organization",
                                                              "registrant_name",
                                                              "administrative_email",
                                                              "status",
                                                              "name_server",
                                                              "whois_server",
                                                              "updated_date"};

}  // namespace

// Numbers start at 1, so field 2 reads kFieldKeys[1], "domain"; the caller keeps the number within
// 1 to kFieldCount.
const char* WhoisFieldKey(int number) { return kFieldKeys[number - 1]; }

std::string WhoisJsonLine(const WhoisResult& result, int state) {
  Json::Value object(Json::objectValue);
  // Starting at 2 leaves the rowid (field 1) out of the line.
  for (int number = 2; number <= WhoisResult::kFieldCount; ++number) {
    object[WhoisFieldKey(number)] = Utf16ToUtf8(result.Field(number));
  }
  object["state"] = state;
  return JsonLine(object);
}

std::string JsonLine(const Json::Value& object) {
  // Built once, on the first call, and reused for every later line.
  static const Json::StreamWriterBuilder builder = [] {
    Json::StreamWriterBuilder settings;
    settings["indentation"] = "";
    settings["emitUTF8"] = true;
    return settings;
  }();
  // The trailing newline lets a stream of results read as one object per line.
  return Json::writeString(builder, object) + "\n";
}

}  // namespace tessaro::cli
