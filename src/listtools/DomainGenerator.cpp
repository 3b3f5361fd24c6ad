/*
 * Builds domain-name candidates as UTF-16 text. GenerateCombinations fills a word box with every
 * letter and digit string of a given width. JoinParts and Join cross the front and back boxes into
 * prefix lines, and JoinSizeNotice decides beforehand whether such a join asks first or is
 * refused. The process-wide generator keeps two working lists: RequestAddToQuery stores the prefix
 * lines and, through CollectSuffixes, the suffixes, then posts msg::kGeneratorToQuery;
 * AddToQueryList and ForEachName read those lists later, so both must be filled before the post.
 * ForEachJoinedName streams the join crossed with the suffix list as UTF-8 without building the
 * prefix text.
 */
#include "listtools/DomainGenerator.h"

#include <algorithm>

#include "base/MessageSink.h"
#include "base/Messages.h"
#include "base/Text.h"
#include "listtools/BoxText.h"
#include "listtools/CustomSuffixes.h"
#include "query/DomainName.h"
#include "query/QueryEngine.h"
#include "store/UsageStats.h"

namespace tessaro {
namespace {

// Four positions give at most 26^4 = 456,976 lines; a fifth position would multiply that by up to
// 26.
constexpr int kMaxCombinationWidth = 4;
// Join sizes (front lines times back lines) above which JoinSizeNotice asks, asks with the
// stronger question, and refuses.
constexpr std::uint64_t kAskLargeJoin = 100'000;
constexpr std::uint64_t kAskHugeJoin = 10'000'000;
constexpr std::uint64_t kMaxJoin = 15'000'000;

// One position of the odometer: its alphabet runs from first to last.
struct Wheel {
  char16_t first;
  char16_t last;
};

// Code units of all items together, used to reserve a joined text's exact length.
size_t TotalSize(const std::vector<std::u16string>& items) {
  size_t size = 0;
  for (const std::u16string& item : items) size += item.size();
  return size;
}

// Converts each item on its own, which is correct only when no item can pair with a neighbour (see
// HasHalfPairAtAnEdge).
std::vector<std::string> ToUtf8(const std::vector<std::u16string>& items) {
  std::vector<std::string> utf8;
  utf8.reserve(items.size());
  for (const std::u16string& item : items) utf8.push_back(Utf16ToUtf8(item));
  return utf8;
}

// Whether an item begins or ends in half a surrogate pair, so that it could make a whole pair
// with the item joined to it: then only the joined text can be encoded.
bool HasHalfPairAtAnEdge(const std::vector<std::u16string>& items) {
  // Empty items have no edge and never count; 0xDC00-0xDFFF at the front is a trailing half,
  // 0xD800-0xDBFF at the back a leading half.
  return std::any_of(items.begin(), items.end(), [](const std::u16string& item) {
    return !item.empty() && ((item.front() >= 0xDC00 && item.front() <= 0xDFFF) ||
                             (item.back() >= 0xD800 && item.back() <= 0xDBFF));
  });
}

}  // namespace

const std::array<std::u16string_view, 14>& SuffixChoice::SuffixOrder() {
  // Built once, on first use, as a function-local static: the foreign suffixes fill the front of
  // the array, and the inner copy's end iterator is where the domestic ones start.
  static const std::array<std::u16string_view, 14> order = [] {
    std::array<std::u16string_view, 14> all{};
    const auto& foreign = DomainName::kGeneratorForeignSuffixes;
    const auto& domestic = DomainName::kGeneratorDomesticSuffixes;
    std::copy(domestic.begin(), domestic.end(),
              std::copy(foreign.begin(), foreign.end(), all.begin()));
    return all;
  }();
  return order;
}

// The index found in SuffixOrder is also the index of the flag; an unknown suffix leaves every
// flag as it was.
bool SuffixChoice::Check(std::u16string_view suffix) {
  const auto& order = SuffixOrder();
  const auto it = std::find(order.begin(), order.end(), suffix);
  if (it == order.end()) return false;
  checked[static_cast<size_t>(it - order.begin())] = true;
  return true;
}

DomainGenerator::Combinations DomainGenerator::GenerateCombinations(int letters, int digits,
                                                                    bool letters_first) {
  // Width 4 is the largest accepted, so every width from five on, and any negative count, gets the
  // refusal and no text.
  if (letters < 0 || digits < 0 || letters + digits > kMaxCombinationWidth) {
    return {Notice::Refusal(30, 31), std::nullopt};
  }
  // Nothing asked for: no notice and no text, so a caller that needs text leaves its box alone.
  if (letters + digits == 0) return {};
  std::vector<Wheel> wheels;
  const auto add_wheels = [&wheels](int count, Wheel wheel) {
    wheels.insert(wheels.end(), count, wheel);
  };
  const Wheel letter{u'a', u'z'};
  const Wheel digit{u'0', u'9'};
  // With 2 letters and 1 digit, letters first gives wheels a-z, a-z, 0-9; digits first gives 0-9,
  // a-z, a-z.
  add_wheels(letters_first ? letters : digits, letters_first ? letter : digit);
  add_wheels(letters_first ? digits : letters, letters_first ? digit : letter);

  // count is the product of the wheel sizes, and current starts at each wheel's first character;
  // for a-z, a-z, 0-9 that is 26*26*10 = 6,760 lines, the first being "aa0".
  size_t count = 1;
  std::u16string current;
  for (const Wheel& wheel : wheels) {
    count *= static_cast<size_t>(wheel.last - wheel.first + 1);
    current += wheel.first;
  }
  std::u16string text;
  // Each line is the width plus the two characters of CRLF, so the whole text is allocated once.
  text.reserve(count * (current.size() + 2));
  for (size_t n = 0; n < count; ++n) {
    text += current;
    text += u"\r\n";
    // Turn the odometer: the last wheel fastest, a wheel past its end carries into the one before.
    for (size_t position = wheels.size(); position-- > 0;) {
      // For wheels a-z, 0-9: after "a9" the digit wheel is at its last, resets to '0' and carries,
      // giving "b0". After the final line every wheel wraps to its first, which the loop no longer
      // reads.
      if (current[position] != wheels[position].last) {
        ++current[position];
        break;
      }
      current[position] = wheels[position].first;
    }
  }
  return {Notice{}, std::move(text)};
}

std::u16string DomainGenerator::JoinParts(const std::vector<std::u16string>& front,
                                          const std::vector<std::u16string>& back, bool swap) {
  // swap only chooses which list varies slowest: with front {"a","b"} and back {"x"}, no swap
  // gives "ax","bx" and swap gives "xa","xb".
  const std::vector<std::u16string>& outer = swap ? back : front;
  const std::vector<std::u16string>& inner = swap ? front : back;
  std::u16string text;
  // With one list empty nothing is crossed; with both empty the result is empty text.
  if (outer.empty() || inner.empty()) {
    const std::vector<std::u16string>& only = outer.empty() ? inner : outer;
    text.reserve(TotalSize(only) + 2 * only.size());
    for (const std::u16string& item : only) {
      text += item;
      text += u"\r\n";
    }
    return text;
  }
  // Exact size: each outer item is written inner.size() times, each inner item outer.size() times,
  // plus one CRLF per pair.
  text.reserve(TotalSize(outer) * inner.size() + TotalSize(inner) * outer.size() +
               2 * outer.size() * inner.size());
  for (const std::u16string& first : outer) {
    for (const std::u16string& second : inner) {
      text += first;
      text += second;
      text += u"\r\n";
    }
  }
  return text;
}

Notice DomainGenerator::JoinSizeNotice(std::u16string_view front_box,
                                       std::u16string_view back_box) {
  // Example: 4,000 lines by 4,000 lines gives 15,000,000 / 4,000 = 3,750, which is below 4,000, so
  // the join of 16,000,000 is refused.
  const std::uint64_t front = BoxText::CountLines(front_box);
  const std::uint64_t back = BoxText::CountLines(back_box);
  // Compared by division so that boxes of any size cannot overflow the product.
  if (front > kMaxJoin / back) return Notice::Refusal(723, 571);
  const std::uint64_t combinations = front * back;
  if (combinations > kAskHugeJoin) return Notice::Question(722, 571);
  if (combinations > kAskLargeJoin) return Notice::Question(570, 571);
  return {};
}

DomainGenerator& DomainGenerator::Instance() {
  // Constructed on the first call and shared by every later caller.
  static DomainGenerator generator;
  return generator;
}

std::u16string DomainGenerator::Join(std::u16string_view front_box, std::u16string_view back_box,
                                     bool swap) {
  std::u16string text =
      JoinParts(BoxText::TrimmedLines(front_box), BoxText::TrimmedLines(back_box), swap);
  // Empty text means neither box had a line, and such a join is not counted.
  if (!text.empty()) UsageStats::Bump(u"make_domain");
  return text;
}

Notice DomainGenerator::CollectSuffixes(const SuffixChoice& choice) {
  // Cleared first, so a refused custom text or an empty choice keeps no suffixes from an earlier
  // call.
  suffix_list_.clear();
  // The custom text counts only while its box is ticked and the text is not empty; its pieces come
  // before the checked suffixes.
  if (choice.custom && !choice.custom_text.empty()) {
    const Notice refusal = CustomSuffixes::Check(choice.custom_text);
    if (!refusal.IsNone()) return refusal;
    suffix_list_ = CustomSuffixes::Split(choice.custom_text);
  }
  const auto& order = SuffixChoice::SuffixOrder();
  for (size_t i = 0; i < order.size(); ++i) {
    if (choice.checked[i]) suffix_list_.emplace_back(order[i]);
  }
  return {};
}

Notice DomainGenerator::RequestAddToQuery(std::u16string_view prefix_box,
                                          const SuffixChoice& choice, const QueryEngine& engine) {
  // While the engine runs, neither list is touched.
  if (engine.IsRunning()) return Notice::Refusal(191, 190);
  // The prefix list is replaced before the suffixes are checked, so a refused custom text still
  // leaves the new prefixes in place.
  prefix_list_ = BoxText::TrimmedLines(prefix_box);
  const Notice refusal = CollectSuffixes(choice);
  // The post comes only after both lists are filled, since its receiver reads them.
  if (refusal.IsNone()) MessageSink::Main().Post(msg::kGeneratorToQuery, 0, 0);
  return refusal;
}

void DomainGenerator::ForEachName(const std::function<void(const std::u16string&)>& visit) const {
  // A single empty suffix makes each prefix appear alone when no suffix was collected.
  static const std::vector<std::u16string> kNoSuffix = {u""};
  const std::vector<std::u16string>& suffixes = suffix_list_.empty() ? kNoSuffix : suffix_list_;
  std::u16string name;
  for (const std::u16string& prefix : prefix_list_) {
    for (const std::u16string& suffix : suffixes) {
      // One buffer is reused, so the reference the visitor gets holds the current name only until
      // the visitor returns.
      name.assign(prefix).append(suffix);
      visit(name);
    }
  }
}

void DomainGenerator::ForEachJoinedName(
    std::u16string_view front_box, std::u16string_view back_box, bool swap,
    const std::function<void(std::string_view name)>& visit) const {
  std::vector<std::u16string> outer = BoxText::TrimmedLines(swap ? back_box : front_box);
  std::vector<std::u16string> inner = BoxText::TrimmedLines(swap ? front_box : back_box);
  // When only one box has lines, they become the outer list, and an empty inner item stands in for
  // the other box.
  if (outer.empty()) std::swap(outer, inner);
  if (outer.empty()) return;
  // Counted once per call, before any name is visited, and only when some box had lines.
  UsageStats::Bump(u"make_domain");
  if (inner.empty()) inner.emplace_back();
  std::vector<std::u16string> suffixes = suffix_list_;
  if (suffixes.empty()) suffixes.emplace_back();
  // If any piece could form a surrogate pair with its neighbour, each whole name is converted.
  // Otherwise each piece is converted once and the UTF-8 pieces are concatenated.
  if (HasHalfPairAtAnEdge(outer) || HasHalfPairAtAnEdge(inner) || HasHalfPairAtAnEdge(suffixes)) {
    std::u16string name;
    for (const std::u16string& first : outer) {
      for (const std::u16string& second : inner) {
        for (const std::u16string& suffix : suffixes) {
          name.assign(first).append(second).append(suffix);
          visit(Utf16ToUtf8(name));
        }
      }
    }
    return;
  }
  const std::vector<std::string> inner_utf8 = ToUtf8(inner);
  const std::vector<std::string> suffixes_utf8 = ToUtf8(suffixes);
  std::string name;
  for (const std::u16string& first : outer) {
    const std::string first_utf8 = Utf16ToUtf8(first);
    for (const std::string& second : inner_utf8) {
      // prefix_size marks where the suffix starts, so each suffix overwrites only the one before
      // it.
      name.assign(first_utf8).append(second);
      const size_t prefix_size = name.size();
      for (const std::string& suffix : suffixes_utf8) {
        name.resize(prefix_size);
        name.append(suffix);
        visit(name);
      }
    }
  }
}

std::int64_t DomainGenerator::AddToQueryList(QueryEngine& engine) const {
  std::int64_t added = 0;
  ForEachName([&engine, &added](const std::u16string& name) {
    // Only names for which engine.Add returns true are counted.
    if (engine.Add(name)) ++added;
  });
  return added;
}

}  // namespace tessaro
