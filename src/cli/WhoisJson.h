#pragma once

#include <json/value.h>

#include <string>

#include "query/WhoisResult.h"

namespace tessaro::cli {

// The JSON key of a WhoisResult field by its number 1 (rowid) to 13 (updated_date): the
// names every command prints and reads results under.
const char* WhoisFieldKey(int number);

// An object as one line of JSON, text as UTF-8 unescaped, keys in alphabetical order.
std::string JsonLine(const Json::Value& object);

// One WHOIS result as a line of JSON: the keys domain, state (the number), registrant_status,
// registration_date, expiration_date, sponsoring_registrar, registrant_organization,
// registrant_name, administrative_email, status, name_server, whois_server, updated_date; text as
// UTF-8, unescaped.
std::string WhoisJsonLine(const WhoisResult& result, int state);

}  // namespace tessaro::cli
