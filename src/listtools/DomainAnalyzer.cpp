/*
 * Turns a pasted list of names into the analyzer page's result text. Both analyses clean the input
 * box line by line, build the suffix list, then turn the acceptable names into Records of name and
 * prefix end. The manual path erases records that fail each filter in turn, while the automatic
 * path moves them under group headers. Records, suffixes and result lines are member state shared
 * by these steps, so SelectSuffixes must run before PrepareRecords, and Finish joins the result
 * lines and empties the working lists.
 */
#include "listtools/DomainAnalyzer.h"

#include <algorithm>
#include <optional>

#include "base/MessageSink.h"
#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "listtools/BoxText.h"
#include "listtools/CustomSuffixes.h"
#include "listtools/PinyinTable.h"
#include "platform/CaseMap.h"
#include "query/DomainName.h"
#include "query/QueryEngine.h"
#include "store/DomainFilter.h"
#include "store/UsageStats.h"

namespace tessaro {
namespace {

// The classes of the characters of a prefix, as bits.
constexpr unsigned kLetter = 1;
constexpr unsigned kDigit = 2;
constexpr unsigned kHyphen = 4;
constexpr unsigned kOtherAscii = 8;
// Every character above 127 counts as kNonAscii, whatever script it belongs to.
constexpr unsigned kNonAscii = 16;

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

unsigned CharacterClass(char16_t c) {
  if (IsAsciiLetter(c)) return kLetter;
  if (IsAsciiDigit(c)) return kDigit;
  if (c == u'-') return kHyphen;
  return c > 127 ? kNonAscii : kOtherAscii;
}

// ORs the class bits of every character: "a1" gives kLetter | kDigit and "abc" just kLetter. An
// empty prefix gives 0, so every exact comparison in MatchesRule fails for it.
unsigned Composition(std::u16string_view prefix) {
  unsigned classes = 0;
  for (char16_t c : prefix) classes |= CharacterClass(c);
  return classes;
}

std::u16string WithoutHyphens(std::u16string_view text) {
  std::u16string kept;
  kept.reserve(text.size());
  for (char16_t c : text) {
    if (c != u'-') kept += c;
  }
  return kept;
}

// One group of the automatic analysis: its header, the suffix it takes and its prefix rule.
struct AutoGroup {
  int header;
  std::u16string_view suffix;
  enum class Rule { kShortDigits, kShortLetters, kShortMixed, kFourDigits, kPinyin } rule;
};

// A name leaves the pool with the first group whose suffix and rule it matches, so a three-digit
// .com prefix lands under 100 and is never tested again. .cn has no mixed group, so such .cn names
// end in the rest group.
constexpr AutoGroup kAutoGroups[] = {
    {100, u".com", AutoGroup::Rule::kShortDigits}, {102, u".com", AutoGroup::Rule::kShortLetters},
    {104, u".com", AutoGroup::Rule::kShortMixed},  {105, u".com", AutoGroup::Rule::kFourDigits},
    {107, u".com", AutoGroup::Rule::kPinyin},      {101, u".cn", AutoGroup::Rule::kShortDigits},
    {103, u".cn", AutoGroup::Rule::kShortLetters}, {106, u".cn", AutoGroup::Rule::kFourDigits},
    {108, u".cn", AutoGroup::Rule::kPinyin},
};
constexpr int kRestHeader = 109;

// Prefix sizes count UTF-16 units; the pinyin rule accepts one or two syllables as the table
// decides.
bool MatchesRule(AutoGroup::Rule rule, std::u16string_view prefix, const PinyinTable& pinyin) {
  switch (rule) {
    case AutoGroup::Rule::kShortDigits:
      return prefix.size() <= 3 && Composition(prefix) == kDigit;
    case AutoGroup::Rule::kShortLetters:
      return prefix.size() <= 3 && Composition(prefix) == kLetter;
    case AutoGroup::Rule::kShortMixed:
      return prefix.size() <= 3 && Composition(prefix) == (kLetter | kDigit);
    case AutoGroup::Rule::kFourDigits:
      return prefix.size() == 4 && Composition(prefix) == kDigit;
    case AutoGroup::Rule::kPinyin:
      return pinyin.IsOneSyllable(prefix) || pinyin.IsTwoSyllables(prefix);
  }
  return false;
}

}  // namespace

DomainAnalyzer::DomainAnalyzer(const PinyinTable& pinyin) : pinyin_(pinyin) {}

DomainAnalyzer& DomainAnalyzer::Instance() {
  // Built on the first call as a function-local static, so it lives until the program ends and
  // keeps the last result lines between calls.
  static DomainAnalyzer analyzer(PinyinTable::Instance());
  return analyzer;
}

std::u16string DomainAnalyzer::CleanInputLine(std::u16string_view line) {
  const size_t dot = line.find(u'.');
  const std::u16string_view before =
      line.substr(0, dot == std::u16string_view::npos ? line.size() : dot);
  const std::u16string_view after =
      dot == std::u16string_view::npos ? std::u16string_view() : line.substr(dot + 1);
  std::u16string cleaned;
  cleaned.reserve(line.size());
  for (char16_t c : before) {
    if (IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'-' || c > 127) cleaned += c;
  }
  // A line without a dot gets the dot in front, so "ab!" becomes ".ab"; otherwise the kept prefix
  // is followed by it, as "Ab_c.CO M" gives "Abc.COM".
  if (dot == std::u16string_view::npos)
    cleaned.insert(cleaned.begin(), u'.');
  else
    cleaned += u'.';
  // Digits and "-" are dropped after the first dot, but further dots stay, so "x.com.cn" keeps
  // both parts of its suffix.
  for (char16_t c : after) {
    if (IsAsciiLetter(c) || c == u'.' || c > 127) cleaned += c;
  }
  return cleaned;
}

std::u16string DomainAnalyzer::CleanInput(std::u16string_view input_box) {
  // Trimming drops empty lines first, so a blank box yields empty text, which both analyses take
  // as nothing to do.
  std::vector<std::u16string> lines = BoxText::TrimmedLines(input_box);
  for (std::u16string& line : lines) line = CleanInputLine(line);
  return BoxText::JoinLines(lines);
}

DomainAnalyzer::Outcome DomainAnalyzer::AnalyzeManual(std::u16string_view input_box,
                                                      const AnalyzerConditions& conditions) {
  Outcome outcome;
  // The input is cleaned before any check, so the page shows the cleaned lines even when the
  // conditions are refused.
  outcome.cleaned_input = CleanInput(input_box);
  if (outcome.cleaned_input.empty()) return outcome;
  // The checks run in this order, and the first refusal ends the call with ran false and no result
  // text.
  if (!conditions.letters && !conditions.digits) {
    outcome.notice = Notice::Refusal(118, 119);
    return outcome;
  }
  if (conditions.custom) {
    outcome.notice = CustomSuffixes::Check(conditions.custom_text);
    if (!outcome.notice.IsNone()) return outcome;
  }
  const std::optional<PrefixLengths> lengths =
      ParsePrefixLengths(conditions.min_length, conditions.max_length);
  // An empty optional means the typed lengths were not acceptable.
  if (!lengths) {
    outcome.notice = Notice::Refusal(120, 121);
    return outcome;
  }
  SelectSuffixes(conditions);
  PrepareRecords(outcome.cleaned_input);
  FilterManually(conditions, static_cast<std::uint32_t>(lengths->minimum),
                 static_cast<std::uint32_t>(lengths->maximum));
  // What survives the filters is already sorted and unique, so the result lines keep that order.
  for (Record& record : records_) result_lines_.push_back(std::move(record.name));
  outcome.result_text = Finish();
  outcome.ran = true;
  UsageStats::Bump(u"custom_parse_domain");
  return outcome;
}

DomainAnalyzer::Outcome DomainAnalyzer::AnalyzeAuto(std::u16string_view input_box,
                                                    const AnalyzerConditions& conditions) {
  Outcome outcome;
  outcome.cleaned_input = CleanInput(input_box);
  if (outcome.cleaned_input.empty()) return outcome;
  // Unlike the manual path, the use is counted before the analysis, and no condition can refuse
  // it.
  UsageStats::Bump(u"auto_parse_domain");
  SelectSuffixes(conditions);
  PrepareRecords(outcome.cleaned_input);
  GroupAutomatically();
  outcome.result_text = Finish();
  outcome.ran = true;
  return outcome;
}

void DomainAnalyzer::SelectSuffixes(const AnalyzerConditions& conditions) {
  std::u16string text;
  // With .com, .cn and custom text ".net" ticked, the text is ".com;.cn;.net", split into three
  // suffixes. A trailing ";" adds no empty piece, and with nothing ticked the list is empty.
  if (conditions.com) text += u".com;";
  if (conditions.cn) text += u".cn;";
  if (conditions.custom) text += conditions.custom_text;
  suffix_list_ = CustomSuffixes::Split(text);
}

void DomainAnalyzer::PrepareRecords(std::u16string_view cleaned_input) {
  input_list_ = BoxText::TrimmedLines(cleaned_input);
  // Lower-casing first lets "A.com" and "a.com" merge; std::unique drops only adjacent duplicates,
  // hence the sort.
  for (std::u16string& entry : input_list_) entry = CaseMap::ToLower(entry);
  std::erase_if(input_list_, [this](const std::u16string& entry) {
    return !DomainName::IsAnalyzableDomain(entry, suffix_list_);
  });
  std::sort(input_list_.begin(), input_list_.end());
  input_list_.erase(std::unique(input_list_.begin(), input_list_.end()), input_list_.end());
  records_.clear();
  records_.reserve(input_list_.size());
  // Entries are moved into the records, so the cleared input list held only emptied strings.
  // Clearing result_lines_ starts each analysis afresh.
  for (std::u16string& entry : input_list_) {
    const size_t dot = entry.find(u'.');
    records_.push_back({std::move(entry), dot});
  }
  input_list_.clear();
  result_lines_.clear();
}

void DomainAnalyzer::FilterManually(const AnalyzerConditions& conditions, std::uint32_t min_length,
                                    std::uint32_t max_length) {
  // With minimum 2 and maximum 4, "ab.com" stays and "abcde.com" goes; a maximum of 0 keeps any
  // longer prefix.
  std::erase_if(records_, [&](const Record& record) {
    const size_t length = record.prefix_length;
    return length < min_length || (max_length != 0 && length > max_length);
  });
  // A prefix may use only the chosen classes: with just letters chosen, "a-b" carries kHyphen and
  // is dropped. kOtherAscii is never allowed.
  const unsigned allowed = (conditions.letters ? kLetter : 0) | (conditions.digits ? kDigit : 0) |
                           (conditions.hyphen ? kHyphen : 0) | (conditions.chinese ? kNonAscii : 0);
  std::erase_if(records_, [allowed](const Record& record) {
    return (Composition(record.prefix()) & ~allowed) != 0;
  });
  // suffix() starts at the dot, so ".com" is compared whole with each piece. An empty suffix list
  // skips this filter.
  if (!suffix_list_.empty()) {
    std::erase_if(records_, [this](const Record& record) {
      return std::find(suffix_list_.begin(), suffix_list_.end(), record.suffix()) ==
             suffix_list_.end();
    });
  }
  // With no syllable box ticked no pinyin filter runs; with several, a match for any ticked count
  // keeps the record.
  if (conditions.one_syllable || conditions.two_syllables || conditions.three_syllables) {
    const auto spelled_in_pinyin = [&](std::u16string_view spelled) {
      return (conditions.one_syllable && pinyin_.IsOneSyllable(spelled)) ||
             (conditions.two_syllables && pinyin_.IsTwoSyllables(spelled)) ||
             (conditions.three_syllables && pinyin_.IsThreeSyllables(spelled));
    };
    std::erase_if(records_, [&](const Record& record) {
      const std::u16string_view prefix = record.prefix();
      // When hyphens are allowed they are ignored for the syllable test, so "ni-hao" is tested as
      // "nihao".
      if (conditions.hyphen && prefix.find(u'-') != std::u16string_view::npos) {
        return !spelled_in_pinyin(WithoutHyphens(prefix));
      }
      return !spelled_in_pinyin(prefix);
    });
  }
}

void DomainAnalyzer::GroupAutomatically() {
  const StrRes& strings = StrRes::Instance();
  for (const AutoGroup& group : kAutoGroups) {
    const size_t header_line = result_lines_.size();
    result_lines_.push_back(strings.Get(group.header));
    // The matching records leave the pool; the others close up behind them in order.
    size_t kept = 0;
    for (size_t i = 0; i < records_.size(); ++i) {
      Record& record = records_[i];
      if (record.suffix() == group.suffix && MatchesRule(group.rule, record.prefix(), pinyin_)) {
        result_lines_.push_back(std::move(record.name));
      } else {
        if (kept != i) records_[kept] = std::move(record);
        ++kept;
      }
    }
    records_.resize(kept);
    // A group that took no name loses its header. A filled group is closed by an empty line, which
    // JoinLines turns into a blank line between groups.
    if (result_lines_.size() == header_line + 1) {
      result_lines_.pop_back();
    } else {
      result_lines_.emplace_back();
    }
  }
  // The rest header appears only when some name matched no group.
  if (records_.empty()) return;
  result_lines_.push_back(strings.Get(kRestHeader));
  for (Record& record : records_) result_lines_.push_back(std::move(record.name));
}

std::u16string DomainAnalyzer::Finish() {
  // result_lines_ is kept, so result_lines() still shows the lines after the call.
  records_.clear();
  suffix_list_.clear();
  return BoxText::JoinLines(result_lines_);
}

Notice DomainAnalyzer::SendToQuery(std::u16string_view result_box, QueryEngine& engine,
                                   std::int64_t* added) {
  // While the engine runs, nothing is added and no message is posted.
  if (engine.IsRunning()) return Notice::Refusal(191, 190);
  std::int64_t count = 0;
  for (const std::u16string& line : BoxText::TrimmedLines(result_box)) {
    // count grows only for the lines the engine's Add accepted.
    if (!line.starts_with(u"--") && engine.Add(line)) ++count;
  }
  if (added != nullptr) *added = count;
  // The message is posted even when no name was added.
  MessageSink::Main().Post(msg::kAnalyzerToQuery, 0, 0);
  return {};
}

}  // namespace tessaro
