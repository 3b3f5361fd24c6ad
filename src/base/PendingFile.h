#pragma once

#include <filesystem>

namespace tessaro {

// A file that replaces its target only once it is complete. It is written under a temporary
// name in the target's folder and renamed over the target by Commit, so the target is always
// either the old file or the whole new one: a full disk or a failing writer leaves the old file
// as it was. A symbolic link at the target is followed, and a replaced file's permission bits
// carry over to the new one. A target that is there but no regular file (a device such as
// /dev/stdout, a pipe) holds nothing to keep and is written directly. Not thread-safe; one writer
// per object.
class PendingFile {
 public:
  // Creates the temporary file, empty, with the permissions a new file would get.
  explicit PendingFile(const std::filesystem::path& target);
  // Removes the temporary file unless Commit put it in place.
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Where the writer writes (it may truncate and rewrite the file); empty when the temporary
  // file could not be created, for instance in a folder that does not exist.
  const std::filesystem::path& path() const { return path_; }

  // Flushes the temporary file to the disk and renames it over the target. False, with the
  // temporary file removed and the target untouched, when either step fails (the target is a
  // folder, the disk is full).
  bool Commit();

 private:
  void Discard();

  std::filesystem::path target_;
  std::filesystem::path path_;
  int fd_ = -1;
  bool direct_ = false;  // the writer writes the target itself
};

}  // namespace tessaro
