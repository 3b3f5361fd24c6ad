/*
 * Reads files whole, either as raw bytes or as GB18030 text split into lines. Writes files through
 * PendingFile, so the old content stays until every byte is written. ReadTextLines passes the
 * bytes from ReadFileBytes through Gb18030ToUtf16 and then SplitLines.
 */
#include "base/TextFile.h"

#include <fstream>

#include "base/PendingFile.h"
#include "base/Text.h"

namespace tessaro {

std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find(u'\n', begin);
    // For "a\r\nb", the first pass ends at the line feed at index 2, trims the "\r" and yields "a"
    // with next at 3. The second pass finds no line feed, so "b" runs to the end. A "\r" is
    // dropped only before a real line feed.
    const size_t next = end == std::u16string_view::npos ? text.size() : end + 1;
    if (end == std::u16string_view::npos) end = text.size();
    size_t line_end = end;
    if (end < text.size() && line_end > begin && text[line_end - 1] == u'\r') --line_end;
    lines.emplace_back(text.substr(begin, line_end - begin));
    begin = next;
  }
  return lines;
}

bool ReadFileBytes(const std::filesystem::path& path, std::string* bytes) {
  // A folder opens as a stream on Linux; pipes and devices are read to their end.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->clear();
  const auto size = std::filesystem::file_size(path, error);
  // The size only feeds reserve; when it cannot be had, as for pipes, the string grows as blocks
  // arrive.
  if (!error) bytes->reserve(size);
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) bytes->append(buffer, in.gcount());
  return !in.bad();
}

bool ReadTextLines(const std::filesystem::path& path, std::vector<std::u16string>* lines) {
  std::string bytes;
  if (!ReadFileBytes(path, &bytes)) return false;
  *lines = SplitLines(Gb18030ToUtf16(bytes));
  return true;
}

bool WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  PendingFile file(path);
  // An empty path() from PendingFile is taken as refusal, before anything is opened.
  if (file.path().empty()) return false;
  std::ofstream out(file.path(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Commit is reached only when the stream stayed good through both write and close.
  return out && file.Commit();
}

}  // namespace tessaro
