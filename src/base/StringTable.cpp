#include "base/StringTable.h"

#include <cstdint>
#include <string_view>

namespace tessaro {
namespace {

constexpr std::int64_t kMaxNumber = 2147483646;

// Reads a decimal integer the way the C library does: blanks, a sign, then digits up to the first
// other character. Saturates instead of overflowing so huge numbers stay out of range.
std::int64_t ParseNumber(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value <= kMaxNumber) value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

}  // namespace

std::map<int, std::u16string> ParseStringTable(const std::vector<std::u16string>& lines) {
  std::map<int, std::u16string> table;
  for (const std::u16string& line : lines) {
    if (line.empty() || line.starts_with(u"//")) continue;
    const size_t equals = line.find(u'=');
    if (equals == std::u16string::npos || equals == 0) continue;
    const std::int64_t number = ParseNumber(std::u16string_view(line).substr(0, equals));
    if (number < 1 || number > kMaxNumber) continue;
    table.emplace(static_cast<int>(number), line.substr(equals + 1));
  }
  return table;
}

}  // namespace tessaro
