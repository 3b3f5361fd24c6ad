#pragma once

#include <string_view>

// The fuzz targets, one per reader of outside input. Their seed corpora live in
// tests/fuzz/corpus/<name>/ under the names of SeedReplayTest's table.
namespace tessaro::fuzz {

// A WHOIS reply (and a registrar's referral reply) classified and parsed with the delivered rules
// for one server key.
void WhoisReply(std::string_view input);
// An RDAP domain answer.
void RdapReply(std::string_view input);
// A registrar API reply: the JSON envelope and the count, records and name list read from it.
void RegistrarReply(std::string_view input);
// The resource text files (string table, WHOIS rules, window look, pinyin, RDAP bases) read from
// GB18030 bytes, a format of the string table, and a user's list in any encoding.
void ResourceFiles(std::string_view input);
// A date as WHOIS servers and pages write them.
void DateParse(std::string_view input);
// The signed list of an update's files, as the update host sends it.
void ReleaseManifest(std::string_view input);

}  // namespace tessaro::fuzz
