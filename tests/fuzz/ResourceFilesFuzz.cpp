/*
 * Sends one input to one of several resource readers, which the first byte chooses. The remaining
 * bytes are first decoded as GB18030 and checked to survive a round trip through encoding again.
 * They are then split into lines for the file readers. The format reader takes the whole text, and
 * the user-list reader takes the raw bytes. Each reader either just has to survive the input or
 * checks a property of what it read.
 */
#include "FuzzTarget.h"
#include "FuzzTargets.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "base/TextFormat.h"
#include "listtools/PinyinTable.h"
#include "query/RdapBases.h"
#include "query/WhoisParser.h"
#include "skin/UiColor.h"
#include "skin/UiConfig.h"

namespace tessaro::fuzz {
namespace {

// A high surrogate directly followed by a low one is a valid pair and is skipped as a unit, so
// D83D DE00 passes. A lone high surrogate, or a low surrogate with no high one before it (DE00
// alone), returns true.
bool HasUnpairedSurrogate(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;
    } else if (text[i] >= 0xD800 && text[i] <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

void StringTable(const std::vector<std::u16string>& lines) {
  for (const auto& [number, text] : ParseStringTable(lines)) {
    // Each entry number the table keeps must lie between 1 and 2147483646.
    FUZZ_CHECK(number >= 1 && number <= 2147483646);
  }
}

void WhoisRules(const std::vector<std::u16string>& lines) {
  WhoisParser::LoadLines(lines);
  for (const std::u16string& line : lines) {
    const size_t equals = line.find(u'=');
    // Every key the input defines is looked up again against .com, so the lookup runs on rules
    // that were just loaded from the same text.
    if (equals != std::u16string::npos) WhoisParser::Lookup(u".com", line.substr(0, equals));
  }
}

void WindowLook(const std::vector<std::u16string>& lines) {
  UiConfig config;
  config.Parse(lines);
  for (const std::u16string& line : lines) {
    const size_t equals = line.find(u'=');
    if (equals == std::u16string::npos) continue;
    // The text after each '=' is parsed as a colour, and the key before it is looked up in the
    // dialog section of the parsed configuration.
    ParseUiColor(line.substr(equals + 1), 0);
    config.Get(u"dialog", line.substr(0, equals));
  }
}

void Pinyin(const std::vector<std::u16string>& lines) {
  const PinyinTable table(lines);
  for (const std::u16string& line : lines) {
    // substr clamps to the line's length, so short lines pass whole.
    const std::u16string name = line.substr(0, 64);  // a label is at most 63 characters
    table.IsOneSyllable(name);
    table.IsTwoSyllables(name);
    table.IsThreeSyllables(name);
  }
}

void RdapServices(const std::vector<std::u16string>& lines) {
  RdapBases::LoadLines(lines);
  for (const std::u16string& line : lines) {
    // Without an '=', find returns npos and substr takes the whole line as the key. A base that is
    // found must end in a slash.
    if (const auto service = RdapBases::Find(line.substr(0, line.find(u'=')))) {
      FUZZ_CHECK(service->base.ends_with('/'));
    }
  }
}

// The texts of the string table are printf formats that come from a data file.
void Format(const std::u16string& text) {
  // Each format runs with three arguments of mixed types and then with none, so its conversions
  // meet both present and missing arguments.
  FormatText(text, {std::int64_t{-42}, std::u16string(u"名字"), std::int64_t{7}});
  FormatText(text, {});
}

// A user's list: any encoding by its mark, else UTF-8 when valid, else GB18030.
void UserList(std::string_view bytes) {
  const std::u16string text = DecodeUserText(bytes);
  // The decoded text is compared with plain UTF-8 only when the bytes start with none of the four
  // marks and are valid UTF-8.
  if (!bytes.starts_with("\xEF\xBB\xBF") && !bytes.starts_with("\xFF\xFE") &&
      !bytes.starts_with("\xFE\xFF") && !bytes.starts_with("\x84\x31\x95\x33") &&
      IsValidUtf8(bytes)) {
    FUZZ_CHECK(text == Utf8ToUtf16(bytes));
  }
}

}  // namespace

// Input: a byte choosing the reader, then the bytes of a file.
void ResourceFiles(std::string_view input) {
  // An empty input has no selector byte.
  if (input.empty()) return;
  const std::string_view bytes = input.substr(1);
  const std::u16string text = Gb18030ToUtf16(bytes);
  // GB18030 holds every character: what was read writes back and reads again unchanged.
  FUZZ_CHECK(HasUnpairedSurrogate(text) || Gb18030ToUtf16(Utf16ToGb18030(text)) == text);
  const std::vector<std::u16string> lines = SplitLines(text);
  // The cast keeps bytes above 0x7F from giving a negative remainder. Remainders 0 to 5 pick the
  // file readers and 6 falls to UserList: byte 13 gives 6 (UserList), and byte 200 gives 4
  // (RdapServices).
  switch (static_cast<unsigned char>(input[0]) % 7) {
    case 0:
      return StringTable(lines);
    case 1:
      return WhoisRules(lines);
    case 2:
      return WindowLook(lines);
    case 3:
      return Pinyin(lines);
    case 4:
      return RdapServices(lines);
    case 5:
      return Format(text);
    default:
      return UserList(bytes);
  }
}

}  // namespace tessaro::fuzz

TESSARO_FUZZ_TARGET(tessaro::fuzz::ResourceFiles)
