/*
 * Reads, writes and checks the signed text manifest that lists a release's files. Parse walks the
 * text line by line: the fixed first line, then the version line, then one file line per file,
 * which ParseFileLine splits and CheckPath judges. Along the way it enforces the size and count
 * limits and gathers the paths in a set. That set catches duplicates and files that stand where
 * another file's folder must be. Write produces the same format with files sorted by path, and
 * Find looks up a file by its exact path.
 */
#include "update/ReleaseManifest.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace tessaro::ReleaseFormat {
namespace {

constexpr std::string_view kFirstLine = "tessaro-release 1";
constexpr std::size_t kMaxPathBytes = 1024;
constexpr std::size_t kMaxVersionBytes = 64;

// What a release may never replace: the database with its journals, the log with its backups,
// the synchronisation lock, and the updater's staging folder.
bool IsUserFile(std::string_view top) {
  // Only the first part of a path is compared against these names, so they are reserved only at
  // the top of the program directory; a rotated log such as "Test.log.1" is caught by the prefix
  // test below.
  constexpr std::string_view kExact[] = {"sqlite.dll",         "sqlite.dll-wal", "sqlite.dll-shm",
                                         "sqlite.dll-journal", "Test.log",       "sync.lock",
                                         kSelfUpdateFolder};
  if (std::find(std::begin(kExact), std::end(kExact), top) != std::end(kExact)) return true;
  return top.starts_with("Test.log.");
}

// Splits on every '/' and keeps empty parts: "a//b" gives "a", "", "b" and "a/" gives "a", "",
// which is how CheckPath sees doubled and trailing slashes.
std::vector<std::string_view> Parts(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = path.find('/', begin);
    parts.push_back(path.substr(begin, end == std::string_view::npos ? end : end - begin));
    if (end == std::string_view::npos) return parts;
    begin = end + 1;
  }
}

// Allows printable ASCII from '!' to '~' except the backslash. Blanks, control characters and
// bytes of 0x80 and above are refused, whether char is signed or not.
bool IsNameCharacter(char c) { return c > ' ' && c < 0x7F && c != '\\'; }

// Only lower-case digits count, the form HexOf writes, so an upper-case digest makes the line
// malformed.
bool IsHexDigest(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

template <class Number>
bool ParseNumber(std::string_view text, Number* number) {
  // Leading zeros are refused so that each number has one spelling, though "0" alone passes. The
  // end check refuses trailing text, and a value too large for Number makes from_chars report an
  // error.
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *number);
  return error == std::errc() && end == text.data() + text.size();
}

// Splits "a b c rest" into the first `count` words and the rest after one blank.
bool SplitWords(std::string_view line, std::size_t count, std::vector<std::string_view>* words) {
  words->clear();
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t blank = line.find(' ');
    // A leading or doubled blank would make an empty word, so "file  abc" is refused.
    if (blank == std::string_view::npos || blank == 0) return false;
    words->push_back(line.substr(0, blank));
    line.remove_prefix(blank + 1);
  }
  // The rest is the last word and may still hold blanks, which CheckPath then refuses in a path.
  words->push_back(line);
  return true;
}

bool ParseFileLine(std::string_view line, ReleaseFile* file) {
  std::vector<std::string_view> words;
  // Needs four words before the path: "file", the digest, the size and the mode. For example,
  // "file <digest> 1200 755 bin/tool" gives size 1200, executable true and path "bin/tool".
  if (!SplitWords(line, 4, &words) || words[0] != "file" || !IsHexDigest(words[1])) return false;
  if (!ParseNumber(words[2], &file->size)) return false;
  if (words[3] != "644" && words[3] != "755") return false;
  file->sha256 = words[1];
  file->executable = words[3] == "755";
  file->path = words[4];
  return true;
}

