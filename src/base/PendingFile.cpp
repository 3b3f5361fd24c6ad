#include "base/PendingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace tessaro {
namespace {

constexpr int kNameAttempts = 100;

// The file a write to the target would reach: a symbolic link's destination.
std::filesystem::path ResolvedTarget(const std::filesystem::path& target) {
  std::error_code error;
  if (!std::filesystem::is_symlink(target, error)) return target;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, error);
  return error ? target : resolved;
}

// ".NAME.PID-N.tmp" beside the target: hidden, and never the name of another writer's file.
std::filesystem::path TemporaryName(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  const std::string name = "." + target.filename().string() + "." + std::to_string(getpid()) + "-" +
                           std::to_string(counter++) + ".tmp";
  return target.parent_path() / name;
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

PendingFile::PendingFile(const std::filesystem::path& target) : target_(ResolvedTarget(target)) {
  if (target_.empty() || !target_.has_filename()) return;
  struct stat existing;
  const bool exists = stat(target_.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    // A device, a pipe or a folder holds no old file to keep: the writer goes at it directly
    // (and fails on a folder).
    path_ = target_;
    direct_ = true;
    return;
  }
  for (int attempt = 0; attempt < kNameAttempts && fd_ < 0; ++attempt) {
    const std::filesystem::path candidate = TemporaryName(target_);
    // 0666 lets the umask decide, as it does for any new file.
    fd_ = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      path_ = candidate;
    } else if (errno != EEXIST) {
      return;
    }
  }
  if (fd_ >= 0 && exists) fchmod(fd_, existing.st_mode & 07777);
}

PendingFile::~PendingFile() { Discard(); }

bool PendingFile::Commit() {
  if (direct_) return true;
  if (fd_ < 0) return false;
  // The data reaches the disk before the name does, so a crash never leaves a short file.
  const bool synced = fsync(fd_) == 0;
  close(fd_);
  fd_ = -1;
  if (!synced || rename(path_.c_str(), target_.c_str()) != 0) {
    Discard();
    return false;
  }
  path_.clear();
  SyncFolder(target_.parent_path());
  return true;
}

void PendingFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!path_.empty() && !direct_) unlink(path_.c_str());
  path_.clear();
}

}  // namespace tessaro
