#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "query/WhoisResult.h"

namespace tessaro {

// The texts a WhoisClient received for one domain: the registry's reply and the registrar's
// (referral) reply, each with its lower-case copy of the same length.
struct WhoisTexts {
  std::u16string reply;
  std::u16string reply_lower;
  std::u16string referral;
  std::u16string referral_lower;
};

// The WHOIS parsing rules of "res/whoisparse.str" (one section per server key, labels as the
// registries print them) and the state decision and field extraction built on them. The rules
// are loaded once per process before any query and are then read by every worker thread.
class WhoisParser {
 public:
  // Reads "res/whoisparse.str" (relative to the working directory) and replaces the rules. A
  // missing or unreadable file leaves no rules, without any message.
  static void Load();
  // The value of the first entry with exactly that section and key, or the empty text.
  static std::u16string Lookup(std::u16string_view section, std::u16string_view key);

  // The state a reply (its lower-case copy) stands for: kWhoisLimitExceeded, kWhoisUnregistered,
  // kWhoisInAuditing, kWhoisReserved, kWhoisTvUnrecognized or kWhoisNetworkError, or
  // kWhoisRegistered when a registration record follows and is to be parsed. A rate limit wins
  // over every other phrase; in a reply with a record, phrases count only outside the values of
  // its "Label: value" lines.
  static int Classify(std::u16string_view lower_reply, std::u16string_view server_key);

  // Fills the fields registration date to updated date of the result from the texts, with the
  // labels of the server key's section. thin: the key is a thin registry's, whose registrant
  // details come from the registrar reply when one was received.
  static void Parse(const WhoisTexts& texts, std::u16string_view server_key, bool thin,
                    WhoisResult* result);

  // The trimmed rest of the line after the first occurrence of the label in any letter case, or
  // the empty text when the label is empty or absent. lower is the lower-case copy of text.
  static std::u16string SingleValue(std::u16string_view label, const std::u16string& text,
                                    const std::u16string& lower);

  // The rules as read from the lines of a rules file (for Load and tests).
  static void LoadLines(const std::vector<std::u16string>& lines);
};

}  // namespace tessaro
