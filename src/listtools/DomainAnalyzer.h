#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "listtools/Notice.h"

namespace tessaro {

class PinyinTable;
class QueryEngine;

// The condition controls of the analyzer page, as the user left them.
struct AnalyzerConditions {
  // Composition of the prefix: "字母", "数字", "横线-"; "中文" exists hidden and stays off.
  bool letters = true;
  bool digits = false;
  bool hyphen = false;
  bool chinese = false;
  // Suffixes: ".com", ".cn" and the custom-suffix box with its text.
  bool com = false;
  bool cn = false;
  bool custom = false;
  std::u16string custom_text;
  // Pinyin: "单拼", "双拼", "三拼".
  bool one_syllable = false;
  bool two_syllables = false;
  bool three_syllables = false;
  // Prefix length from / to, as typed; a maximum of 0 means no limit.
  std::u16string min_length = u"0";
  std::u16string max_length = u"0";
};

// The domain analyzer: cleans a pasted list of names, keeps the acceptable ones sorted and
// de-duplicated, and filters them by the user's conditions (manual) or sorts them into the
// groups traders look for (automatic). Plain string work on the calling thread.
class DomainAnalyzer {
 public:
  // What one analysis did to the two boxes of the page.
  struct Outcome {
    // The input box's new text: the cleaned lines, also when the analysis stops.
    std::u16string cleaned_input;
    // A refusal of the conditions (manual analysis only); the result box stays as it was.
    Notice notice;
    // False when the cleaned input was empty or the conditions were refused.
    bool ran = false;
    // The result box's new text when ran: the result lines, each followed by a line break.
    std::u16string result_text;
  };

  // The table is not copied and must outlive the analyzer.
  explicit DomainAnalyzer(const PinyinTable& pinyin);

  // The process-wide analyzer of the analyzer page, on the installed syllable table.
  static DomainAnalyzer& Instance();

  // One input line rewritten: before the first "." only letters, digits, "-" and non-ASCII
  // characters stay; after it only letters, "." and non-ASCII characters; the two parts joined
  // by ".". A line without "." becomes "." and its kept characters.
  static std::u16string CleanInputLine(std::u16string_view line);

  // "手动分析": keeps the names that pass the length, composition, suffix and pinyin filters in
  // that order. Refuses conditions with strings 118/119, 124/125, 122/123 or 120/121. Counts a use
  // ("custom_parse_domain") when it runs.
  Outcome AnalyzeManual(std::u16string_view input_box, const AnalyzerConditions& conditions);

  // "自动分析": the names in nine groups under their header lines (strings 100-108) and the rest
  // under string 109; the conditions only widen the accepted suffixes. Counts a use
  // ("auto_parse_domain") when the cleaned input is not empty.
  Outcome AnalyzeAuto(std::u16string_view input_box, const AnalyzerConditions& conditions);

  // The result lines of the last analysis, headers and empty lines included.
  const std::vector<std::u16string>& result_lines() const { return result_lines_; }

  // "导出到查询": refused with strings 191/190 while the engine runs; otherwise adds every
  // non-empty line of the result box that does not begin with "--" (the group headers) and
  // posts msg::kAnalyzerToQuery to the main window. Counts the names the engine took.
  static Notice SendToQuery(std::u16string_view result_box, QueryEngine& engine,
                            std::int64_t* added = nullptr);

 private:
  // One accepted name and where its prefix ends (at the first ".").
  struct Record {
    std::u16string name;
    size_t prefix_length;

    std::u16string_view prefix() const {
      return std::u16string_view(name).substr(0, prefix_length);
    }
    std::u16string_view suffix() const { return std::u16string_view(name).substr(prefix_length); }
  };

  // The cleaned lines of the input box; empty text when nothing is left.
  static std::u16string CleanInput(std::u16string_view input_box);
  // The selected suffixes: ".com", ".cn" and the custom text, split at ";".
  void SelectSuffixes(const AnalyzerConditions& conditions);
  // Records of the acceptable names of the cleaned input, lower case, sorted, without duplicates.
  void PrepareRecords(std::u16string_view cleaned_input);
  void FilterManually(const AnalyzerConditions& conditions, std::uint32_t min_length,
                      std::uint32_t max_length);
  void GroupAutomatically();
  // Result text from the result lines; clears the working lists.
  std::u16string Finish();

  const PinyinTable& pinyin_;
  std::vector<std::u16string> input_list_;
  std::vector<Record> records_;
  std::vector<std::u16string> result_lines_;
  std::vector<std::u16string> suffix_list_;
};

}  // namespace tessaro