// A file that stands where another file's folder would have to be.
bool ClashesWithAFolder(const std::set<std::string>& paths, std::string* clash) {
  for (const std::string& path : paths) {
    for (std::size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
      // Each prefix that ends just before a '/' is looked up: when both "lib" and "lib/x.so" are
      // listed, "lib/x.so" is reported.
      if (paths.contains(path.substr(0, slash))) {
        *clash = path;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

ReleasePathProblem CheckPath(std::string_view path) {
  if (path.empty() || path.size() > kMaxPathBytes) return ReleasePathProblem::kMalformed;
  if (path.front() == '/') return ReleasePathProblem::kOutside;
  const std::vector<std::string_view> parts = Parts(path);
  // The ".." test runs over all parts before any other part check, so a path that climbs out is
  // reported as kOutside even when another part is also malformed.
  for (const std::string_view part : parts) {
    if (part == "..") return ReleasePathProblem::kOutside;
  }
  for (const std::string_view part : parts) {
    if (part.empty() || part == "." || !std::all_of(part.begin(), part.end(), IsNameCharacter)) {
      return ReleasePathProblem::kMalformed;
    }
    // Any part starting with '.' is reserved at any depth, which covers the work folder ".update";
    // "." and ".." were already handled above.
    if (part.front() == '.') return ReleasePathProblem::kReserved;
  }
  return IsUserFile(parts.front()) ? ReleasePathProblem::kReserved : ReleasePathProblem::kNone;
}

bool IsVersionName(std::string_view version) {
  return !version.empty() && version.size() <= kMaxVersionBytes && version.front() != '.' &&
         std::all_of(version.begin(), version.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  c == '.' || c == '_' || c == '+' || c == '-';
         });
}

std::string Write(ReleaseManifest manifest) {
  // The manifest arrives by value, so the sort reorders a copy and leaves the caller's list as it
  // was. The same version and files therefore always give the same signed text.
  std::sort(manifest.files.begin(), manifest.files.end(),
            [](const ReleaseFile& a, const ReleaseFile& b) { return a.path < b.path; });
  std::string text = std::string(kFirstLine) + "\nversion " + manifest.version + "\n";
  for (const ReleaseFile& file : manifest.files) {
    text += "file " + file.sha256 + " " + std::to_string(file.size) +
            (file.executable ? " 755 " : " 644 ") + file.path + "\n";
  }
  return text;
}

bool Parse(std::string_view text, ReleaseManifest* manifest, ReleasePathProblem* problem,
           std::string* detail) {
  *problem = ReleasePathProblem::kMalformed;
  // The final line feed is required, so text cut off in the middle of a line fails as a whole.
  if (text.size() > kMaxManifestBytes || text.empty() || text.back() != '\n') {
    *detail = "not a whole manifest";
    return false;
  }
  ReleaseManifest parsed;
  std::set<std::string> paths;
  std::uint64_t total = 0;
  std::size_t number = 0;
  // Since the text ends with '\n', find never returns npos inside this loop, and begin lands
  // exactly on text.size() after the last line.
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t end = text.find('\n', begin);
    const std::string_view line = text.substr(begin, end - begin);
    begin = end + 1;
    ++number;
    *detail = "line " + std::to_string(number);
    if (number == 1) {
      if (line != kFirstLine) return false;
    } else if (number == 2) {
      if (!line.starts_with("version ")) return false;
      parsed.version = line.substr(8);
      if (!IsVersionName(parsed.version)) return false;
    } else {
      ReleaseFile file;
      if (!ParseFileLine(line, &file) || file.size > kMaxFileBytes) return false;
      const ReleasePathProblem path_problem = CheckPath(file.path);
      if (path_problem != ReleasePathProblem::kNone) {
        *problem = path_problem;
        *detail = file.path;
        return false;
      }
      // The size is added before the check, so the file that pushes the total past 4 GiB fails.
      // Each file is at most 1 GiB and there are at most 10000, so the sum cannot overflow 64
      // bits.
      total += file.size;
      // The count is tested before the push, so exactly 10000 files pass and a 10001st fails.
      if (!paths.insert(file.path).second || parsed.files.size() == kMaxFiles ||
          total > kMaxReleaseBytes) {
        return false;
      }
      parsed.files.push_back(std::move(file));
    }
  }
  // A single line lacks the version line, but the two header lines alone are accepted as a release
  // with no files.
  if (number < 2) return false;
  // Runs once after all lines, because the file that blocks a folder may be listed after the files
  // inside it; detail then names the deeper path.
  if (ClashesWithAFolder(paths, detail)) return false;
  *manifest = std::move(parsed);
  *problem = ReleasePathProblem::kNone;
  // Success clears detail, which still held the last line number.
  detail->clear();
  return true;
}

// A linear search; Parse rules out duplicate paths, so in a parsed manifest at most one entry
// matches.
const ReleaseFile* Find(const ReleaseManifest& manifest, std::string_view path) {
  for (const ReleaseFile& file : manifest.files) {
    if (file.path == path) return &file;
  }
  return nullptr;
}

}  // namespace tessaro::ReleaseFormat
