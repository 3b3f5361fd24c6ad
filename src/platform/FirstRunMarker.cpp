/*
 * Records which program versions have started before, as key=1 lines under [FirstRun] in an INI
 * file, and leaves every other line as it was. Exists and Create split the file into lines and
 * escape the version in the same way, so a key written by one is found by the other. Create
 * inserts the entry right after the section header, appending the header when it is missing. It
 * then writes the whole file back through a temporary file that is renamed over it.
 */
#include "platform/FirstRunMarker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/Text.h"
#include "base/TextFile.h"
#include "platform/UserConfigDir.h"

namespace tessaro::FirstRunMarker {
namespace {

constexpr char kSection[] = "[FirstRun]";

// The version as an INI key: bytes other than letters, digits, '.', '-' and '_' become %XX, so
// no version text can break the line or the section structure.
std::string Key(const std::u16string& version) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string key;
  // A space becomes %20, and each byte of a multi-byte UTF-8 character gets its own %XX, so "1.0
  // β" becomes "1.0%20%CE%B2".
  for (const unsigned char byte : Utf16ToUtf8(version)) {
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '.' || byte == '-' || byte == '_';
    if (plain) {
      key += static_cast<char>(byte);
    } else {
      key += '%';
      key += kHex[byte >> 4];
      key += kHex[byte & 0xF];
    }
  }
  return key;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // A trailing \r is dropped so files with CRLF endings still match the section and keys; a
    // rewrite then uses \n only.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // A final newline adds no empty last line, because the loop stops at the text's end.
    start = end + 1;
  }
  return lines;
}

bool IsSectionLine(const std::string& line) { return !line.empty() && line.front() == '['; }

// The index of the section's first line, or lines.size() when the file has none.
size_t FindSection(const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == kSection) return i;
  }
  return lines.size();
}

bool HasEntry(const std::vector<std::string>& lines, const std::string& key) {
  // When the section is missing, FindSection returns lines.size(), so the loop starts past the end
  // and finds nothing. The search stops at the next line that starts with '['.
  for (size_t i = FindSection(lines) + 1; i < lines.size() && !IsSectionLine(lines[i]); ++i) {
    if (lines[i].substr(0, lines[i].find('=')) == key) return true;
  }
  return false;
}

// Writes the bytes to a new file beside `path` and renames it over `path`.
bool Replace(const std::filesystem::path& path, const std::string& bytes, int* error) {
  const std::string temporary = path.string() + ".new";
  // Mode 0600 keeps the new file private to the user, and after the rename these permissions
  // replace the old file's.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = errno;
    return false;
  }
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      *error = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      return false;
    }
    written += static_cast<size_t>(count);
  }
  // The data is synced before the rename, so after a crash the file is either the old one or the
  // complete new one.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    *error = errno;
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    *error = errno;
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::filesystem::path File() { return UserConfigDir() / "Tessaro" / "tessaro.ini"; }

bool Exists(const std::u16string& version) {
  std::string text;
  if (!ReadFileBytes(File(), &text)) return false;
  return HasEntry(Lines(text), Key(version));
}

bool Create(const std::u16string& version, int* error) {
  const std::filesystem::path file = File();
  std::error_code made;
  std::filesystem::create_directories(file.parent_path(), made);
  if (made) {
    *error = made.value();
    return false;
  }
  std::string text;
  // A missing file leaves text empty, so the new file holds only the section and this entry.
  ReadFileBytes(file, &text);
  std::vector<std::string> lines = Lines(text);
  const std::string key = Key(version);
  if (HasEntry(lines, key)) return true;
  size_t section = FindSection(lines);
  if (section == lines.size()) lines.push_back(kSection);
  section = FindSection(lines);
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(section) + 1, key + "=1");
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\n";
  return Replace(file, bytes, error);
}

}  // namespace tessaro::FirstRunMarker
