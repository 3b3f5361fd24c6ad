/*
 * Moves the updater's staged copy into the program directory. ApplyStagedUpdate walks the staging
 * folder recursively, creates each folder at the same relative place, and copies each regular file
 * through CopyFile. Only when all of that succeeds does it delete the staging folder. CopyFile
 * copies into a PendingFile beside the target, sets the source's permission bits on it, and then
 * commits it.
 */
#include "update/StagedUpdate.h"

#include <system_error>

#include "base/PendingFile.h"
#include "update/ReleaseManifest.h"

namespace tessaro::StagedUpdate {
namespace {

namespace fs = std::filesystem;

// Copies one file under a temporary name and renames it over the target, keeping its mode.
bool CopyFile(const fs::path& from, const fs::path& to) {
  std::error_code error;
  const fs::perms permissions = fs::status(from, error).permissions();
  if (error) return false;
  PendingFile pending(to);
  if (pending.path().empty()) return false;
  fs::copy_file(from, pending.path(), fs::copy_options::overwrite_existing, error);
  if (error) return false;
  fs::permissions(pending.path(), permissions, error);
  return !error && pending.Commit();
}

}  // namespace

fs::path Folder(const fs::path& dir) { return dir / ReleaseFormat::kSelfUpdateFolder; }

bool ApplyStagedUpdate(const fs::path& dir) {
  const fs::path staged = Folder(dir);
  std::error_code error;
  // Having no staging folder means there is nothing to apply, which counts as success.
  if (!fs::exists(fs::symlink_status(staged, error))) return true;
  fs::recursive_directory_iterator entry(staged, error);
  if (error) return false;
  // increment reports its failure through error, which the loop checks at the top of the next pass
  // and once more after the last entry.
  for (; entry != fs::recursive_directory_iterator(); entry.increment(error)) {
    if (error) return false;
    const fs::path target = dir / fs::relative(entry->path(), staged, error);
    if (error) return false;
    if (entry->is_directory(error)) {
      fs::create_directories(target, error);
    } else if (entry->is_regular_file(error) && !CopyFile(entry->path(), target)) {
      return false;
    }
    if (error) return false;
  }
  if (error) return false;
  // The staging folder is removed only after every entry was copied, so a run that stops early
  // leaves everything staged.
  fs::remove_all(staged, error);
  return !error;
}

}  // namespace tessaro::StagedUpdate
