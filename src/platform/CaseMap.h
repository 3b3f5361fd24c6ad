#pragma once

#include <string>
#include <string_view>

// The wide-character lower-case mapping that query names and WHOIS replies go through: one code
// unit in, one code unit out, so offsets found in a lower-case copy hold in the original text.
namespace tessaro::CaseMap {

// Maps every UTF-16 code unit as towlower does in a Unicode locale; ASCII letters always become
// lower case, Chinese characters and surrogates are unchanged.
std::u16string ToLower(std::u16string_view text);

}  // namespace tessaro::CaseMap
