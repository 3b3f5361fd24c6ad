#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro {

// One file of a release: where it goes in the program directory, what it holds.
struct ReleaseFile {
  std::string path;    // relative, parts joined by '/'
  std::string sha256;  // 64 lower-case hex digits
  std::uint64_t size = 0;
  bool executable = false;
};

// The signed list of a release's files (DESIGN.md, updates):
//   tessaro-release 1
//   version VERSION
//   file SHA256 SIZE MODE PATH     one line per file; MODE is 644 or 755
// Lines end with a line feed; nothing else may appear.
struct ReleaseManifest {
  std::string version;
  std::vector<ReleaseFile> files;
};

// What is wrong with a path a release names.
enum class ReleasePathProblem {
  kNone,
  kMalformed,  // empty, a doubled or trailing '/', a blank, a backslash or a control character
  kOutside,    // absolute, or climbing out with ".."
  kReserved,   // the user's data, log or locks, a hidden name, or the updater's own folders
};

namespace ReleaseFormat {

inline constexpr std::size_t kMaxManifestBytes = 1 << 20;
inline constexpr std::size_t kMaxFiles = 10000;
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;
inline constexpr std::uint64_t kMaxReleaseBytes = std::uint64_t{4} << 30;
// The program whose replacement completes an update; every release holds it.
inline constexpr char kProgram[] = "tessaro";
// The updater; a release's copy is staged for the program to put in place at its next start.
inline constexpr char kUpdater[] = "tessaro-update";
// Where the updater stages its own new copy.
inline constexpr char kSelfUpdateFolder[] = "SelfUpdate_Template";
// The updater's working folder in the program directory.
inline constexpr char kWorkFolder[] = ".update";

ReleasePathProblem CheckPath(std::string_view path);
// Whether a version can name a release folder on the update host: letters, digits, ". _ + -",
// at most 64 characters, not beginning with '.'.
bool IsVersionName(std::string_view version);

// The manifest's text, files in path order.
std::string Write(ReleaseManifest manifest);

// Reads a manifest. On failure *problem tells what kind (kMalformed for the text itself) and
// *detail names the line or path.
bool Parse(std::string_view text, ReleaseManifest* manifest, ReleasePathProblem* problem,
           std::string* detail);

// The release file that stands at `path`, or nullptr.
const ReleaseFile* Find(const ReleaseManifest& manifest, std::string_view path);

}  // namespace ReleaseFormat

}  // namespace tessaro
