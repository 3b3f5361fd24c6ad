/*
 * Reads a user's file or standard input, decodes it to UTF-16 and splits it into numbered lines.
 * ReadSourceText and ReadNames both build on that split. ReadNames also normalises each line and
 * filters it through the caller's accept function. LooksLikeName checks ASCII characters against a
 * list of allowed ones and anything above ASCII against a list of signs.
 */
#include "cli/NameList.h"

#include <algorithm>
#include <iostream>

#include "base/Text.h"
#include "cli/UserFiles.h"
#include "query/DomainName.h"

namespace tessaro::cli {
namespace {

bool IsAllowedAscii(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'-' || c == u'_' || c == u'.';
}

// Characters above ASCII that never stand in a name: C1 controls and Latin-1 signs, general
// punctuation and spaces, CJK punctuation, full-width and half-width signs, byte-order marks
// and the replacement character of an undecodable byte.
bool IsSignAboveAscii(char16_t c) {
  return (c >= 0x80 && c <= 0xBF) || c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x206F) ||
         (c >= 0x3000 && c <= 0x303F) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF65) || c == 0xFEFF || c >= 0xFFF0;
}

}  // namespace

std::string SourceName(const std::string& source) {
  return source == "-" ? "standard input" : source;
}

bool ReadSourceLines(const std::string& source, std::vector<SourceLine>* lines) {
  std::string bytes;
  if (!ReadUserInput(source, &bytes)) return false;
  const std::u16string text = DecodeUserText(bytes);
  int number = 0;
  size_t begin = 0;
  // A final line end adds no empty line, and empty input yields no lines at all.
  while (begin < text.size()) {
    const size_t end = std::min(text.find_first_of(u"\r\n", begin), text.size());
    lines->push_back({++number, text.substr(begin, end - begin)});
    begin = end + 1;
    if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++begin;
  }
  return true;
}

bool ReadSourceText(const std::string& source, std::u16string* text) {
  std::vector<SourceLine> lines;
  if (!ReadSourceLines(source, &lines)) return false;
  text->clear();
  // Every line, the last one too, gets a "\n" whatever ending it had in the source.
  for (const SourceLine& line : lines) *text += line.text + u"\n";
  return true;
}

bool LooksLikeName(std::u16string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char16_t c) {
    // Below 0x80 only the allowed ASCII set passes. Above it, anything passes unless it is a
    // listed sign, so letters of other scripts are accepted.
    return c < 0x80 ? IsAllowedAscii(c) : !IsSignAboveAscii(c);
  });
}

bool ReadNames(const std::string& source, bool (*accept)(std::u16string_view name),
               std::vector<std::u16string>* names, int* refused) {
  std::vector<SourceLine> lines;
  if (!ReadSourceLines(source, &lines)) return false;
  for (const SourceLine& line : lines) {
    std::u16string name = DomainName::NormalizeQueryName(line.text);
    if (name.empty()) continue;  // a blank line, or one the list would drop ("www.")
    if (!accept(name)) {
      ReportRefusedName(SourceName(source) + ":" + std::to_string(line.number), Trim(line.text));
      // A refused line is still numbered, so later lines keep their true line numbers in messages.
      ++*refused;
      continue;
    }
    names->push_back(std::move(name));
  }
  return true;
}

void ReportRefusedName(const std::string& where, std::u16string_view text) {
  std::cerr << "tessaro-cli: " << where << ": \"" << Utf16ToUtf8(text)
            << "\" is not a domain name; skipped\n";
}

}  // namespace tessaro::cli
