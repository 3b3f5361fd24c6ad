/*
 * Runs one update of a program directory from start to finish. UpdateRun carries the state its
 * steps share: the offered version, the signed manifest text and its parse, the files to download,
 * the switch plan and the byte counts for progress. Go calls the steps in a fixed order, and each
 * step relies on members set by the steps before it. It stops at the first step that returns an
 * outcome. The steps report failures through Fail, which drops the staged files unless a journal
 * shows the switch is under way.
 */
#include "update/Updater.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <set>
#include <system_error>

#include "base/Text.h"
#include "base/TextFile.h"
#include "platform/FileLock.h"
#include "platform/HttpGet.h"
#include "update/ReleaseManifest.h"
#include "update/Sha256.h"
#include "update/UpdateInfo.h"
#include "update/UpdateSwitch.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using Kind = SwitchEntry::Kind;

constexpr char kUserAgent[] = "Tessaro-Update";
constexpr std::size_t kMaxVersionFileBytes = 64 * 1024;
constexpr std::size_t kMaxSignatureFileBytes = 1024;
constexpr long kHttpOk = 200;

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Needs write and search permission on the folder, checked by access against the real user and
// group IDs.
bool Writable(const fs::path& folder) { return access(folder.c_str(), W_OK | X_OK) == 0; }

// Whether the file at `path` is already the release's file.
bool IsSame(const fs::path& path, const ReleaseFile& file) {
  // A symbolic link, another size or another owner-execute bit rules the file out before any
  // hashing. Only a full match lets the download be skipped.
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (error || !fs::is_regular_file(status) || fs::file_size(path, error) != file.size) {
    return false;
  }
  const bool executable = (status.permissions() & fs::perms::owner_exec) != fs::perms::none;
  std::string hex;
  return executable == file.executable && Sha256::OfFile(path, &hex) && hex == file.sha256;
}

// Where a release file goes: the updater's own copy waits in the staging folder.
std::string TargetOf(const ReleaseFile& file) {
  if (file.path != ReleaseFormat::kUpdater) return file.path;
  return std::string(ReleaseFormat::kSelfUpdateFolder) + "/" + file.path;
}

// Program files go before the executables, the program itself last: its change completes
// the update, and until then every program that starts finds the old version back.
int SwitchOrder(const SwitchEntry& entry, const std::set<std::string>& executables) {
  // Ranks for the stable sort in OrderEntries: removals 0, other files 1, executables 2, the
  // program 3.
  if (entry.kind == Kind::kRemove) return 0;
  if (entry.path == ReleaseFormat::kProgram) return 3;
  return executables.contains(entry.path) ? 2 : 1;
}

// Lives for one RunUpdate call; options_ and progress_ refer to the caller's objects. Steps that
// return an optional give nullopt to go on.
class UpdateRun {
 public:
  UpdateRun(const UpdaterOptions& options,
            const std::function<void(const UpdateProgress&)>& progress)
      : options_(options), progress_(progress), dir_(options.program_dir), disk_(options.faults) {}

  UpdateOutcome Go();

 private:
  // file points into manifest_.files, so that vector must not change once PlanChanges has filled
  // downloads_.
  struct Download {
    const ReleaseFile* file;
    std::string target;
  };

  UpdateOutcome Fail(UpdateError error, std::string detail = {}, int system_error = 0);
  UpdateOutcome DiskFailure();
  std::optional<UpdateOutcome> Prepare();
  std::optional<UpdateOutcome> FetchRelease();
  std::optional<UpdateOutcome> CheckTargets();
  void PlanChanges();
  std::optional<UpdateOutcome> DownloadAll();
  std::optional<UpdateOutcome> DownloadOne(const Download& download);
  std::optional<UpdateOutcome> StageInstalledManifest();
  void OrderEntries();
  void Report(UpdateStage stage);

  HttpGetRequest Request(const std::string& url, std::size_t max_bytes,
                         std::chrono::milliseconds whole_limit) const;
  // A small file of the update host, at most max_bytes (never 0) long.
  HttpGetResult Get(const std::string& path, std::size_t max_bytes, std::string* body);
  std::string Url(const std::string& path) const { return options_.base_url + path; }
  std::string ReleaseUrl(const std::string& name) const {
    return Url("/update/" + version_ + "/" + name);
  }

