#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listtools/Notice.h"

namespace tessaro {

class QueryEngine;

// The generator page's check boxes of suffixes and its custom-suffix edit.
struct SuffixChoice {
  // One flag per suffix of kSuffixOrder.
  std::array<bool, 14> checked{};
  bool custom = false;  // "自定义后缀"
  std::u16string custom_text;

  // The suffixes of the check boxes in the order the generator appends them: foreign, then
  // domestic.
  static const std::array<std::u16string_view, 14>& SuffixOrder();
  // Checks the box of that suffix. False when the generator has no such box.
  bool Check(std::u16string_view suffix);
};

// The domain generator: word parts from letters and digits or typed lists, front x back joins
// into prefixes, and prefixes x suffixes handed to the query list. Plain string work on the
// calling thread. The working lists live from one command to the next (the query page takes the
// prefixes and suffixes after the generator has posted msg::kGeneratorToQuery).
class DomainGenerator {
 public:
  // The combinations of GenerateCombinations: no notice and no text when neither letters nor
  // digits are asked for.
  struct Combinations {
    Notice notice;
    std::optional<std::u16string> text;
  };

  // Every string of `letters` letters a-z and `digits` digits 0-9 (letters first or digits
  // first), the last position changing fastest, each followed by a line break. Refused with
  // strings 30/31 from five characters on.
  static Combinations GenerateCombinations(int letters, int digits, bool letters_first);

  // Every outer item followed by every inner item, each joined name followed by a line break;
  // the front list is outer unless swap. When one list is empty the other's items are the
  // result. The text is built in one allocation of its final size.
  static std::u16string JoinParts(const std::vector<std::u16string>& front,
                                  const std::vector<std::u16string>& back, bool swap);

  // What a join of the two boxes asks first, by the number of combinations the boxes' line
  // counts give: nothing up to 100,000; a question up to 10,000,000 (570) and up to 15,000,000
  // (722); a refusal beyond (723).
  static Notice JoinSizeNotice(std::u16string_view front_box, std::u16string_view back_box);

  // The process-wide generator of the generator page.
  static DomainGenerator& Instance();

  // "开始生成" once JoinSizeNotice was answered: the new text of the prefix box. Counts a use
  // ("make_domain") when the text is not empty.
  std::u16string Join(std::u16string_view front_box, std::u16string_view back_box, bool swap);

  // Fills the suffix list from the choice: the custom pieces first, then the checked boxes in
  // SuffixOrder. A refusal of the custom text (CustomSuffixes::Check) leaves the list empty.
  Notice CollectSuffixes(const SuffixChoice& choice);

  // "加入查询列表": refused with strings 191/190 while the engine runs; otherwise takes the prefix
  // box's lines and the suffixes and, when they are acceptable, posts msg::kGeneratorToQuery to
  // the main window, whose query page then runs AddToQueryList.
  Notice RequestAddToQuery(std::u16string_view prefix_box, const SuffixChoice& choice,
                           const QueryEngine& engine);

  // Every prefix with every suffix, in order (one empty suffix when there are none), handed to
  // the visitor one name at a time.
  void ForEachName(const std::function<void(const std::u16string&)>& visit) const;

  // The names of "开始生成" followed by ForEachName, without the joined prefix box between them:
  // the boxes' trimmed lines joined outer x inner (or the lines of the one box that has any),
  // each with every suffix of the list (CollectSuffixes; the prefix alone without suffixes),
  // handed to the visitor one at a time as UTF-8 in that order. Memory stays that of the boxes'
  // lines, however many names they give. Counts a use ("make_domain") as Join does.
  void ForEachJoinedName(std::u16string_view front_box, std::u16string_view back_box, bool swap,
                         const std::function<void(std::string_view name)>& visit) const;

  // Adds every name of ForEachName to the engine, which normalises and de-duplicates them.
  // Returns the number of names the engine took.
  std::int64_t AddToQueryList(QueryEngine& engine) const;

  const std::vector<std::u16string>& suffix_list() const { return suffix_list_; }

 private:
  std::vector<std::u16string> prefix_list_;
  std::vector<std::u16string> suffix_list_;
};

}  // namespace tessaro
