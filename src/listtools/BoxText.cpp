/*
 * Turns the text of the multi-line boxes into lists of lines and back again. The analyzers read
 * their input through TrimmedLines and write their results with JoinLines.
 */
#include "listtools/BoxText.h"

#include <algorithm>

#include "base/Text.h"
#include "base/TextFile.h"

namespace tessaro::BoxText {

std::vector<std::u16string> TrimmedLines(std::u16string_view text) {
  std::vector<std::u16string> lines = SplitLines(text);
  size_t kept = 0;
  // kept never passes the current index, so each trimmed line moves into a slot that has already
  // been read.
  for (std::u16string& line : lines) {
    std::u16string trimmed = Trim(line);
    if (!trimmed.empty()) lines[kept++] = std::move(trimmed);
  }
  lines.resize(kept);
  return lines;
}

std::uint64_t CountLines(std::u16string_view text) {
  // An empty text has no line feed and counts 1; "a\r\nb\r\n" counts 3.
  return static_cast<std::uint64_t>(std::count(text.begin(), text.end(), u'\n')) + 1;
}

std::u16string JoinLines(const std::vector<std::u16string>& lines) {
  size_t size = 0;
  for (const std::u16string& line : lines) size += line.size() + 2;
  std::u16string text;
  text.reserve(size);
  for (const std::u16string& line : lines) {
    text += line;
    text += u"\r\n";
  }
  return text;
}

}  // namespace tessaro::BoxText
