#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tessaro {

// Every change the updater makes to the disk goes through here, so that tests can make the Nth
// write fail as a full disk does and can end the process before any one change: an update
// interrupted anywhere must leave one whole version. Each failure keeps its errno and path.
// One thread per object.
class UpdateDisk {
 public:
  struct Faults {
    // Asked before every write with its number (from 1) and the file it writes: true makes it
    // fail with ENOSPC.
    std::function<bool(int write, const std::filesystem::path& file)> fail_write;
    // Called before every change with its number (from 1), for a test to end the process there.
    std::function<void(int step)> before_step;
  };

  explicit UpdateDisk(Faults faults = {}) : faults_(std::move(faults)) {}
  UpdateDisk(const UpdateDisk&) = delete;
  UpdateDisk& operator=(const UpdateDisk&) = delete;

  // A file written piece by piece under a temporary name beside its target and put in place by
  // Finish, complete and on the disk; destroyed unfinished, it leaves nothing behind.
  class NewFile {
   public:
    NewFile(UpdateDisk* disk, const std::filesystem::path& target);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool Append(std::string_view bytes);
    bool Finish(bool executable);

   private:
    UpdateDisk* disk_;
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
  };

  bool WriteFile(const std::filesystem::path& path, std::string_view bytes, bool executable);
  bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);
  // A second name for the file (a hard link), or where the file system has none, a copy.
  bool Keep(const std::filesystem::path& file, const std::filesystem::path& copy);
  // Removes a file, or a folder with everything in it; nothing there is no failure.
  bool Remove(const std::filesystem::path& path);
  bool MakeFolders(const std::filesystem::path& folder);
  // Puts the folder's entries (new names, removed names) on the disk.
  void SyncFolder(const std::filesystem::path& folder);

  int error() const { return error_; }
  const std::filesystem::path& failed_path() const { return failed_path_; }

 private:
  void Step();
  bool Write(int fd, std::string_view bytes, const std::filesystem::path& path);
  bool Fail(const std::filesystem::path& path, int error);

  Faults faults_;
  int steps_ = 0;
  int writes_ = 0;
  int error_ = 0;
  std::filesystem::path failed_path_;
};

}  // namespace tessaro
