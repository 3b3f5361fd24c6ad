/*
 * Routes the updater's disk changes through one object that numbers its steps and writes and can
 * fail a chosen write or stop the process before a chosen step. It records the errno and path of
 * the latest failure, and Fail is the one place that stores these. NewFile writes to
 * "target.part", syncs it and renames it over the target; WriteFile and the copying branch of Keep
 * both use it. Rename, Keep, Remove and MakeFolders each count a step before acting.
 */
#include "update/UpdateDisk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace tessaro {
namespace {

constexpr mode_t kPlainMode = 0644;
constexpr mode_t kExecutableMode = 0755;

}  // namespace

UpdateDisk::NewFile::NewFile(UpdateDisk* disk, const std::filesystem::path& target)
    : disk_(disk), target_(target), temporary_(target.string() + ".part") {
  // The step is counted before open, so a test that stops the process at this step finds no
  // ".part" file yet.
  disk_->Step();
  fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kPlainMode);
  if (fd_ < 0) disk_->Fail(temporary_, errno);
}

UpdateDisk::NewFile::~NewFile() {
  if (fd_ >= 0) close(fd_);
  // A non-empty temporary_ means Finish never renamed the file, so the partial file is deleted;
  // Finish clears the name only after a successful rename.
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool UpdateDisk::NewFile::Append(std::string_view bytes) {
  return fd_ >= 0 && disk_->Write(fd_, bytes, target_);
}

bool UpdateDisk::NewFile::Finish(bool executable) {
  if (fd_ < 0) return false;
  // The bytes reach the disk before the name does: a crash never leaves a short file.
  if (fchmod(fd_, executable ? kExecutableMode : kPlainMode) != 0 || fsync(fd_) != 0) {
    return disk_->Fail(temporary_, errno);
  }
  close(fd_);
  // fd_ is reset so that the destructor does not close the descriptor a second time, even when the
  // rename below fails.
  fd_ = -1;
  if (!disk_->Rename(temporary_, target_)) return false;
  temporary_.clear();
  return true;
}

void UpdateDisk::Step() {
  ++steps_;
  if (faults_.before_step) faults_.before_step(steps_);
}

bool UpdateDisk::Write(int fd, std::string_view bytes, const std::filesystem::path& path) {
  ++writes_;
  // An injected failure reports ENOSPC before any byte is written, as a full disk would.
  if (faults_.fail_write && faults_.fail_write(writes_, path)) return Fail(path, ENOSPC);
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A return of 0 is treated as a full disk so the loop cannot spin, and a short write continues
    // with the bytes that remain.
    if (written <= 0) return Fail(path, written < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool UpdateDisk::Fail(const std::filesystem::path& path, int error) {
  error_ = error;
  failed_path_ = path;
  return false;
}

bool UpdateDisk::WriteFile(const std::filesystem::path& path, std::string_view bytes,
                           bool executable) {
  NewFile file(this, path);
  return file.Append(bytes) && file.Finish(executable);
}

bool UpdateDisk::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  Step();
  // On failure the target path is recorded, not the source.
  return rename(from.c_str(), to.c_str()) == 0 || Fail(to, errno);
}

bool UpdateDisk::Keep(const std::filesystem::path& file, const std::filesystem::path& copy) {
  Step();
  if (link(file.c_str(), copy.c_str()) == 0) return true;
  // These errors mean the file system or this pair of folders cannot take another hard link, so a
  // copy is made instead. Any other error fails, for example EEXIST when the copy's name is
  // already taken.
  if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV && errno != EMLINK) {
    return Fail(copy, errno);
  }
  struct stat status;
  std::ifstream in(file, std::ios::binary);
  // The copy keeps only whether the owner may execute the file, so it ends up as 0755 or 0644
  // whatever the source's other bits were.
  if (stat(file.c_str(), &status) != 0 || !in) return Fail(file, errno);
  NewFile kept(this, copy);
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    if (!kept.Append(std::string_view(buffer, static_cast<std::size_t>(in.gcount())))) {
      return false;
    }
  }
  return !in.bad() && kept.Finish((status.st_mode & S_IXUSR) != 0);
}

bool UpdateDisk::Remove(const std::filesystem::path& path) {
  Step();
  std::error_code error;
  std::filesystem::remove_all(path, error);
  // remove_all reports no error for a path that does not exist, so removing nothing succeeds.
  return !error || Fail(path, error.value());
}

bool UpdateDisk::MakeFolders(const std::filesystem::path& folder) {
  Step();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return !error || Fail(folder, error.value());
}

void UpdateDisk::SyncFolder(const std::filesystem::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: a folder that cannot be opened or synced reports nothing and records no error.
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace tessaro
