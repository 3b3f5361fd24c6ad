/*
 * Converts text between UTF-16, UTF-8 and GB18030 and makes small ASCII-only edits. UTF-8 and
 * UTF-16 are coded by hand one code point at a time: DecodeUtf8 or DecodeUtf16 feeds AppendUtf8 or
 * AppendUtf16, with U+FFFD for anything ill-formed. GB18030 goes through iconv with UTF-16LE bytes
 * on the other side, which FromUtf16Le turns into char16_t. DecodeUserText picks among these by
 * byte-order mark, or by whether the bytes are valid UTF-8.
 */
#include "base/Text.h"

#include <iconv.h>

#include <cerrno>

namespace tessaro {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// For U+1F600, cp becomes 0xF600, giving 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00. Both
// decoders hand over at most U+10FFFF, which keeps the pair in range.
void AppendUtf16(char32_t cp, std::u16string* out) {
  if (cp < 0x10000) {
    out->push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out->push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out->push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// For U+4E2D this writes 0xE4 0xB8 0xAD: 4 under the three-byte lead, then 0x38 and 0x2D under
// 0x80.
void AppendUtf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 sequence at text[*pos], advancing *pos. An ill-formed sequence yields
// U+FFFD and consumes its maximal valid prefix (at least one byte), as Unicode recommends.
char32_t DecodeUtf8(std::string_view text, size_t* pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(*pos);
  ++*pos;
  // The caller guarantees *pos < text.size() on entry.
  if (lead < 0x80) return lead;
  int length;
  char32_t cp;
  unsigned char low = 0x80, high = 0xBF;
  // 0xC0 and 0xC1 could only start overlong forms, and leads from 0xF5 up would exceed U+10FFFF.
  // Both fall to the else branch, as does a stray continuation byte, each costing one byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F;
    // An E0 lead with a second byte below 0xA0, or an F0 lead with one below 0x90, would be
    // overlong; F4 above 0x8F would pass U+10FFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacement;
  }
  for (int i = 1; i < length; ++i) {
    // A sequence cut off by the end returns U+FFFD, having consumed the lead and every valid
    // continuation byte so far.
    if (*pos >= text.size()) return kReplacement;
    const unsigned char next = byte(*pos);
    // The offending byte is not consumed, so it is decoded afresh as the next lead: "\xE4\xB8A"
    // gives U+FFFD then 'A'.
    if (next < low || next > high) return kReplacement;
    low = 0x80, high = 0xBF;
    cp = (cp << 6) | (next & 0x3F);
    ++*pos;
  }
  return cp;
}

// Decodes one code point at text[*pos]; an unpaired surrogate yields U+FFFD.
char32_t DecodeUtf16(std::u16string_view text, size_t* pos) {
  const char16_t unit = text[(*pos)++];
  if (unit < 0xD800 || unit > 0xDFFF) return unit;
  // Only a high surrogate followed by a low one forms a pair. A lone low surrogate, or a high one
  // at the end, costs one unit and yields U+FFFD.
  if (unit <= 0xDBFF && *pos < text.size() && text[*pos] >= 0xDC00 && text[*pos] <= 0xDFFF) {
    const char16_t trail = text[(*pos)++];
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (trail - 0xDC00);
  }
  return kReplacement;
}

// One iconv conversion direction, opened per call: conversions are rare enough that a
// shared descriptor (which would need a lock) is not worth it.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    // iconv_open reports failure as (iconv_t)-1, so only a real descriptor is closed.
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as possible; returns the number of input bytes consumed. Stops at an
  // invalid or incomplete sequence.
  size_t Convert(const char* in, size_t in_size, std::string* out) {
    char* in_ptr = const_cast<char*>(in);
    size_t in_left = in_size;
    char buffer[16384];
    while (in_left > 0) {
      char* out_ptr = buffer;
      size_t out_left = sizeof buffer;
      // iconv advances in_ptr, in_left and out_ptr itself. E2BIG only means the buffer filled, so
      // its output is kept and the loop goes on; EILSEQ or EINVAL stop it with in_left pointing at
      // the bad byte.
      const size_t result = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
      out->append(buffer, out_ptr - buffer);
      if (result == static_cast<size_t>(-1) && errno != E2BIG) break;
    }
    return in_size - in_left;
  }

 private:
  iconv_t cd_;
};

std::u16string FromUtf16Le(const std::string& bytes) {
  // Bytes pair little-endian, so "\x2D\x4E" becomes U+4E2D; an odd trailing byte is dropped.
  std::u16string out(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return out;
}

// Only these four characters are trimmed; other whitespace, such as a vertical tab or U+3000,
// stays.
bool IsTrimmed(char32_t c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

template <typename Char>
std::basic_string<Char> TrimImpl(std::basic_string_view<Char> text) {
  // Text made only of blanks comes back empty.
  size_t begin = 0, end = text.size();
  while (begin < end && IsTrimmed(text[begin])) ++begin;
  while (end > begin && IsTrimmed(text[end - 1])) --end;
  return std::basic_string<Char>(text.substr(begin, end - begin));
}

template <typename Char>
std::basic_string<Char> ToLowerAsciiImpl(std::basic_string_view<Char> text) {
  std::basic_string<Char> out(text);
  for (Char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<Char>(c + ('a' - 'A'));
  }
  return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Each byte yields at most one UTF-16 unit (four bytes give two units), so this reserve is never
  // exceeded.
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    const auto byte = static_cast<unsigned char>(utf8[pos]);
    if (byte < 0x80) {  // most stored text is ASCII: domain names, dates, numbers
      out.push_back(byte);
      ++pos;
    } else {
      AppendUtf16(DecodeUtf8(utf8, &pos), &out);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  // This is only an estimate: Chinese text needs 3 bytes per unit, so the string may still grow.
  out.reserve(utf16.size() * 3 / 2);
  size_t pos = 0;
  while (pos < utf16.size()) AppendUtf8(DecodeUtf16(utf16, &pos), &out);
  return out;
}

std::u16string Gb18030ToUtf16(std::string_view bytes) {
  Converter converter("UTF-16LE", "GB18030");
  std::u16string out;
  // When iconv cannot open this pair of encodings, the result is empty text.
  if (!converter.ok()) return out;
  size_t pos = 0;
  std::string chunk;
  while (pos < bytes.size()) {
    chunk.clear();
    pos += converter.Convert(bytes.data() + pos, bytes.size() - pos, &chunk);
    out += FromUtf16Le(chunk);
    // Each byte iconv refuses becomes one U+FFFD, and conversion resumes at the byte after it, so
    // the text around it survives.
    if (pos < bytes.size()) {  // an invalid byte: replace it and go on after it
      out.push_back(static_cast<char16_t>(kReplacement));
      ++pos;
    }
  }
  return out;
}

std::string Utf16ToGb18030(std::u16string_view utf16) {
  // Re-encode through UTF-8, which has already replaced unpaired surrogates.
  std::u16string clean;
  clean.reserve(utf16.size());
  size_t pos = 0;
  while (pos < utf16.size()) {
    const char32_t cp = DecodeUtf16(utf16, &pos);
    // DecodeUtf16 also returns kReplacement for a genuine U+FFFD. Checking the unit just consumed
    // tells the two apart: a real U+FFFD is kept, and an unpaired surrogate becomes '?'.
    if (cp == kReplacement && utf16[pos - 1] != kReplacement) {
      clean.push_back(u'?');
    } else {
      AppendUtf16(cp, &clean);
    }
  }
  Converter converter("GB18030", "UTF-16LE");
  std::string out;
  if (!converter.ok()) return out;
  converter.Convert(reinterpret_cast<const char*>(clean.data()), clean.size() * 2, &out);
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  // U+FFFD's own UTF-8 form also decodes to kReplacement. Matching those three bytes keeps it
  // valid, so any other replacement means ill-formed input.
  constexpr std::string_view kEncodedReplacement = "\xEF\xBF\xBD";
  size_t pos = 0;
  while (pos < bytes.size()) {
    // Runs of ASCII, most of what the database and the network hand over, need no decoding.
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const size_t start = pos;
    if (DecodeUtf8(bytes, &pos) == kReplacement &&
        bytes.substr(start, pos - start) != kEncodedReplacement) {
      return false;
    }
  }
  return true;
}

std::u16string DecodeUserText(std::string_view bytes) {
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
  constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
  constexpr std::string_view kGb18030Mark = "\x84\x31\x95\x33";
  if (bytes.starts_with(kUtf8Mark)) return Utf8ToUtf16(bytes.substr(kUtf8Mark.size()));
  if (bytes.starts_with(kGb18030Mark)) return Gb18030ToUtf16(bytes.substr(kGb18030Mark.size()));
  if (bytes.starts_with(kUtf16LeMark) || bytes.starts_with(kUtf16BeMark)) {
    // Any odd trailing byte is dropped later by FromUtf16Le.
    std::string units(bytes.substr(2));
    if (bytes.starts_with(kUtf16BeMark)) {
      // Swapping each pair turns big-endian into little-endian: "\x4E\x2D" becomes "\x2D\x4E",
      // which reads as U+4E2D.
      for (size_t i = 0; i + 1 < units.size(); i += 2) std::swap(units[i], units[i + 1]);
    }
    // Through UTF-8, so that unpaired surrogates become U+FFFD like every other bad input.
    return Utf8ToUtf16(Utf16ToUtf8(FromUtf16Le(units)));
  }
  // Pure ASCII is valid UTF-8 and takes that path; anything ill-formed goes to GB18030, where a
  // refused byte still becomes U+FFFD.
  return IsValidUtf8(bytes) ? Utf8ToUtf16(bytes) : Gb18030ToUtf16(bytes);
}

std::u16string Trim(std::u16string_view text) { return TrimImpl(text); }
std::string Trim(std::string_view text) { return TrimImpl(text); }

std::u16string ToLowerAscii(std::u16string_view text) { return ToLowerAsciiImpl(text); }
std::string ToLowerAscii(std::string_view text) { return ToLowerAsciiImpl(text); }

}  // namespace tessaro