  const UpdaterOptions& options_;
  const std::function<void(const UpdateProgress&)>& progress_;
  fs::path dir_;
  UpdateDisk disk_;
  std::string version_;
  std::string manifest_text_;
  ReleaseManifest manifest_;
  std::vector<Download> downloads_;
  SwitchPlan plan_;
  std::uint64_t total_bytes_ = 0;
  std::uint64_t done_bytes_ = 0;
};

// A journal on the disk means the switch has begun, so new/ and old/ must stay for recovery.
// version_ is empty until Prepare has set it.
UpdateOutcome UpdateRun::Fail(UpdateError error, std::string detail, int system_error) {
  // Nothing of the program directory has changed; what was staged goes.
  if (!Exists(UpdateSwitch::JournalFile(dir_))) {
    UpdateDisk cleaner;
    cleaner.Remove(UpdateSwitch::NewFolder(dir_));
    cleaner.Remove(UpdateSwitch::OldFolder(dir_));
  }
  return {error, version_, std::move(detail), system_error};
}

UpdateOutcome UpdateRun::DiskFailure() {
  const int error = disk_.error();
  const UpdateError kind = error == EACCES || error == EPERM || error == EROFS
                               ? UpdateError::kNotWritable
                               : UpdateError::kWriteFailed;
  return Fail(kind, disk_.failed_path().string(), error);
}

void UpdateRun::Report(UpdateStage stage) {
  if (progress_) progress_({stage, version_, done_bytes_, total_bytes_});
}

HttpGetRequest UpdateRun::Request(const std::string& url, std::size_t max_bytes,
                                  std::chrono::milliseconds whole_limit) const {
  HttpGetRequest request;
  request.url = url;
  request.user_agent = kUserAgent;
  request.connect_limit = options_.connect_limit;
  request.stall_limit = options_.stall_limit;
  request.total_limit = whole_limit;
  request.max_body_bytes = max_bytes;
  request.cancel = options_.cancel;
  return request;
}

HttpGetResult UpdateRun::Get(const std::string& path, std::size_t max_bytes, std::string* body) {
  return HttpGet::Fetch(Request(Url(path), max_bytes, options_.small_file_limit), body);
}

UpdateOutcome UpdateRun::Go() {
  // Checked before anything is created, so a directory that cannot be written is left untouched.
  if (!Writable(dir_)) return Fail(UpdateError::kNotWritable, dir_.string());
  if (!disk_.MakeFolders(UpdateSwitch::WorkFolder(dir_))) return DiskFailure();
  // The lock is held until Go returns, which includes Fail's clearing.
  FileLock lock(UpdateSwitch::LockFile(dir_));
  // This return and the failed recovery below bypass Fail. That way neither another updater's
  // staged files nor the files a journal still needs are cleared.
  if (!lock.held()) return {UpdateError::kBusy, {}, dir_.string()};
  if (UpdateSwitch::Recover(dir_, &disk_) == UpdateSwitch::Recovery::kFailed) {
    return {UpdateError::kSwitchFailed, {}, UpdateSwitch::JournalFile(dir_).string()};
  }
  Report(UpdateStage::kChecking);
  // The checks run in order through member pointers. Each one either fills members for the next or
  // returns the outcome that ends the run.
  for (auto step : {&UpdateRun::Prepare, &UpdateRun::FetchRelease, &UpdateRun::CheckTargets}) {
    if (auto failed = (this->*step)()) return *failed;
  }
  PlanChanges();
  if (auto failed = DownloadAll()) return *failed;
  if (auto failed = StageInstalledManifest()) return *failed;
  // Ordering comes after staging because the installed-manifest entry and the updater's staged
  // folder only exist then.
  OrderEntries();
  Report(UpdateStage::kInstalling);
  if (!UpdateSwitch::Run(dir_, plan_, &disk_)) {
    // A full disk is reported as kWriteFailed. Any other failure of the switch becomes
    // kSwitchFailed, with the path and errno that disk_ recorded.
    if (disk_.error() == ENOSPC) return DiskFailure();
    return Fail(UpdateError::kSwitchFailed, disk_.failed_path().string(), disk_.error());
  }
  Report(UpdateStage::kDone);
  return {UpdateError::kNone, version_, {}, 0};
}

