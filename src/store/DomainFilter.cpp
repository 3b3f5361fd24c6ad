#include "store/DomainFilter.h"

#include "base/StrRes.h"
#include "base/TextFormat.h"
#include "store/SqlText.h"

namespace tessaro {
namespace {

constexpr int kAllSuffixes = 221;

std::u16string KeywordClause(const std::u16string& keyword, int position) {
  const std::u16string quoted = SqlText::Quote(keyword);
  switch (position) {
    case 1:
      return FormatText(u" AND prefix LIKE '%s%%' ", {quoted});
    case 2:
      return FormatText(u" AND prefix LIKE '%%%s' ", {quoted});
    default:
      return FormatText(u" AND prefix LIKE '%%%s%%' ", {quoted});
  }
}

std::u16string RangeClause(const char16_t* format, const std::u16string& from,
                           const std::u16string& to) {
  if (from.empty() || to.empty()) return u"";
  return FormatText(format, {SqlText::Quote(from), SqlText::Quote(to)});
}

}  // namespace

void DomainFilter::ResetCriteria() {
  const int column = sort_column;
  const bool direction = ascending;
  *this = DomainFilter();
  sort_column = column;
  ascending = direction;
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

}  // namespace tessaro
