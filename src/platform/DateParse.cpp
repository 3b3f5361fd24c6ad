/*
 * Parses a date by trying four fixed layouts in turn on a trimmed copy of the text, and returns
 * the first one that yields a valid calendar date; FormatDate writes a date back as zero-padded
 * Y-M-D. Each reader gets its own copy of the start Cursor, so a layout that fails part-way
 * consumes nothing for the next one. Most readers only require that the date be followed by a
 * non-alphanumeric character, so a time or zone after it is ignored.
 */
#include "platform/DateParse.h"

#include <array>
#include <cstdio>

#include "base/Text.h"

namespace tessaro::DateParse {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// Reads the text from left to right; every Read* step consumes only on success.
class Cursor {
 public:
  explicit Cursor(std::u16string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  // True at the end or before a character that cannot continue a date (no digit or letter).
  bool AtDateEnd() const { return AtEnd() || !IsAlnum(text_[pos_]); }

  // A number of min_digits to max_digits digits.
  bool ReadNumber(size_t min_digits, size_t max_digits, int* value) {
    size_t end = pos_;
    while (end < text_.size() && IsDigit(text_[end]) && end - pos_ < max_digits) ++end;
    // A digit run longer than max_digits is refused rather than split: with a maximum of 2, "123"
    // fails instead of reading 12.
    if (end - pos_ < min_digits || (end < text_.size() && IsDigit(text_[end]))) return false;
    *value = 0;
    for (size_t i = pos_; i < end; ++i) *value = *value * 10 + (text_[i] - u'0');
    pos_ = end;
    return true;
  }

  // A month name or its first three letters, any case.
  bool ReadMonthName(int* month_number) {
    static constexpr std::array<std::u16string_view, 12> kMonths = {
        u"january", u"february", u"march",     u"april",   u"may",      u"june",
        u"july",    u"august",   u"september", u"october", u"november", u"december"};
    size_t end = pos_;
    while (end < text_.size() && IsLetter(text_[end])) ++end;
    const std::u16string word = ToLowerAscii(text_.substr(pos_, end - pos_));
    // Fewer than three letters never match, so "Ma" is no month. A longer word must be a prefix of
    // a full name, so "Sept" is September and "Junx" is nothing.
    if (word.size() < 3) return false;
    for (size_t i = 0; i < kMonths.size(); ++i) {
      if (kMonths[i].starts_with(word)) {
        *month_number = static_cast<int>(i) + 1;
        pos_ = end;
        return true;
      }
    }
    return false;
  }

  // One character of the set.
  bool ReadOneOf(std::u16string_view set, char16_t* which = nullptr) {
    if (AtEnd() || set.find(text_[pos_]) == std::u16string_view::npos) return false;
    if (which != nullptr) *which = text_[pos_];
    ++pos_;
    return true;
  }

  // Any number of characters of the set.
  void SkipAll(std::u16string_view set) {
    while (!AtEnd() && set.find(text_[pos_]) != std::u16string_view::npos) ++pos_;
  }

 private:
  static bool IsDigit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }
  static bool IsLetter(char16_t ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
  }
  static bool IsAlnum(char16_t ch) { return IsDigit(ch) || IsLetter(ch); }

