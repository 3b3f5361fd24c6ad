/*
 * Builds a release of a program directory. It reads the version, then walks the directory into a
 * manifest of files with size, owner-execute bit and SHA-256. It then copies each file under its
 * hash into VERSION/files and writes the manifest and its signature. Optionally, it writes a
 * version.txt line that offers the release. CollectRelease does every check and only reads, so
 * MakeRelease creates nothing in the update folder until the whole directory has passed.
 */
#include "ReleaseMaker.h"

#include <algorithm>
#include <system_error>

#include "base/Text.h"
#include "base/TextFile.h"
#include "update/Sha256.h"

namespace tessaro::release {
namespace {

namespace fs = std::filesystem;

// Takes the first line of res/version.str, trimmed and converted from UTF-16 to UTF-8; an
// unreadable or empty file yields no version.
bool VersionOf(const fs::path& from, std::string* version) {
  std::vector<std::u16string> lines;
  if (!ReadTextLines(from / "res/version.str", &lines) || lines.empty()) return false;
  *version = Utf16ToUtf8(Trim(lines.front()));
  return true;
}

// Compares only the first path part. For "res/x.png" that is "res"; for a top-level file find
// returns npos and substr keeps the whole name.
bool Excluded(const ReleaseOptions& options, const std::string& path) {
  const std::string top = path.substr(0, path.find('/'));
  return std::find(options.exclude.begin(), options.exclude.end(), top) != options.exclude.end();
}

// The regular files of the program directory that go into a release, in path order.
bool CollectFiles(const ReleaseOptions& options, ReleaseManifest* manifest, std::string* error) {
  std::error_code failure;
  fs::recursive_directory_iterator entry(options.from, failure);
  // Errors go into failure instead of being thrown; the loop stops at the first one, and the check
  // after the loop reports it.
  for (; !failure && entry != fs::recursive_directory_iterator(); entry.increment(failure)) {
    const std::string path = fs::relative(entry->path(), options.from).generic_string();
    const ReleasePathProblem problem = ReleaseFormat::CheckPath(path);
    // Reserved or excluded directories are pruned whole with disable_recursion_pending, so nothing
    // beneath them is visited; such files are simply skipped.
    if (problem == ReleasePathProblem::kReserved || Excluded(options, path)) {
      if (entry->is_directory()) entry.disable_recursion_pending();
      continue;
    }
    // Directories and anything that is not a regular file after following symlinks are passed
    // over, so a bad name fails only for a file that would be released.
    if (entry->is_directory() || !entry->is_regular_file()) continue;
    if (problem != ReleasePathProblem::kNone) {
      *error = "a release cannot hold the file name " + path;
      return false;
    }
    ReleaseFile file;
    file.path = path;
    file.size = entry->file_size();
    file.executable = (entry->status().permissions() & fs::perms::owner_exec) != fs::perms::none;
    if (!Sha256::OfFile(entry->path(), &file.sha256)) {
      *error = "cannot read " + entry->path().string();
      return false;
    }
    manifest->files.push_back(std::move(file));
  }
  if (failure) {
    *error = "cannot read " + options.from.string() + ": " + failure.message();
    return false;
  }
  return true;
}

bool CopyInto(const fs::path& from, const fs::path& to, std::string* error) {
  std::error_code failure;
  // Identical files within one release, or a second run for the same version, therefore lead to a
  // single copy; an existing file is never rewritten.
  if (fs::exists(to, failure)) return true;  // the same bytes, named by their hash
  fs::copy_file(from, to, failure);
  if (failure) *error = "cannot write " + to.string() + ": " + failure.message();
  return !failure;
}

bool Write(const fs::path& path, const std::string& bytes, std::string* error) {
  if (WriteFileBytes(path, bytes)) return true;
  *error = "cannot write " + path.string();
  return false;
}

}  // namespace

bool CollectRelease(const ReleaseOptions& options, ReleaseManifest* manifest, std::string* error) {
  ReleaseManifest made;
  made.version = options.version;
  if (made.version.empty() && !VersionOf(options.from, &made.version)) {
    *error = "cannot read the version from " + (options.from / "res/version.str").string();
    return false;
  }
  if (!ReleaseFormat::IsVersionName(made.version)) {
    *error = "\"" + made.version + "\" cannot name a release (letters, digits, . _ + -)";
    return false;
  }
  if (options.message.find_first_of(" \t\r\n\v\f") != std::string::npos) {
    *error = "the message must be one word: the version file splits words at blanks";
    return false;
  }
  if (!CollectFiles(options, &made, error)) return false;
  if (ReleaseFormat::Find(made, ReleaseFormat::kProgram) == nullptr) {
    *error = options.from.string() + " holds no program \"" + ReleaseFormat::kProgram + "\"";
    return false;
  }
  *manifest = std::move(made);
  return true;
}

bool MakeRelease(const ReleaseOptions& options, const ReleaseSigner& signer,
                 ReleaseManifest* manifest, std::string* error) {
  ReleaseManifest made;
  if (!CollectRelease(options, &made, error)) return false;
  const fs::path release = options.update_dir / made.version;
  std::error_code failure;
  fs::create_directories(release / "files", failure);
  if (failure) {
    *error = "cannot make " + (release / "files").string() + ": " + failure.message();
    return false;
  }
  for (const ReleaseFile& file : made.files) {
    if (!CopyInto(options.from / file.path, release / "files" / file.sha256, error)) return false;
  }
  const std::string text = ReleaseFormat::Write(made);
  // The signature covers exactly the manifest text written beside it; the || stops at the first
  // failed write, leaving its error set.
  if (!Write(release / "manifest", text, error) ||
      !Write(release / "manifest.sig", signer.Sign(text), error)) {
    return false;
  }
  // version.txt is written last, so the offer names a release only once its files, manifest and
  // signature exist. For example, version 2.1, mandatory, message Fixes gives "2.1 1 Fixes";
  // without a message and not mandatory it gives "2.1 0".
  if (options.publish) {
    const std::string line = made.version + (options.mandatory ? " 1" : " 0") +
                             (options.message.empty() ? "" : " " + options.message) + "\n";
    if (!Write(options.update_dir / "version.txt", line, error)) return false;
  }
  *manifest = std::move(made);
  return true;
}

}  // namespace tessaro::release
