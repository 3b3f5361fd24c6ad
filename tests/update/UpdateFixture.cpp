/*
 * Builds two staged copies of the program in a temporary root, collects the old stage into a
 * manifest only, publishes the new one as a signed release in an update folder, installs the old
 * stage into the test's program directory and serves the folder from a loopback host. The
 * constructor's order matters: the stages come before their manifests, the installed text is
 * needed before InstallOldVersion, and the host gets the folder only after it is filled. Tests
 * then check the directory against either manifest (WholeVersion), ask the installed program
 * itself (StartedVersion) or compare stat listings (Snapshot). ProcessesOf finds running
 * executables through /proc.
 */
#include "update/UpdateFixture.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "ReleaseMaker.h"
#include "base/TextFile.h"
#include "support/CliProcess.h"
#include "support/TempProgramDir.h"
#include "update/Sha256.h"
#include "update/UpdateSwitch.h"

namespace tessaro::test {
namespace {

namespace fs = std::filesystem;

// Message stored with each release made here; it holds non-ASCII characters.
constexpr char kReleaseMessage[] = "Tessaro1.0.1已发布";

// A second name for a large file that no test changes in place, else a copy.
void LinkOrCopy(const fs::path& from, const fs::path& to) {
  // create_hard_link needs the parent folder to exist; the error_code form keeps a failed link
  // (for instance across file systems) from throwing, and the copy then overwrites whatever is at
  // the target.
  fs::create_directories(to.parent_path());
  std::error_code error;
  fs::create_hard_link(from, to, error);
  if (error) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// A changed copy of a program that still runs: bytes after the end of an executable are ignored.
void CopyChanged(const fs::path& from, const fs::path& to, const std::string& mark) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  // The newline, mark and newline change the file's hash; the temporary stream flushes and closes
  // at the end of the statement.
  std::ofstream(to, std::ios::binary | std::ios::app) << "\n" << mark << "\n";
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  // Parent folders come first so nested paths such as docs/readme.txt can be written; trunc drops
  // any earlier content.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadText(const fs::path& path) {
  std::string bytes;
  // The success flag is not checked; the caller sees only the bytes.
  ReadFileBytes(path, &bytes);
  return bytes;
}

// Whether the file holds the release file: a second name of the stage's file does, without
// reading 30 MB programs again.
bool Matches(const fs::path& path, const fs::path& staged, const ReleaseFile& file) {
  std::error_code error;
  // equivalent compares the file identity, so a second name made by LinkOrCopy matches without
  // hashing; on an error, such as a missing path, it returns false and the hash decides.
  if (fs::equivalent(path, staged, error)) return true;
  std::string hex;
  // Otherwise the file's SHA-256 in hex must equal the manifest's entry.
  return Sha256::OfFile(path, &hex) && hex == file.sha256;
}

// The release of a stage: published on the host, or only its manifest (what was installed).
ReleaseManifest Make(const fs::path& stage, const fs::path& updates, bool publish) {
  // The stage is the release's source and the update folder its destination.
  release::ReleaseOptions options;
  options.from = stage;
  options.update_dir = updates;
  options.message = kReleaseMessage;
  ReleaseManifest manifest;
  std::string error;
  // Only the new stage is signed with the test key and written under the update folder; the old
  // one only yields a manifest for the installed copy.
  const bool made =
      publish ? release::MakeRelease(options, UpdateFixture::TestSigner(), &manifest, &error)
              : release::CollectRelease(options, &manifest, &error);
  // Any failure aborts the fixture's constructor with the release tool's error text.
  if (!made) throw std::runtime_error("cannot make a release: " + error);
  return manifest;
}

}  // namespace

UpdateFixture::UpdateFixture(const fs::path& program_dir, Setup setup)
    : dir_(program_dir), setup_(setup) {
  // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a writable
  // std::string passed through data().
  std::string pattern = (fs::temp_directory_path() / "tessaro-releases-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  updates_ = root_ / "update";
  MakeStage(root_ / "old", false);
  MakeStage(root_ / "new", true);
  old_manifest_ = Make(root_ / "old", updates_, false);
  new_manifest_ = Make(root_ / "new", updates_, true);
  // The old text is this manifest serialised here; the new text is read back from the published
  // file, so WholeVersion compares against exactly the published bytes.
  old_text_ = ReleaseFormat::Write(old_manifest_);
  new_text_ = ReadText(updates_ / kNewVersion / "manifest");
  // InstallOldVersion writes old_text_, so it runs after that is set.
  InstallOldVersion();
  host_.ServeUpdates(updates_);
  if (!host_.Start()) throw std::runtime_error("cannot start the update host");
  // The last argument 1 overwrites any value an earlier fixture left in this process.
  setenv("TESSARO_UPDATE_BASE", host_.BaseUrl().c_str(), 1);
}

UpdateFixture::~UpdateFixture() {
  // The host stops before the root it serves from is removed; the error_code form keeps the
  // destructor from throwing.
  host_.Stop();
  std::error_code error;
  fs::remove_all(root_, error);
}

// Resources come from the test directory's res; skin, help.html and the programs come from the
// built bin folder.
void UpdateFixture::MakeStage(const fs::path& stage, bool newer) const {
  const fs::path bin = InstalledBinDir();
  fs::create_directories(stage);
  fs::copy(dir_ / "res", stage / "res", fs::copy_options::recursive);
  fs::copy(bin / "skin", stage / "skin", fs::copy_options::recursive);
  fs::copy_file(bin / "help.html", stage / "help.html");
  LinkOrCopy(bin / "tessaro-cli", stage / "tessaro-cli");
  // "1.0.0\r\n" or "1.0.1\r\n", so res/version.str differs between the two releases.
  Write(stage / "res/version.str", std::string(newer ? kNewVersion : kOldVersion) + "\r\n");
  if (!newer) {
    LinkOrCopy(bin / "tessaro", stage / "tessaro");
    LinkOrCopy(TESSARO_TEST_UPDATER, stage / "tessaro-update");
    Write(stage / "res/legacy.str", "// 1.0.0 only\n");
    return;
  }
  // In the new stage tessaro is always a changed copy; the updater changes only with
  // setup_.new_updater, otherwise it is a second name of the built file.
  CopyChanged(bin / "tessaro", stage / "tessaro", kNewVersion);
  if (setup_.new_updater) {
    CopyChanged(TESSARO_TEST_UPDATER, stage / "tessaro-update", kNewVersion);
  } else {
    LinkOrCopy(TESSARO_TEST_UPDATER, stage / "tessaro-update");
  }
  Write(stage / "res/added.str", "// new in 1.0.1\n");
  Write(stage / "docs/readme.txt", "Tessaro 1.0.1\n");
}

void UpdateFixture::InstallOldVersion() {
  for (const ReleaseFile& file : old_manifest_.files) {
    // create_hard_link fails on an existing target, so removing first lets the installed file
    // become a second name of the stage file, which Matches recognises without hashing.
    fs::remove(dir_ / file.path);
    LinkOrCopy(root_ / "old" / file.path, dir_ / file.path);
  }
  // The installed manifest is written after every file is in place.
  Write(UpdateSwitch::InstalledManifest(dir_), old_text_);
}

void UpdateFixture::ReinstallOldVersion() {
  // Files of both versions are removed, so whatever an update added, replaced or left halfway is
  // gone before 1.0.0 is linked again.
  for (const ReleaseManifest* version : {&old_manifest_, &new_manifest_}) {
    for (const ReleaseFile& file : version->files) fs::remove(dir_ / file.path);
  }
  // This form of fs::remove deletes only an empty folder and throws on a non-empty one; docs is
  // empty once docs/readme.txt is gone.
  fs::remove(dir_ / "docs");
  fs::remove_all(dir_ / ReleaseFormat::kSelfUpdateFolder);
  fs::remove_all(UpdateSwitch::WorkFolder(dir_));
  InstallOldVersion();
}

UpdaterOptions UpdateFixture::Options() const {
  UpdaterOptions options;
  options.program_dir = dir_;
  options.base_url = host_.BaseUrl();
  // Limits of 2 to 3 seconds keep tests against a stopped host short.
  options.key = TestKey();
  options.connect_limit = std::chrono::milliseconds(2000);
  options.stall_limit = std::chrono::milliseconds(2000);
  options.small_file_limit = std::chrono::milliseconds(3000);
  return options;
}

ReleasePublicKey UpdateFixture::TestKey() {
  ReleasePublicKey key{};
  if (!ParseReleasePublicKey(TESSARO_TEST_RELEASE_KEY, &key)) {
    throw std::runtime_error("the tests' public key is not 64 hex digits");
  }
  return key;
}

const ReleaseSigner& UpdateFixture::TestSigner() {
  // The signer is loaded once per process on first use and shared by every fixture; if loading
  // throws, the next call tries again.
  static const std::unique_ptr<ReleaseSigner> signer = [] {
    std::string error;
    auto loaded = ReleaseSigner::Load(TESSARO_TEST_RELEASE_KEY_FILE, &error);
    if (!loaded) throw std::runtime_error(error);
    return loaded;
  }();
  return *signer;
}

void UpdateFixture::PublishManifest(const std::string& text, const ReleaseSigner* signer) {
  // The old signature goes first so that a nullptr signer leaves the manifest unsigned; a new
  // signature covers exactly the text written.
  Write(release_dir() / "manifest", text);
  fs::remove(release_dir() / "manifest.sig");
  if (signer != nullptr) Write(release_dir() / "manifest.sig", signer->Sign(text));
}

std::string UpdateFixture::WholeVersion() const {
  std::string problems;
  // The old version is checked first and the first whole one is returned; after a finished update
  // the 1.0.0 pass finds tessaro and res/version.str changed and res/added.str left, while the
  // 1.0.1 pass finds nothing and returns "1.0.1".
  for (const bool newer : {false, true}) {
    const ReleaseManifest& version = newer ? new_manifest_ : old_manifest_;
    const fs::path stage = root_ / (newer ? "new" : "old");
    const ReleaseManifest& other = newer ? old_manifest_ : new_manifest_;
    std::string out_of_place;
    for (const ReleaseFile& file : version.files) {
      // The updater's new copy waits in SelfUpdate_Template until the program's next start.
      if (file.path == ReleaseFormat::kUpdater) continue;
      if (!Matches(dir_ / file.path, stage / file.path, file)) out_of_place += " " + file.path;
    }
    for (const ReleaseFile& file : other.files) {
      // A file only the other version has must be absent.
      if (ReleaseFormat::Find(version, file.path) == nullptr && fs::exists(dir_ / file.path)) {
        out_of_place += " " + file.path + "(left)";
      }
    }
    if (ReadText(UpdateSwitch::InstalledManifest(dir_)) != (newer ? new_text_ : old_text_)) {
      out_of_place += " .update/installed";
    }
    if (fs::exists(UpdateSwitch::JournalFile(dir_))) out_of_place += " .update/journal";
    if (out_of_place.empty()) return version.version;
    problems += " " + version.version + ":" + out_of_place;
  }
  // For example "neither version: 1.0.0: tessaro .update/installed 1.0.1: res/added.str".
  return "neither version:" + problems;
}

std::string UpdateFixture::StartedVersion() const {
  // Runs the program directory's own copy, not the build's.
  const CliResult result = RunProgram((dir_ / "tessaro-cli").string(), {"--version"});
  const std::string prefix = "Tessaro ";
  if (result.exit_code != 0 || !result.out.starts_with(prefix)) {
    return "exit " + std::to_string(result.exit_code) + ": " + result.err;
  }
  // For "Tessaro 1.0.1\n", the newline is at 13, so substr(8, 5) gives "1.0.1".
  return result.out.substr(prefix.size(), result.out.find('\n') - prefix.size());
}

std::vector<std::string> UpdateFixture::Snapshot() const {
  std::vector<std::string> files;
  // The iterator does not follow directory links by default, and lstat describes links themselves,
  // so a link is listed as a link.
  for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
    const std::string path = fs::relative(entry.path(), dir_).generic_string();
    struct stat status;
    // The updater's own working folder changes with every run (its lock, its staging folder).
    if (path == ".update" || path == ".update/lock" || lstat(entry.path().c_str(), &status) != 0) {
      continue;
    }
    // The same file, untouched: neither replaced (inode), nor rewritten (size, time), nor moved.
    files.push_back(path + " " + std::to_string(status.st_ino) + " " +
                    std::to_string(status.st_size) + " " + std::to_string(status.st_mtim.tv_sec) +
                    "." + std::to_string(status.st_mtim.tv_nsec) + " " +
                    std::to_string(status.st_mode));
  }
  // Sorting removes the iteration order, so two snapshots are equal exactly when their entries
  // are.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<pid_t> ProcessesOf(const fs::path& program) {
  std::vector<pid_t> found;
  std::error_code error;
  // weakly_canonical resolves links in the path so it can equal the absolute path that
  // /proc/PID/exe points at; a failure leaves an empty path.
  const fs::path wanted = fs::weakly_canonical(program, error);
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    // Only all-digit names under /proc are process IDs.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const fs::path exe = fs::read_symlink(entry.path() / "exe", error);
    // read_symlink clears error on success; it fails for processes that have ended or whose exe
    // cannot be read, and those are skipped.
    if (!error && exe == wanted) found.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return found;
}

}  // namespace tessaro::test
