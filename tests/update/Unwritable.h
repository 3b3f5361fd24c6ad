#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

namespace tessaro::test {

// A folder this process cannot write while the object lives: without write permission, or for
// root, which ignores permissions, with the immutable attribute. applied() is false where
// neither can be set (root without the capability); the test then has nothing to show.
class Unwritable {
 public:
  explicit Unwritable(std::filesystem::path folder) : folder_(std::move(folder)) {
    if (geteuid() != 0) {
      std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::remove);
      applied_ = access(folder_.c_str(), W_OK) != 0;
      return;
    }
    applied_ = SetImmutable(true);
  }
  ~Unwritable() {
    if (geteuid() != 0) {
      std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
    } else if (applied_) {
      SetImmutable(false);
    }
  }
  Unwritable(const Unwritable&) = delete;
  Unwritable& operator=(const Unwritable&) = delete;

  bool applied() const { return applied_; }

 private:
  bool SetImmutable(bool on) {
    const int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done && (!on || access(folder_.c_str(), W_OK) != 0);
  }

  std::filesystem::path folder_;
  bool applied_ = false;
};

}  // namespace tessaro::test
