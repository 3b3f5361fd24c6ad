/*
 * Gives a WHOIS result its printed form in two ways that must agree. WhoisRecord fills a Record
 * from a WhoisResult, and AppendStoredRowLine writes the same keys in the same order straight from
 * a stored row's text cells. Both take the state from the result, or else match the registrant
 * status against the string resources with StateOfStatusText, and name it with StateName. Both
 * also join the status list and the name servers with ListText. The key table and the state table
 * also feed the help text.
 */
#include "cli/WhoisRecord.h"

#include <algorithm>

#include "base/StrRes.h"
#include "base/Text.h"
#include "query/WhoisState.h"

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

// A state's display text has resource id kStateTextBase plus the state number.
constexpr int kStateTextBase = 600;
constexpr int kQueryFailedText = 182;    // the query list: every attempt failed on the network
constexpr int kRequeryFailedText = 184;  // the re-query: the same, stored data kept

struct StateNameEntry {
  int state;
  const char* name;
};

// Stable: scripts compare against these names. Only append.
constexpr StateNameEntry kStateNames[] = {
    {kWhoisRegistered, "registered"},       {kWhoisEmptyName, "empty_name"},
    {kWhoisMalformed, "bad_name"},          {kWhoisUnsupportedSuffix, "unsupported"},
    {kWhoisNetworkError, "network_error"},  {kWhoisUnregistered, "unregistered"},
    {kWhoisInAuditing, "in_auditing"},      {kWhoisReserved, "reserved"},
    {kWhoisTvUnrecognized, "unrecognized"}, {kWhoisLimitExceeded, "rate_limited"},
};

// Field numbers as in the key table: 3 registrant_status, 10 status, 11 name_server.
constexpr int kStatusField = 3;
constexpr int kStatusListField = 10;
constexpr int kNameServerField = 11;

}  // namespace

const char* WhoisFieldKey(int number) { return kFieldKeys[number - 1]; }

std::optional<int> StateOfStatusText(std::u16string_view text) {
  // An empty status means the name was never queried; StateName tells that apart through its
  // queried flag.
  if (text.empty()) return std::nullopt;
  const StrRes& res = StrRes::Instance();
  // The two failure texts are checked before the state table and both count as a network error.
  if (text == res.Get(kQueryFailedText) || text == res.Get(kRequeryFailedText)) {
    return kWhoisNetworkError;
  }
  // Entries are tried in table order, and the first whose display text matches wins.
  for (const StateNameEntry& entry : kStateNames) {
    if (text == res.Get(kStateTextBase + entry.state)) return entry.state;
  }
  return std::nullopt;
}

const char* StateName(std::optional<int> state, bool queried) {
  if (state) {
    for (const StateNameEntry& entry : kStateNames) {
      if (entry.state == *state) return entry.name;
    }
  }
  // A state missing from the table is also named by this fallback.
  return queried ? "unknown" : "not_queried";
}

std::string StateTableHelp() {
  std::string help;
  for (const StateNameEntry& entry : kStateNames) {
    const std::string number = std::to_string(entry.state);
    // The number is padded to four columns, so state 12 gives "  12  " before its name.
    help += "  " + number + std::string(4 - number.size(), ' ') + entry.name + "\n";
  }
  return help +
         "  null  not_queried (a followed row added without --query)\n"
         "  null  unknown (a status text that names no state)\n";
}

bool IsUnanswered(std::optional<int> state) {
  // An empty optional equals neither state, so it counts as answered.
  return state == kWhoisNetworkError || state == kWhoisLimitExceeded;
}

std::string ListText(std::string_view text, std::string_view separators) {
  constexpr std::string_view kBlanks = " \n\r\t";
  std::string joined;
  size_t begin = 0;
  // Using <= visits the piece after the last separator. For example, "a;b;" yields "a", "b" and
  // "", and the result is "a;b". An empty text yields one empty piece and so "".
  while (begin <= text.size()) {
    const size_t end = std::min(text.find_first_of(separators, begin), text.size());
    std::string_view item = text.substr(begin, end - begin);
    // An all-blank piece finds no non-blank character and is cut to empty.
    item.remove_prefix(std::min(item.find_first_not_of(kBlanks), item.size()));
    // On an empty piece, npos + 1 wraps to 0, so nothing is removed.
    item.remove_suffix(item.size() - (item.find_last_not_of(kBlanks) + 1));
    if (!item.empty()) {
      if (!joined.empty()) joined += ';';
      joined += item;
    }
    begin = end + 1;
  }
  return joined;
}

std::string ListText(std::u16string_view text, std::u16string_view separators) {
  // Both are converted to UTF-8, and the byte-wise search needs ASCII separators.
  return ListText(Utf16ToUtf8(text), Utf16ToUtf8(separators));
}

Record WhoisRecord(const WhoisResult& result) {
  // A stored row carries only its text.
  const std::optional<int> state = result.state != kWhoisNoOutcome
                                       ? std::optional<int>(result.state)
                                       : StateOfStatusText(result.registrant_status);
  Record record;
  record.Add("domain", Utf16ToUtf8(result.domain));
  record.Add("state", state ? Json::Value(*state) : Json::Value());
  record.Add("state_name", StateName(state, !result.registrant_status.empty()));
  // Fields 3 to 13 follow domain, state and state_name; the rowid goes last.
  for (int number = kStatusField; number <= WhoisResult::kFieldCount; ++number) {
    const std::u16string& value = result.Field(number);
    Json::Value text;
    if (number == kStatusListField) {
      // The status list splits only at ";". Name servers also split at commas and blanks, so
      // "ns1.x.com, ns2.x.com" becomes "ns1.x.com;ns2.x.com".
      text = ListText(value, u";");
    } else if (number == kNameServerField) {
      text = ListText(value, u";, \t");
    } else {
      text = Utf16ToUtf8(value);
    }
    record.Add(WhoisFieldKey(number), text);
  }
  record.Add(WhoisFieldKey(1), Utf16ToUtf8(result.row_id));
  return record;
}

void AppendStoredRowLine(const TextRow& row, JsonLineBuilder* line, std::string* out) {
  // Cell n - 2 holds field n from the domain (2) to the name servers (11); the rowid follows.
  constexpr int kStoredFields = 10;
  // The status (field 3) is cell 1.
  const std::string_view status_text = row.Cell(kStatusField - 2);
  const std::optional<int> state = StateOfStatusText(Utf8ToUtf16(status_text));
  const std::string status_list = ListText(row.Cell(kStatusListField - 2), ";");
  const std::string name_servers = ListText(row.Cell(kNameServerField - 2), ";, \t");
  line->Text("domain", row.Cell(0));
  if (state) {
    line->Number("state", *state);
  } else {
    line->Null("state");
  }
  line->Text("state_name", StateName(state, !status_text.empty()));
  for (int number = kStatusField; number <= WhoisResult::kFieldCount; ++number) {
    const int cell = number - 2;
    if (number == kStatusListField) {
      line->Text(WhoisFieldKey(number), status_list);
    } else if (number == kNameServerField) {
      line->Text(WhoisFieldKey(number), name_servers);
    } else {
      // Fields 12 and 13 map to cells 10 and 11, which are not stored fields, so they print empty.
      line->Text(WhoisFieldKey(number), cell < kStoredFields ? row.Cell(cell) : "");
    }
  }
  // The rowid sits in cell 10, just after the ten stored fields.
  line->Text(WhoisFieldKey(1), row.Cell(kStoredFields));
  line->AppendTo(out);
}

}  // namespace tessaro::cli
