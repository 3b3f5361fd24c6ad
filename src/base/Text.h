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

// Whether the bytes are well-formed UTF-8 throughout.
bool IsValidUtf8(std::string_view bytes);

// Text a user hands in (a list file, standard input), decoded as its byte-order mark says (UTF-8,
// UTF-16 LE or BE, GB18030) with the mark dropped; without a mark, as UTF-8 when the bytes are
// valid UTF-8 and as GB18030 otherwise (this program's TXT exports, Chinese editors).
std::u16string DecodeUserText(std::string_view bytes);

// Removes blanks, line feeds, carriage returns and tabs from both ends.
std::u16string Trim(std::u16string_view text);
std::string Trim(std::string_view text);

// ASCII-only case mapping: domain names and WHOIS labels never need more.
std::u16string ToLowerAscii(std::u16string_view text);
std::string ToLowerAscii(std::string_view text);

}  // namespace tessaro
