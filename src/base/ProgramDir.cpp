/*
 * Keeps the chosen program directory under a mutex. Unless Set fixed it first, it is found lazily
 * from /proc/self/exe, or from the current directory when that link cannot be read.
 */
#include "base/ProgramDir.h"

#include <mutex>
#include <system_error>

namespace tessaro::ProgramDir {
namespace {

std::mutex mutex;
std::filesystem::path chosen;

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace

std::filesystem::path Path() {
  std::lock_guard lock(mutex);
  if (chosen.empty()) chosen = ExecutableFolder();
  return chosen;
}

void Set(const std::filesystem::path& path) {
  std::lock_guard lock(mutex);
  // A relative path is resolved against the current directory at the time of Set, so a later Enter
  // does not move it.
  chosen = std::filesystem::absolute(path);
}

bool Enter() {
  std::error_code error;
  std::filesystem::current_path(Path(), error);
  return !error;
}

}  // namespace tessaro::ProgramDir
