/*
 * Small text helpers that the stores use to build SQL and to read numbers back from query results;
 * none of them touches the database.
 */
#include "store/SqlText.h"

#include <climits>
#include <cstdint>

#include "base/Text.h"
#include "base/TextFormat.h"

namespace tessaro::SqlText {

std::u16string Quote(std::u16string_view text) {
  std::u16string quoted;
  quoted.reserve(text.size());
  for (char16_t c : text) {
    quoted.push_back(c);
    // Example: it's becomes it''s, which SQLite reads back as it's between single quotes.
    if (c == u'\'') quoted.push_back(c);
  }
  return quoted;
}

// Read in place: this runs once per row for every rowid list and count.
int ParseDecimal(const std::u16string& text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r'))) ++at;
  const bool negative = at < text.size() && text[at] == u'-';
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) ++at;
  const size_t first_digit = at;
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    value = value * 10 + (text[at] - u'0');
    // The limit allows INT_MAX + 1, so -2147483648 still parses. The range check at the end turns
    // a positive 2147483648 into 0.
    if (value > std::int64_t{INT_MAX} + 1) return 0;  // out of range
  }
  if (at == first_digit) return 0;
  if (negative) value = -value;
  return value < INT_MIN || value > INT_MAX ? 0 : static_cast<int>(value);
}

std::u16string RowIdText(int row_id) { return Utf8ToUtf16(std::to_string(row_id)); }

std::u16string PageClause(int page, int page_size) {
  if (page <= 0) return u"";
  // Computed in 64 bits, so a large page times page_size cannot overflow; page 3 of 20 rows gives
  // " limit 40, 20 ".
  return FormatText(u" limit %d, %d ",
                    {static_cast<std::int64_t>(page - 1) * page_size, std::int64_t{page_size}});
}

bool IsDecimalId(std::u16string_view text) {
  if (text.empty()) return false;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

std::u16string NamePrefix(std::u16string_view domain_name) {
  // Without a dot, find gives npos and substr(0, npos) keeps the whole name; "a.b.c" gives the
  // prefix "a" and the suffix ".b.c".
  return std::u16string(domain_name.substr(0, domain_name.find(u'.')));
}

std::u16string NameSuffix(std::u16string_view domain_name) {
  const size_t dot = domain_name.find(u'.');
  return dot == std::u16string_view::npos ? u"" : std::u16string(domain_name.substr(dot));
}

}  // namespace tessaro::SqlText
