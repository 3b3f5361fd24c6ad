#include "base/TextFormat.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/Text.h"

namespace tessaro {
namespace {

bool IsFlag(char16_t c) { return c == '-' || c == '+' || c == ' ' || c == '0' || c == '#'; }
bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }

// Longest formatted integer we produce; widths from a damaged text file could ask for gigabytes.
constexpr int kMaxIntegerText = 1024;

// The larger of the directive's width and precision, counted up to kMaxIntegerText + 1.
int LargestField(std::u16string_view directive) {
  int largest = 0;
  int field = 0;
  for (char16_t c : directive) {
    field = IsDigit(c) ? std::min(field * 10 + (c - '0'), kMaxIntegerText + 1) : 0;
    largest = std::max(largest, field);
  }
  return largest;
}

// Formats one integer with the flags, width and precision of its conversion (ASCII only); empty
// when those ask for more than kMaxIntegerText characters.
std::u16string FormatInteger(std::u16string_view directive, char16_t conversion,
                             std::int64_t value) {
  // Refused before the C library sees it: it pads out a width of a billion even to measure it.
  if (LargestField(directive) > kMaxIntegerText) return u"";
  std::string c_format = "%";
  for (char16_t c : directive) c_format.push_back(static_cast<char>(c));
  c_format += conversion == 'u' ? "llu" : "lld";
  const int length = std::snprintf(nullptr, 0, c_format.c_str(), value);
  if (length < 0 || length > kMaxIntegerText) return u"";
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), c_format.c_str(), value);
  text.pop_back();
  return Utf8ToUtf16(text);
}

}  // namespace

std::u16string FormatText(std::u16string_view format, std::initializer_list<FormatArg> args) {
  size_t next_arg = 0;
  std::u16string out;
  size_t i = 0;
  while (i < format.size()) {
    if (format[i] != '%') {
      out.push_back(format[i++]);
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out.push_back('%');
      i += 2;
      continue;
    }
    // %[flags][width][.precision][length]conversion
    size_t j = i + 1;
    const size_t directive_begin = j;
    while (j < format.size() && IsFlag(format[j])) ++j;
    while (j < format.size() && IsDigit(format[j])) ++j;
    if (j < format.size() && format[j] == '.') {
      ++j;
      while (j < format.size() && IsDigit(format[j])) ++j;
    }
    const size_t directive_end = j;
    while (j < format.size() && (format[j] == 'l' || format[j] == 'h')) ++j;
    if (j >= format.size()) {
      out.append(format.substr(i));
      break;
    }
    const char16_t conversion = format[j];
    const FormatArg* arg = next_arg < args.size() ? args.begin() + next_arg : nullptr;
    if (conversion == 'd' || conversion == 'i' || conversion == 'u') {
      ++next_arg;
      if (arg && std::holds_alternative<std::int64_t>(*arg)) {
        out += FormatInteger(format.substr(directive_begin, directive_end - directive_begin),
                             conversion, std::get<std::int64_t>(*arg));
      }
    } else if (conversion == 's') {
      ++next_arg;
      if (arg && std::holds_alternative<std::u16string>(*arg)) {
        out += std::get<std::u16string>(*arg);
      }
    } else {
      out.append(format.substr(i, j + 1 - i));
    }
    i = j + 1;
  }
  return out;
}

}  // namespace tessaro
