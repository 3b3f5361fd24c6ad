#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The multi-line boxes of the generator and analyzer pages hold one item per line. These are the
// rules by which their texts become lists and lists become texts again.
namespace tessaro::BoxText {

// Every line trimmed of blanks, line feeds, carriage returns and tabs; empty lines dropped.
std::vector<std::u16string> TrimmedLines(std::u16string_view text);

// The number of lines as a multi-line edit control counts them: an empty box has one line and a
// final line break opens one more.
std::uint64_t CountLines(std::u16string_view text);

// Every item followed by carriage return and line feed, the last one too.
std::u16string JoinLines(const std::vector<std::u16string>& lines);

}  // namespace tessaro::BoxText
