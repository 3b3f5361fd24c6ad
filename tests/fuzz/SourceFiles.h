#pragma once

#include <string>
#include <vector>

namespace tessaro::fuzz {

// The lines of a text file of the source tree (kept as UTF-8 there), such as the delivered WHOIS
// rules, so that the targets parse with what ships.
std::vector<std::u16string> SourceFileLines(const char* relative_path);

}  // namespace tessaro::fuzz
