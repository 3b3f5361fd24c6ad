#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The date parser that WHOIS and page dates go through. It reads the date part only and ignores a
// time, fraction or zone after it, taking the calendar date as written. Accepted: Y-M-D with
// "-", "/" or "." (ISO dates and date-times included), D-Mon-Y and D Mon Y (month names or
// their first three letters, any case, two- or four-digit years), Mon D Y and Mon D, Y, and
// "Y年M月D日".
namespace tessaro::DateParse {

std::optional<std::chrono::year_month_day> ParseDate(std::u16string_view text);

// "%Y-%m-%d", e.g. "2012-06-12".
std::u16string FormatDate(const std::chrono::year_month_day& date);

}  // namespace tessaro::DateParse
