#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro {

// The search criteria of both domain stores. Texts are compared as text (dates included); the
// "all" and "no group" entries are the string-table texts the pages put in their combo boxes.
struct DomainFilter {
  std::u16string registration_from;
  std::u16string registration_to;
  std::u16string expiration_from;
  std::u16string expiration_to;
  std::u16string suffix;         // dot included; StrRes 221 or empty: every suffix
  std::u16string status;         // owned domains only; StrRes 300: every status
  std::u16string group;          // owned domains only; StrRes 400 every, 401 no group
  std::u16string template_name;  // owned domains only; StrRes 403: every template
  std::u16string keyword;        // searched in the prefix; % and _ act as wildcards
  int keyword_position = 0;      // 1 at the start, 2 at the end, anything else anywhere
  int prefix_min = 0;
  int prefix_max = 0;  // 0: no maximum
  int sort_column = 0;
  bool ascending = true;

  // Empties the texts and zeroes the keyword position and prefix lengths; the sort stays.
  void ResetCriteria();
  // A click on a list's column title: the sorted column turns its direction, another column
  // becomes the sorted one, ascending.
  void SortBy(int column);

  // The WHERE text both stores share: prefix lengths, the date ranges (only when both ends are
  // given; compared by the first ten characters, the day, so both end days are included
  // whatever time a stored value carries), keyword and suffix. Always begins with
  // " WHERE length(prefix) >= min ".
  std::u16string WhereClause() const;
};

// The prefix-length bounds as typed into a page's two boxes: each read as a stream reads a
// number (leading blanks and a sign, then the leading digits, so "5a" is 5). Nothing when either
// reads no number or a negative one, or when the minimum exceeds a maximum other than 0 (0: no
// maximum).
struct PrefixLengths {
  int minimum = 0;
  int maximum = 0;
};
std::optional<PrefixLengths> ParsePrefixLengths(std::u16string_view minimum,
                                                std::u16string_view maximum);

// The entries of the pages' suffix boxes: the entry for every suffix (StrRes 221) first, then
// the suffixes of the list (StrRes 220) in order, each piece that a ";" ends (text after the
// last ";" is no entry).
std::vector<std::u16string> SuffixChoices(std::u16string_view every_suffix,
                                          std::u16string_view list);

}  // namespace tessaro
