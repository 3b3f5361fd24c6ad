#include <algorithm>

#include "FuzzTarget.h"
#include "FuzzTargets.h"
#include "SourceFiles.h"
#include "base/Text.h"
#include "platform/CaseMap.h"
#include "query/WhoisParser.h"
#include "query/WhoisServerTable.h"
#include "query/WhoisState.h"

namespace tessaro::fuzz {
namespace {

bool IsList(const std::u16string& field) { return field.empty() || field.back() == u';'; }

}  // namespace

// Input: a byte choosing the server key, a byte whose low bit is the thin flag and whose value
// places the cut between the registry's reply and the registrar's referral reply, then the
// replies' bytes as they came from the network.
void WhoisReply(std::string_view input) {
  static const bool rules_loaded = [] {
    WhoisParser::LoadLines(SourceFileLines("src/res/whoisparse.str"));
    return true;
  }();
  (void)rules_loaded;
  if (input.size() < 2) return;
  const auto& rows = WhoisServerTable::kRows;
  const std::u16string key(rows[static_cast<unsigned char>(input[0]) % rows.size()].key);
  const unsigned char cut_byte = static_cast<unsigned char>(input[1]);
  const bool thin = (cut_byte & 1) != 0;
  const std::string_view replies = input.substr(2);
  const size_t cut = replies.size() * cut_byte / 256;

  WhoisTexts texts;
  texts.reply = Utf8ToUtf16(replies.substr(0, cut));
  texts.reply_lower = CaseMap::ToLower(texts.reply);
  texts.referral = Utf8ToUtf16(replies.substr(cut));
  texts.referral_lower = CaseMap::ToLower(texts.referral);
  FUZZ_CHECK(texts.reply_lower.size() == texts.reply.size());

  const int state = WhoisParser::Classify(texts.reply_lower, key);
  constexpr int kStates[] = {kWhoisRegistered,   kWhoisNetworkError, kWhoisUnregistered,
                             kWhoisInAuditing,   kWhoisReserved,     kWhoisTvUnrecognized,
                             kWhoisLimitExceeded};
  FUZZ_CHECK(std::find(std::begin(kStates), std::end(kStates), state) != std::end(kStates));

  WhoisResult result;
  WhoisParser::Parse(texts, key, thin, &result);
  FUZZ_CHECK(IsList(result.status) && IsList(result.name_server));
  FUZZ_CHECK(result.row_id.empty() && result.domain.empty() && result.registrant_status.empty());
}

}  // namespace tessaro::fuzz

TESSARO_FUZZ_TARGET(tessaro::fuzz::WhoisReply)