// The version the host offers.
std::optional<UpdateOutcome> UpdateRun::Prepare() {
  std::string body;
  // A refused transfer is a cancel, not a download failure. The version must pass IsVersionName
  // before it goes into any URL.
  const HttpGetResult result = Get("/update/version.txt", kMaxVersionFileBytes, &body);
  if (result.refused) return Fail(UpdateError::kCancelled);
  if (!result.ok || result.status != kHttpOk) {
    return Fail(UpdateError::kDownloadFailed, Url("/update/version.txt"));
  }
  UpdateInfo info;
  if (!ParseUpdateInfo(body, &info)) return Fail(UpdateError::kNoVersion);
  version_ = Utf16ToUtf8(info.version);
  if (!ReleaseFormat::IsVersionName(version_)) return Fail(UpdateError::kBadManifest, version_);
  return std::nullopt;
}

// The manifest, checked against the built-in key before anything in it is believed.
std::optional<UpdateOutcome> UpdateRun::FetchRelease() {
  HttpGetResult result =
      Get("/update/" + version_ + "/manifest", ReleaseFormat::kMaxManifestBytes, &manifest_text_);
  if (result.refused) return Fail(UpdateError::kCancelled);
  if (result.too_large) return Fail(UpdateError::kBadManifest, "manifest over 1 MiB");
  if (!result.ok || result.status != kHttpOk) {
    return Fail(UpdateError::kDownloadFailed, ReleaseUrl("manifest"));
  }
  std::string signature;
  result = Get("/update/" + version_ + "/manifest.sig", kMaxSignatureFileBytes, &signature);
  if (result.refused) return Fail(UpdateError::kCancelled);
  // A host that answers with a non-200 status makes the release unsigned; a transfer that failed
  // outright is a download failure.
  if (result.ok && result.status != kHttpOk)
    return Fail(UpdateError::kUnsigned, ReleaseUrl("manifest.sig"));
  if (!result.ok) return Fail(UpdateError::kDownloadFailed, ReleaseUrl("manifest.sig"));
  if (signature.size() != kReleaseSignatureBytes) {
    return Fail(UpdateError::kUnsigned, ReleaseUrl("manifest.sig"));
  }
  // The signature covers the exact bytes received, so it is checked before parsing. The same text
  // is staged later as the installed manifest.
  if (!VerifyReleaseSignature(options_.key, manifest_text_, signature)) {
    return Fail(UpdateError::kBadSignature, ReleaseUrl("manifest.sig"));
  }
  ReleasePathProblem problem;
  std::string detail;
  if (!ReleaseFormat::Parse(manifest_text_, &manifest_, &problem, &detail)) {
    return Fail(problem == ReleasePathProblem::kMalformed ? UpdateError::kBadManifest
                                                          : UpdateError::kPathOutside,
                detail);
  }
  // A validly signed manifest for another version is refused, so the files fetched below belong to
  // the version file's version.
  if (manifest_.version != version_) {
    return Fail(UpdateError::kBadManifest, "version " + manifest_.version);
  }
  if (ReleaseFormat::Find(manifest_, ReleaseFormat::kProgram) == nullptr) {
    return Fail(UpdateError::kBadManifest, ReleaseFormat::kProgram);
  }
  return std::nullopt;
}

// Every file lands inside the program directory, also where a folder of it is a symbolic link,
// never on a folder, and in a folder this user may write.
std::optional<UpdateOutcome> UpdateRun::CheckTargets() {
  std::error_code error;
  // root is resolved fully, the target's folder as far as it exists. Example: if D/lib links to a
  // folder outside D, the folder of lib/a resolves there and lexically_relative starts with "..",
  // so the file is refused. An empty result, meaning no common root, is refused too.
  const fs::path root = fs::canonical(dir_, error);
  if (error) return Fail(UpdateError::kNotWritable, dir_.string());
  for (const ReleaseFile& file : manifest_.files) {
    const fs::path target = dir_ / TargetOf(file);
    const fs::path folder = fs::weakly_canonical(target.parent_path(), error);
    const fs::path inside = folder.lexically_relative(root);
    if (error || inside.empty() || *inside.begin() == "..") {
      return Fail(UpdateError::kPathOutside, file.path);
    }
    if (fs::is_directory(fs::symlink_status(target, error))) {
      return Fail(UpdateError::kBadManifest, file.path);
    }
    // Walks up to the nearest existing ancestor, where missing folders would be made. A file in
    // the way fails is_directory.
    fs::path existing = target.parent_path();
    while (!Exists(existing)) existing = existing.parent_path();
    if (!fs::is_directory(existing, error)) return Fail(UpdateError::kBadManifest, file.path);
    if (!Writable(existing)) return Fail(UpdateError::kNotWritable, existing.string());
  }
  return std::nullopt;
}