  std::u16string_view text_;
  size_t pos_ = 0;
};

std::optional<year_month_day> MakeDate(int y, int m, int d) {
  const year_month_day date{year(y), month(static_cast<unsigned>(m)),
                            day(static_cast<unsigned>(d))};
  // ok() rejects impossible days such as 2013-02-29. Years below 100 are refused, so a two-digit
  // year must go through FullYear first.
  if (y < 100 || !date.ok()) return std::nullopt;
  return date;
}

// Two-digit years as OLE reads them: 00-29 are 2000-2029, 30-99 are 1930-1999.
int FullYear(int y, bool two_digits) {
  if (!two_digits) return y;
  // For example, 12 gives 2012 and 45 gives 1945.
  return y < 30 ? 2000 + y : 1900 + y;
}

// 2012-06-12, 2012/6/12, 2012.06.12, 2012-06-12T08:00:00Z
std::optional<year_month_day> ReadYearFirst(Cursor cursor) {
  int y = 0, m = 0, d = 0;
  char16_t separator = 0;
  // The second separator must repeat the first, so 2012-06/12 is refused.
  if (!cursor.ReadNumber(4, 4, &y) || !cursor.ReadOneOf(u"-/.", &separator) ||
      !cursor.ReadNumber(1, 2, &m) || !cursor.ReadOneOf(std::u16string_view(&separator, 1)) ||
      !cursor.ReadNumber(1, 2, &d)) {
    return std::nullopt;
  }
  // A 'T' after the day admits an ISO date-time; any other letter or digit, as in 2012-06-12x,
  // refuses the text.
  if (!cursor.AtDateEnd() && !cursor.ReadOneOf(u"Tt")) return std::nullopt;
  return MakeDate(y, m, d);
}

// 12-Jun-2012, 26-may-2013, 12 June 2012, 12.Jun.12
std::optional<year_month_day> ReadDayMonthYear(Cursor cursor) {
  int y = 0, m = 0, d = 0;
  if (!cursor.ReadNumber(1, 2, &d) || !cursor.ReadOneOf(u"- /.")) return std::nullopt;
  // Extra spaces after the separator are skipped, so "12  June 2012" with two spaces still reads.
  cursor.SkipAll(u" ");
  if (!cursor.ReadMonthName(&m)) return std::nullopt;
  cursor.SkipAll(u"- /.,");
  // The four-digit year is tried on a copy, so when it fails the two-digit attempt starts from the
  // same place. "12-Jun-2012" takes the first path and "12.Jun.12" the second.
  Cursor four = cursor;
  if (four.ReadNumber(4, 4, &y) && four.AtDateEnd()) return MakeDate(y, m, d);
  if (cursor.ReadNumber(2, 2, &y) && cursor.AtDateEnd()) return MakeDate(FullYear(y, true), m, d);
  return std::nullopt;
}

// Jun 12 2012, June 12, 2012
std::optional<year_month_day> ReadMonthDayYear(Cursor cursor) {
  int y = 0, m = 0, d = 0;
  if (!cursor.ReadMonthName(&m)) return std::nullopt;
  // Dots, dashes and spaces after the month are skipped, so "Jun. 12, 2012" reads. Unlike the
  // day-first layout, the year must have four digits.
  cursor.SkipAll(u" .-");
  if (!cursor.ReadNumber(1, 2, &d)) return std::nullopt;
  cursor.SkipAll(u" ,");
  if (!cursor.ReadNumber(4, 4, &y) || !cursor.AtDateEnd()) return std::nullopt;
  return MakeDate(y, m, d);
}

// 2012年6月12日
std::optional<year_month_day> ReadChinese(Cursor cursor) {
  int y = 0, m = 0, d = 0;
  if (!cursor.ReadNumber(4, 4, &y) || !cursor.ReadOneOf(u"年") || !cursor.ReadNumber(1, 2, &m) ||
      !cursor.ReadOneOf(u"月") || !cursor.ReadNumber(1, 2, &d) || !cursor.ReadOneOf(u"日")) {
    return std::nullopt;
  }
  return MakeDate(y, m, d);
}

}  // namespace

std::optional<year_month_day> ParseDate(std::u16string_view text) {
  const std::u16string trimmed = Trim(text);
  const Cursor start(trimmed);
  for (auto reader : {ReadYearFirst, ReadDayMonthYear, ReadMonthDayYear, ReadChinese}) {
    if (auto date = reader(start)) return date;
  }
  return std::nullopt;
}

std::u16string FormatDate(const std::chrono::year_month_day& date) {
  // Large enough for any year_month_day fields, a signed five-digit year included, plus the
  // terminator.
  char buffer[16];
  std::snprintf(buffer, sizeof(buffer), "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return Utf8ToUtf16(buffer);
}

}  // namespace tessaro::DateParse
