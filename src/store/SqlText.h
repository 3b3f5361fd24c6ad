#pragma once

#include <string>
#include <string_view>

// Pieces of the SQL text the stores build.
namespace tessaro::SqlText {

// The text with each single quote doubled, ready to stand between single quotes.
std::u16string Quote(std::u16string_view text);

// A decimal integer as a stream reads it: leading blanks skipped, digits up to the first other
// character; empty, non-numeric or out-of-range text gives 0.
int ParseDecimal(const std::u16string& text);
// A rowid as the decimal text statements and records carry.
std::u16string RowIdText(int row_id);

// " limit %d, %d " for page p > 0 of page_size rows; empty (every row) for p <= 0.
std::u16string PageClause(int page, int page_size);

// True for a non-empty run of ASCII digits: the only ids placed in SQL text without quotes.
bool IsDecimalId(std::u16string_view text);

// The stored prefix of a domain name: up to its first dot, or the whole name without a dot.
std::u16string NamePrefix(std::u16string_view domain_name);
// The stored suffix: from the first dot on, the dot included; empty without a dot.
std::u16string NameSuffix(std::u16string_view domain_name);

}  // namespace tessaro::SqlText
