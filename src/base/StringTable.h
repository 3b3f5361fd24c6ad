#pragma once

#include <map>
#include <string>
#include <vector>

namespace tessaro {

// The user-interface texts by number, read from lines of the form NUMBER=TEXT. Lines that are
// empty, begin with "//", have no "=" or begin with "=" are skipped; the number is read as a
// decimal integer (leading blanks and a sign allowed, the digits up to the first other character,
// 0 without digits) and kept only from 1 to 2,147,483,646; the first entry of a number wins.
std::map<int, std::u16string> ParseStringTable(const std::vector<std::u16string>& lines);

}  // namespace tessaro