// What changes: the release's files that differ from the installed ones, and the files of the
// release installed last that this one no longer has.
void UpdateRun::PlanChanges() {
  // Installed files are compared at their manifest path, not at TargetOf, so an unchanged updater
  // is not downloaded again. The updater still counts in total_bytes_.
  plan_.version = version_;
  std::set<std::string> folders;
  for (const ReleaseFile& file : manifest_.files) {
    const std::string target = TargetOf(file);
    if (IsSame(dir_ / file.path, file)) continue;
    downloads_.push_back({&file, target});
    total_bytes_ += file.size;
    if (file.path == ReleaseFormat::kUpdater) continue;  // staged as a whole folder below
    plan_.entries.push_back({Exists(dir_ / target) ? Kind::kReplace : Kind::kAdd, target});
    // Example: target res/img/a.png with neither res nor res/img present adds both. The sorted set
    // lists res first, as Run and RemoveMadeFolders need.
    for (fs::path folder = fs::path(target).parent_path(); !folder.empty();
         folder = folder.parent_path()) {
      if (!Exists(dir_ / folder)) folders.insert(folder.string());
    }
  }
  plan_.folders.assign(folders.begin(), folders.end());  // a parent sorts before its children
  std::string installed_text;
  ReleaseManifest installed;
  ReleasePathProblem problem;
  std::string detail;
  if (ReadFileBytes(UpdateSwitch::InstalledManifest(dir_), &installed_text) &&
      ReleaseFormat::Parse(installed_text, &installed, &problem, &detail)) {
    for (const ReleaseFile& file : installed.files) {
      // A file is removed only when the new release drops it, it is not the updater, and it is
      // still a regular file in D. Without a readable installed manifest, nothing is removed.
      if (ReleaseFormat::Find(manifest_, file.path) != nullptr ||
          file.path == ReleaseFormat::kUpdater || !fs::is_regular_file(dir_ / file.path)) {
        continue;
      }
      plan_.entries.push_back({Kind::kRemove, file.path});
    }
  }
}

std::optional<UpdateOutcome> UpdateRun::DownloadAll() {
  const fs::path staging = UpdateSwitch::NewFolder(dir_);
  // Leftovers go before staging begins: new/, old/ and the updater folder in D, which OrderEntries
  // adds back as an add entry.
  if (!disk_.Remove(staging) || !disk_.Remove(UpdateSwitch::OldFolder(dir_)) ||
      !disk_.Remove(dir_ / ReleaseFormat::kSelfUpdateFolder) || !disk_.MakeFolders(staging)) {
    return DiskFailure();
  }
  Report(UpdateStage::kDownloading);
  for (const Download& download : downloads_) {
    if (auto failed = DownloadOne(download)) return failed;
  }
  return std::nullopt;
}

