#include "query/WhoisParser.h"

#include <array>
#include <map>
#include <utility>

#include "base/Text.h"
#include "base/TextFile.h"
#include "platform/CaseMap.h"
#include "platform/DateParse.h"
#include "query/WhoisServerTable.h"
#include "query/WhoisState.h"

namespace tessaro {
namespace {

using RuleKey = std::pair<std::u16string, std::u16string>;  // section, key

// The first value of every (section, key) in file order.
std::map<RuleKey, std::u16string>& Rules() {
  static std::map<RuleKey, std::u16string> rules;
  return rules;
}

// Phrases of replies that hold no record, tested in this order. Registries answer in their own
// words: GoDaddy Registry says "No Data Found" for a free name, .top answers like .wang, CNNIC
// calls a reserved name "prohibited", the .name registry speaks of "second level registration".
constexpr std::array<std::u16string_view, 6> kLimitPhrases = {
    u"whois limit exceeded",                     // Public Interest Registry and others
    u"you have exceeded your quota of queries",  // registrars of the thin registries
    u"your connection limit exceeded",           // Verisign
    u"queried interval is too short",            // CNNIC
    u"your access is too fast",                  // the Chinese new-gTLD registries
    u"number of allowed queries exceeded"};      // GoDaddy Registry
constexpr std::array<std::u16string_view, 3> kUnregisteredPhrases = {u"no match", u"not found",
                                                                     u"no data found"};
constexpr std::u16string_view kNoObjectPhrase = u"the queried object does not exist:";
constexpr std::u16string_view kInAuditingPhrase = u"is in auditing";
constexpr std::array<std::u16string_view, 12> kReservedPhrases = {
    u"is in the reserved",
    u"the domain you want to register is reserved",
    u"reserved domain",
    u"domain is reserved",
    u"reserved by the registry",
    u"community reserved name",
    u"the domain you requested is prohibited",
    u"not available for second level registration",  // .name
    u"not available for registration",               // .name
    u"second level domain name is reserved",         // .name
    u"reserved by dotasia",                          // .asia
    u"name is reserved by"};                         // .info, older replies
constexpr std::u16string_view kRecordPhrase = u"domain name:";

// The registry's own words in a reply. In a reply that holds a record, what follows the colon of a
// "Label: value" line is data: a registrar or a registrant may be called "Reserved Domains" or
// "No Match Ltd", which says nothing about the state of the name. Other replies are kept whole.
std::u16string RegistryWords(std::u16string_view lower_reply) {
  if (lower_reply.find(kRecordPhrase) == std::u16string_view::npos) {
    return std::u16string(lower_reply);
  }
  std::u16string words;
  words.reserve(lower_reply.size());
  for (size_t start = 0; start < lower_reply.size();) {
    size_t end = lower_reply.find(u'\n', start);
    if (end == std::u16string_view::npos) end = lower_reply.size();
    const std::u16string_view line = lower_reply.substr(start, end - start);
    const size_t colon = line.find(u':');
    words.append(colon == std::u16string_view::npos ? line : line.substr(0, colon + 1));
    words += u'\n';
    start = end + 1;
  }
  return words;
}

bool ContainsAny(std::u16string_view text, std::u16string_view phrase) {
  return text.find(phrase) != std::u16string_view::npos;
}

template <size_t N>
bool ContainsAny(std::u16string_view text, const std::array<std::u16string_view, N>& phrases) {
  for (std::u16string_view phrase : phrases) {
    if (ContainsAny(text, phrase)) return true;
  }
  return false;
}

// The rest of the line from pos, trimmed; *line_end is where its line feed is (or npos).
std::u16string RestOfLine(const std::u16string& text, size_t pos, size_t* line_end = nullptr) {
  const size_t end = text.find(u'\n', pos);
  if (line_end != nullptr) *line_end = end;
  return Trim(std::u16string_view(text).substr(pos, end == std::u16string::npos ? end : end - pos));
}

// Every non-empty value of the label, each followed by ";". The label "Name Server1:" counts up:
// after "Name Server1:" comes "Name Server2:" and so on.
std::u16string AllValues(std::u16string_view label, const std::u16string& text,
                         const std::u16string& lower) {
  if (label.empty()) return {};
  const bool numbered = label == u"Name Server1:";
  int counter = 1;
  std::u16string lower_label = CaseMap::ToLower(label);
  std::u16string values;
  size_t found = lower.find(lower_label);
  while (found != std::u16string::npos) {
    size_t line_end = 0;
    const std::u16string value = RestOfLine(text, found + lower_label.size(), &line_end);
    if (!value.empty()) values += value + u";";
    if (line_end == std::u16string::npos) break;
    if (numbered) {
      ++counter;
      lower_label = CaseMap::ToLower(u"Name Server" + Utf8ToUtf16(std::to_string(counter)) + u":");
    }
    found = lower.find(lower_label, line_end);
  }
  return values;
}

// Applies the section's date code, then the date parser; an unparsable date keeps its text.
std::u16string NormalizeDate(std::u16string value, std::u16string_view code) {
  if (value.empty()) return value;
  if (code == u"3" && value.size() >= 4) {
    value.resize(value.size() - 4);
  } else if (code == u"4") {
    std::vector<std::u16string_view> parts;
    for (size_t start = 0;;) {
      const size_t space = value.find(u' ', start);
      parts.push_back(std::u16string_view(value).substr(start, space - start));
      if (space == std::u16string::npos) break;
      start = space + 1;
    }
    if (parts.size() == 6) {
      value = std::u16string(parts[2]) + u"-" + std::u16string(parts[1]) + u"-" +
              std::u16string(parts[5]);
    }
  } else if (code == u"5" && value.size() > 10) {
    value.resize(10);
  }
  const auto date = DateParse::ParseDate(value);
  return date ? DateParse::FormatDate(*date) : value;
}

bool IsRegistryOnlyKey(std::u16string_view key) {
  return key == u"strRegistrationDate" || key == u"strExpirationDate" ||
         key == u"strSponsoringRegistrar" || key == u"strWhoisServer";
}

// Reads the registrant block that follows the "strCcIn22" label of the one registrar's .cc
// replies: organisation, name and e-mail on the three lines after the label's line.
void ApplyCcRegistrantBlock(const WhoisTexts& texts, WhoisResult* result) {
  const std::u16string label = CaseMap::ToLower(WhoisParser::Lookup(u".cc", u"strCcIn22"));
  if (label.empty()) return;
  const size_t found = texts.referral_lower.find(label);
  if (found == std::u16string::npos) return;
  size_t line_end = texts.referral.find(u'\n', found + label.size());
  std::u16string* targets[] = {&result->registrant_organization, &result->registrant_name,
                               &result->administrative_email};
  for (std::u16string* target : targets) {
    if (line_end == std::u16string::npos) {
      target->clear();
      continue;
    }
    *target = RestOfLine(texts.referral, line_end + 1, &line_end);
  }
}

}  // namespace

void WhoisParser::Load() {
  std::vector<std::u16string> lines;
  ReadTextLines("res/whoisparse.str", &lines);
  LoadLines(lines);
}

void WhoisParser::LoadLines(const std::vector<std::u16string>& lines) {
  std::map<RuleKey, std::u16string> rules;
  std::u16string section;
  for (const std::u16string& line : lines) {
    if (line.empty() || line.starts_with(u"//")) continue;
    if (line.front() == u'[') {
      section = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::u16string();
      continue;
    }
    const size_t equals = line.find(u'=');
    if (equals == std::u16string::npos || equals == 0) continue;
    rules.emplace(RuleKey{section, line.substr(0, equals)}, line.substr(equals + 1));
  }
  Rules() = std::move(rules);
}

std::u16string WhoisParser::Lookup(std::u16string_view section, std::u16string_view key) {
  const auto it = Rules().find(RuleKey{section, key});
  return it == Rules().end() ? std::u16string() : it->second;
}

std::u16string WhoisParser::SingleValue(std::u16string_view label, const std::u16string& text,
                                        const std::u16string& lower) {
  if (label.empty()) return {};
  const std::u16string lower_label = CaseMap::ToLower(label);
  const size_t found = lower.find(lower_label);
  if (found == std::u16string::npos) return {};
  return RestOfLine(text, found + lower_label.size());
}

int WhoisParser::Classify(std::u16string_view lower_reply, std::u16string_view server_key) {
  const std::u16string words = RegistryWords(lower_reply);
  if (ContainsAny(words, kLimitPhrases)) return kWhoisLimitExceeded;
  if (ContainsAny(words, kUnregisteredPhrases)) return kWhoisUnregistered;
  if ((server_key == u".wang" || server_key == u".top") && ContainsAny(words, kNoObjectPhrase)) {
    return kWhoisUnregistered;
  }
  if (ContainsAny(words, kInAuditingPhrase)) return kWhoisInAuditing;
  if (ContainsAny(words, kReservedPhrases)) return kWhoisReserved;
  if (ContainsAny(lower_reply, kRecordPhrase)) return kWhoisRegistered;
  return server_key == u".tv" ? kWhoisTvUnrecognized : kWhoisNetworkError;
}

void WhoisParser::Parse(const WhoisTexts& texts, std::u16string_view server_key, bool thin,
                        WhoisResult* result) {
  const bool registrar_reply =
      thin && Classify(texts.referral_lower, server_key) == kWhoisRegistered;
  const auto single = [&](std::u16string_view key) {
    const bool from_registrar = registrar_reply && !IsRegistryOnlyKey(key);
    return SingleValue(Lookup(server_key, key), from_registrar ? texts.referral : texts.reply,
                       from_registrar ? texts.referral_lower : texts.reply_lower);
  };
  const auto all = [&](std::u16string_view key) {
    return AllValues(Lookup(server_key, key), texts.reply, texts.reply_lower);
  };
  const std::u16string date_code = Lookup(server_key, u"strDateFormat");

  result->whois_server = single(u"strWhoisServer");
  result->registrant_name = single(u"strRegistrantName");
  result->registrant_organization = single(u"strRegistrantOrganization");
  result->sponsoring_registrar = single(u"strSponsoringRegistrar");
  result->administrative_email = single(u"strAdministrativeEmail");
  result->status = all(u"strStatus");
  result->name_server = all(u"strNameServer");
  result->registration_date = NormalizeDate(single(u"strRegistrationDate"), date_code);
  result->updated_date = NormalizeDate(single(u"strUpdatedDate"), date_code);
  result->expiration_date = NormalizeDate(single(u"strExpirationDate"), date_code);
  if (server_key == u".cc" &&
      result->whois_server == Utf8ToUtf16(WhoisServerTable::kCcDetailRegistrarServer)) {
    ApplyCcRegistrantBlock(texts, result);
  }
}

}  // namespace tessaro
