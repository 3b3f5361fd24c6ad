/*
 * Builds the shared WHERE text from a DomainFilter and parses what the filter pages type or list.
 * Every user text is passed through SqlText::Quote before it is placed between quotes. Numbers are
 * placed through %d.
 */
#include "store/DomainFilter.h"

#include <climits>

#include "base/StrRes.h"
#include "base/TextFormat.h"
#include "store/SqlText.h"

namespace tessaro {
namespace {

constexpr int kAllSuffixes = 221;

// A length box's number; nothing for a text without leading digits, a negative number or one
// beyond int.
std::optional<int> ParseLength(std::u16string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
  const size_t first_digit = at;
  long long value = 0;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    value = value * 10 + (text[at] - u'0');
    // The check runs after every digit, so the long long never overflows; "2147483648" stops at
    // its last digit.
    if (value > INT_MAX) return std::nullopt;
  }
  // "-0" reads as 0, while "-3" or a text with no digits gives nothing.
  if (at == first_digit || (negative && value != 0)) return std::nullopt;
  return static_cast<int>(value);
}

std::u16string KeywordClause(const std::u16string& keyword, int position) {
  const std::u16string quoted = SqlText::Quote(keyword);
  switch (position) {
    case 1:
      // Position 1 matches prefixes that start with the keyword, 2 those that end with it, any
      // other value those that contain it.
      return FormatText(u" AND prefix LIKE '%s%%' ", {quoted});
    case 2:
      return FormatText(u" AND prefix LIKE '%%%s' ", {quoted});
    default:
      return FormatText(u" AND prefix LIKE '%%%s%%' ", {quoted});
  }
}

std::u16string RangeClause(const char16_t* format, const std::u16string& from,
                           const std::u16string& to) {
  // A range with an open end adds no condition at all, not a one-sided bound.
  if (from.empty() || to.empty()) return u"";
  return FormatText(format, {SqlText::Quote(from), SqlText::Quote(to)});
}

}  // namespace

void DomainFilter::ResetCriteria() {
  // Assigning a default filter would also reset the sort, so the sort is saved first and put back
  // afterwards.
  const int column = sort_column;
  const bool direction = ascending;
  *this = DomainFilter();
  sort_column = column;
  ascending = direction;
}

void DomainFilter::SortBy(int column) {
  // Example: if column 3 is sorted ascending, a click on 3 makes it descending, and a click on 5
  // gives column 5 ascending.
  ascending = column == sort_column ? !ascending : true;
  sort_column = column;
}

std::u16string DomainFilter::WhereClause() const {
  std::u16string where = FormatText(u" WHERE length(prefix) >= %d ", {std::int64_t{prefix_min}});
  if (prefix_max != 0) {
    where += FormatText(u" AND length(prefix) <= %d ", {std::int64_t{prefix_max}});
  }
  // Compared by day, so the end day holds the values that carry a time of that day as well
  // ("2024-01-31 10:00:00" is within a range ending on 2024-01-31).
  where += RangeClause(u" AND substr(registration_date, 1, 10) BETWEEN '%s' AND '%s' ",
                       registration_from, registration_to);
  where += RangeClause(u" AND substr(expiration_date, 1, 10) BETWEEN '%s' AND '%s' ",
                       expiration_from, expiration_to);
  if (!keyword.empty()) where += KeywordClause(keyword, keyword_position);
  if (!suffix.empty() && suffix != StrRes::Instance().Get(kAllSuffixes)) {
    where += FormatText(u" AND suffix = '%s' ", {SqlText::Quote(suffix)});
  }
  return where;
}

std::optional<PrefixLengths> ParsePrefixLengths(std::u16string_view minimum,
                                                std::u16string_view maximum) {
  const std::optional<int> low = ParseLength(minimum);
  const std::optional<int> high = ParseLength(maximum);
  // Example: "5" and "3" give nothing, while "5" and "0" give a minimum of 5 with no maximum.
  if (!low || !high || (*high != 0 && *low > *high)) return std::nullopt;
  return PrefixLengths{*low, *high};
}

std::vector<std::u16string> SuffixChoices(std::u16string_view every_suffix,
                                          std::u16string_view list) {
  std::vector<std::u16string> choices = {std::u16string(every_suffix)};
  size_t begin = 0;
  // ".com;.net" gives only .com after the every-suffix entry. An empty piece between two ";"
  // becomes an empty entry.
  for (size_t end = list.find(u';'); end != std::u16string_view::npos;
       end = list.find(u';', begin)) {
    choices.emplace_back(list.substr(begin, end - begin));
    begin = end + 1;
  }
  return choices;
}

}  // namespace tessaro
