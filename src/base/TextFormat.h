#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace tessaro {

// One argument of FormatText: an integer or a text.
using FormatArg = std::variant<std::int64_t, std::u16string>;

// printf-style formatting of the texts of the string table, whose formats come from a data file
// and so must never be trusted: %d %i %u %ld %lld (integers), %s %ls (texts) and %% are
// understood, optionally with flags, width and precision for integers; a conversion whose argument
// is missing or of the other kind prints nothing, and unknown conversions are copied as they are.
std::u16string FormatText(std::u16string_view format, std::initializer_list<FormatArg> args);

}  // namespace tessaro
