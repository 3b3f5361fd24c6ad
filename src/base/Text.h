#pragma once

#include <string>
#include <string_view>

// Text conversions. Text in memory is UTF-16; UTF-8 is what meets SQLite, HTTP, JSON and WHOIS;
// GB18030 (a lossless superset of code page 936) is what the resource and TXT files hold.
// Every decoder is lenient: a bad byte becomes U+FFFD instead of losing the whole text.
namespace tessaro {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

std::u16string Gb18030ToUtf16(std::string_view bytes);
// An unpaired surrogate, which no encoding can hold, is written as '?'.
std::string Utf16ToGb18030(std::u16string_view utf16);

// Removes blanks, line feeds, carriage returns and tabs from both ends.
std::u16string Trim(std::u16string_view text);
std::string Trim(std::string_view text);

// ASCII-only case mapping: domain names and WHOIS labels never need more.
std::u16string ToLowerAscii(std::u16string_view text);
std::string ToLowerAscii(std::string_view text);

}  // namespace tessaro
