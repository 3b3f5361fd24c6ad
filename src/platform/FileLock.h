#pragma once

#include <filesystem>

namespace tessaro {

// An advisory lock on a file (flock), held while the object lives: one holder at a time among all
// processes and threads that take it, each through an object of its own. The kernel drops the
// lock when its holder ends, also when the holder is killed, so a crash never leaves it taken.
class FileLock {
 public:
  // Tries once, without waiting; the file is created when missing and never removed.
  explicit FileLock(const std::filesystem::path& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // False when another holder has the lock or the file cannot be opened.
  bool held() const { return held_; }
  // False when the file could not be opened or created (a folder without write permission).
  bool opened() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace tessaro
