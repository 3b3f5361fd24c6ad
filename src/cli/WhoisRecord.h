#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/RecordOutput.h"
#include "query/WhoisResult.h"
#include "store/TextRows.h"

// A WHOIS result as every command prints it (whois, query, followed, export): the same keys
// everywhere, with the state as a number and as a stable English name beside the Chinese status
// text.
namespace tessaro::cli {

// The key of WhoisResult field number 1 (rowid) to 13 (updated_date).
const char* WhoisFieldKey(int number);

// The WHOIS state a registrant status text stands for: the display text of a state, or one of
// the failure texts of the query list and the re-query (network error). Nothing for an empty
// text (never queried) or any other text.
std::optional<int> StateOfStatusText(std::u16string_view text);

// The stable English name of a state: "registered", "unregistered", "reserved", ...;
// "not_queried" for no state and an empty status, "unknown" for no state and another status.
const char* StateName(std::optional<int> state, bool queried);

// The states and their names as the help lists them, one per line.
std::string StateTableHelp();

// Whether a result of this state leaves the name without an answer: the network failed or the
// registry refused to answer (rate limit).
bool IsUnanswered(std::optional<int> state);

// A list as one text: the items of the text between the separators, trimmed, empty ones
// dropped, joined by ";" (name servers come as "a;b;" from WHOIS and as "a,b" from the
// registrar).
std::string ListText(std::u16string_view text, std::u16string_view separators);
// The same for UTF-8 text and separators of ASCII characters.
std::string ListText(std::string_view text, std::string_view separators);

// The record: domain, state, state_name, registrant_status, registration_date, expiration_date,
// sponsoring_registrar, registrant_organization, registrant_name, administrative_email, status,
// name_server, whois_server, updated_date, rowid (empty unless the result is a stored row). The
// state is the result's own; a stored row, which has none, is read from its status text.
Record WhoisRecord(const WhoisResult& result);

// A followed domain's row of OtherDomainStore::ReadPage as the JSON line of its WhoisRecord,
// written straight from the row's text.
void AppendStoredRowLine(const TextRow& row, JsonLineBuilder* line, std::string* out);

}  // namespace tessaro::cli
