#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "update/ReleaseKey.h"
#include "update/UpdateDisk.h"

namespace tessaro {

struct UpdaterOptions {
  std::filesystem::path program_dir;
  std::string base_url;                            // the update host; its files are under /update/
  ReleasePublicKey key;                            // the only key whose releases are installed
  std::chrono::milliseconds connect_limit{15000};  // no connection stands: give up
  std::chrono::milliseconds stall_limit{30000};    // nothing moved: give up
  // The whole transfer of the version file, the manifest or its signature (a few kilobytes)...
  std::chrono::milliseconds small_file_limit{60000};
  // ...and of one file of the release (the user can cancel sooner).
  std::chrono::milliseconds file_limit{3600000};
  UpdateDisk::Faults faults;                  // tests only
  const std::atomic<bool>* cancel = nullptr;  // raised: stop the download, change nothing
};

enum class UpdateStage { kChecking, kDownloading, kInstalling, kDone };

struct UpdateProgress {
  UpdateStage stage = UpdateStage::kChecking;
  std::string version;
  std::uint64_t done_bytes = 0;
  std::uint64_t total_bytes = 0;  // of the files that changed; the others are not downloaded
};

enum class UpdateError {
  kNone,
  kNotWritable,     // the program directory (or a folder in it) cannot be written
  kBusy,            // another updater is at work in the directory
  kNoVersion,       // the version file names no version
  kDownloadFailed,  // a file of the update host could not be fetched
  kUnsigned,        // the release carries no signature
  kBadSignature,    // its signature is not one of the built-in key
  kBadManifest,     // its manifest is not one
  kPathOutside,     // it names a path outside the program directory or one it may not write
  kHashMismatch,    // a file is not what the manifest says
  kTruncated,       // a download ended early
  kWriteFailed,     // the disk refused a write (full)
  kSwitchFailed,    // a rename of the switch failed
  kCancelled,
};

struct UpdateOutcome {
  UpdateError error = UpdateError::kNone;
  std::string version;   // the version the host offered, once known
  std::string detail;    // the path, URL or line concerned
  int system_error = 0;  // errno of a failed change of the disk
  bool ok() const { return error == UpdateError::kNone; }
};

// Whether an updater could change the program directory: it and its res/ folder can be written.
// An installed copy (under /opt) cannot; its updates come from the system's package manager.
bool CanUpdateProgramDir(const std::filesystem::path& dir);

// The updater's work without a window: reads the newest version from the update host, fetches
// its signed manifest and checks the signature and every path before anything is written,
// downloads the files that differ from the installed ones into the staging folder (each checked
// against its size and SHA-256 as it comes), and switches the program directory to the new
// version (UpdateSwitch). Its own new copy goes to SelfUpdate_Template. Any refusal leaves the
// program directory as it was. `progress` is called on the calling thread. Blocks.
UpdateOutcome RunUpdate(const UpdaterOptions& options,
                        const std::function<void(const UpdateProgress&)>& progress);

}  // namespace tessaro