// Writes the file into the staging folder as it arrives, counting and hashing it; a body that
// grows past its size, ends short or hashes differently is refused.
std::optional<UpdateOutcome> UpdateRun::DownloadOne(const Download& download) {
  const ReleaseFile& file = *download.file;
  const fs::path staged = UpdateSwitch::NewFolder(dir_) / download.target;
  if (!disk_.MakeFolders(staged.parent_path())) return DiskFailure();
  UpdateDisk::NewFile out(&disk_, staged);
  Sha256 hasher;
  std::uint64_t received = 0;
  bool write_failed = false;
  // An empty file needs no download (and a size limit of 0 would be none).
  if (file.size == 0) {
    if (hasher.HexDigest() != file.sha256) return Fail(UpdateError::kHashMismatch, file.path);
    return out.Finish(file.executable) ? std::nullopt : std::optional(DiskFailure());
  }
  // Files are fetched by their SHA-256 name. The body limit equals the manifest size, so a longer
  // body ends as too_large and counts as a hash mismatch.
  HttpGetRequest request = Request(ReleaseUrl("files/" + file.sha256),
                                   static_cast<std::size_t>(file.size), options_.file_limit);
  request.on_body = [&](std::string_view piece) {
    if (!out.Append(piece)) {
      write_failed = true;
      return false;
    }
    hasher.Add(piece);
    received += piece.size();
    done_bytes_ += piece.size();
    Report(UpdateStage::kDownloading);
    return true;
  };
  std::string unused;
  const HttpGetResult result = HttpGet::Fetch(request, &unused);
  // A write failure or a cancel also ends the transfer with an error, so both are tested before
  // the transfer's own result.
  if (write_failed) return DiskFailure();
  if (options_.cancel != nullptr && options_.cancel->load()) return Fail(UpdateError::kCancelled);
  if (result.headers_arrived && result.status != kHttpOk) {
    return Fail(UpdateError::kDownloadFailed, request.url);
  }
  if (result.too_large) return Fail(UpdateError::kHashMismatch, file.path);
  // A body is truncated whether curl reports a partial file or the transfer ends cleanly with
  // fewer bytes than the manifest gives.
  if (result.error == CURLE_PARTIAL_FILE || (result.ok && received < file.size)) {
    return Fail(UpdateError::kTruncated, file.path);
  }
  if (!result.ok) return Fail(UpdateError::kDownloadFailed, request.url);
  if (hasher.HexDigest() != file.sha256) return Fail(UpdateError::kHashMismatch, file.path);
  if (!out.Finish(file.executable)) return DiskFailure();
  return std::nullopt;
}

// The manifest goes in with the release: the next update learns from it which files to remove.
std::optional<UpdateOutcome> UpdateRun::StageInstalledManifest() {
  const std::string entry = UpdateSwitch::InstalledManifestEntry();
  const fs::path staged = UpdateSwitch::NewFolder(dir_) / entry;
  if (!disk_.MakeFolders(staged.parent_path()) || !disk_.WriteFile(staged, manifest_text_, false)) {
    return DiskFailure();
  }
  plan_.entries.push_back({Exists(dir_ / entry) ? Kind::kReplace : Kind::kAdd, entry});
  return std::nullopt;
}

// Removals and program files first (the program itself last: the commit), then the installed
// manifest and the updater's staged copy, which only a completed update brings.
void UpdateRun::OrderEntries() {
  std::set<std::string> executables;
  for (const ReleaseFile& file : manifest_.files) {
    if (file.executable) executables.insert(file.path);
  }
  const std::string installed = UpdateSwitch::InstalledManifestEntry();
  // The installed-manifest entry moves behind all others, which keep their order; only the part
  // before it is sorted.
  auto program_end =
      std::stable_partition(plan_.entries.begin(), plan_.entries.end(),
                            [&](const SwitchEntry& e) { return e.path != installed; });
  std::stable_sort(plan_.entries.begin(), program_end,
                   [&](const SwitchEntry& a, const SwitchEntry& b) {
                     return SwitchOrder(a, executables) < SwitchOrder(b, executables);
                   });
  const std::size_t program_entries = program_end - plan_.entries.begin();
  // Example: [add res/a, replace program, remove old.txt, add installed] becomes [remove old.txt,
  // add res/a, replace program, add installed], with commit 2. If only the installed manifest
  // changed, commit is 0, so Run's commit < size check holds.
  plan_.commit = program_entries > 0 ? program_entries - 1 : program_entries;
  if (Exists(UpdateSwitch::NewFolder(dir_) / ReleaseFormat::kSelfUpdateFolder)) {
    plan_.entries.push_back({Kind::kAdd, ReleaseFormat::kSelfUpdateFolder});
  }
}

}  // namespace

bool CanUpdateProgramDir(const std::filesystem::path& dir) {
  // A res/ folder that does not exist needs no write access.
  return Writable(dir) && (!Exists(dir / "res") || Writable(dir / "res"));
}

UpdateOutcome RunUpdate(const UpdaterOptions& options,
                        const std::function<void(const UpdateProgress&)>& progress) {
  return UpdateRun(options, progress).Go();
}

}  // namespace tessaro
