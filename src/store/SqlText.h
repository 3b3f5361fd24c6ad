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

// " limit %d, %d " for page p > 0 of page_size rows; empty (every row) for p <= 0.
std::u16string PageClause(int page, int page_size);

}  // namespace tessaro::SqlText
