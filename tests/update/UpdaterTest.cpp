/*
 * Drives the core updater from a fixture-installed 1.0.0 to the published 1.0.1 and checks the
 * outcome, the files, the host's requests and the progress reports. A table of spoiled releases
 * and misbehaving hosts must each end with a given UpdateError, leaving the directory unchanged
 * and 1.0.0 startable. Further tests cover cancelling, the directory lock, an unwritable folder,
 * an unreadable journal, and journal text that is read back. Each test builds its own temporary
 * directory and fixture, with the user's files placed beside the program.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "base/TextFile.h"
#include "platform/FileLock.h"
#include "support/TempProgramDir.h"
#include "update/Sha256.h"
#include "update/StagedUpdate.h"
#include "update/Unwritable.h"
#include "update/UpdateFixture.h"
#include "update/UpdateSwitch.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using test::UpdateFixture;

// The success flag of ReadFileBytes is not checked.
std::string Read(const fs::path& path) {
  std::string bytes;
  ReadFileBytes(path, &bytes);
  return bytes;
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  WriteFileBytes(path, bytes);
}

std::string HashOf(const fs::path& path) {
  std::string hex;
  Sha256::OfFile(path, &hex);
  return hex;
}

// Dereferences Find's result, so path must be a file of the 1.0.1 manifest.
const ReleaseFile& NewFile(const UpdateFixture& fixture, const char* path) {
  return *ReleaseFormat::Find(fixture.new_manifest(), path);
}

// The program directory with version 1.0.0 and the user's files beside it: the database with a
// write-ahead log, the log and its backup, the synchronisation lock.
class UpdaterTest : public testing::Test {
 public:
  std::string ManifestText() const { return Read(fixture_.release_dir() / "manifest"); }
  void Republish(const std::string& text) {
    fixture_.PublishManifest(text, &UpdateFixture::TestSigner());
  }

 protected:
  UpdaterTest() : UpdaterTest(UpdateFixture::Setup{}) {}
  explicit UpdaterTest(UpdateFixture::Setup setup) : fixture_(dir_.path(), setup) {
    // Files the updater must not touch; sqlite.dll is not written here, yet UserFiles hashes it
    // along with these.
    for (const char* name :
         {"sqlite.dll-wal", "sqlite.dll-shm", "Test.log", "Test.log.1", "sync.lock"}) {
      Write(dir_.path() / name, std::string("the user's ") + name);
    }
  }

  UpdateOutcome Update(UpdaterOptions options) {
    // Records every progress step for the checks on order and byte counts.
    return RunUpdate(options, [this](const UpdateProgress& step) { progress_.push_back(step); });
  }
  UpdateOutcome Update() { return Update(fixture_.Options()); }

  std::vector<std::string> UserFiles() const {
    std::vector<std::string> hashes;
    for (const char* name : {"sqlite.dll", "sqlite.dll-wal", "sqlite.dll-shm", "Test.log",
                             "Test.log.1", "sync.lock"}) {
      hashes.push_back(name + std::string(" ") + HashOf(dir_.path() / name));
    }
    return hashes;
  }

  // dir_ is declared before fixture_, so it is built first and fixture_ can use its path; it is
  // destroyed last.
  test::TempProgramDir dir_{test::TempProgramDir::Contents::kInstalledResources};
  UpdateFixture fixture_;
  std::vector<UpdateProgress> progress_;
};

TEST_F(UpdaterTest, InstallsTheNewVersionAndLeavesTheUsersFilesAlone) {
  const std::vector<std::string> user_files = UserFiles();
  const UpdateOutcome outcome = Update();
  ASSERT_TRUE(outcome.ok()) << static_cast<int>(outcome.error) << " " << outcome.detail;
  EXPECT_EQ(outcome.version, "1.0.1");
  EXPECT_EQ(fixture_.WholeVersion(), "1.0.1");
  EXPECT_EQ(fixture_.StartedVersion(), "1.0.1");
  EXPECT_EQ(UserFiles(), user_files);
  EXPECT_FALSE(fs::exists(dir_.path() / "res/legacy.str"));
  EXPECT_TRUE(fs::exists(dir_.path() / "docs/readme.txt"));
  EXPECT_FALSE(fs::exists(UpdateSwitch::NewFolder(dir_.path())));
  EXPECT_FALSE(fs::exists(UpdateSwitch::OldFolder(dir_.path())));
  // Unchanged updater: nothing waits for the next start.
  EXPECT_FALSE(fs::exists(StagedUpdate::Folder(dir_.path())));
}

TEST_F(UpdaterTest, OnlyTheFilesThatChangedAreDownloadedAndTheProgressCountsThem) {
  ASSERT_TRUE(Update().ok());
  std::vector<std::string> downloaded;
  // Only file downloads count; manifest, signature and version file requests are left out.
  for (const std::string& target : fixture_.host().Requests()) {
    if (target.find("/files/") != std::string::npos) downloaded.push_back(target);
  }
  std::uint64_t changed_bytes = 0;
  std::vector<std::string> expected;
  // These four are the files whose content differs between the stages, so only they should be
  // fetched, each once, by hash.
  for (const char* path : {"docs/readme.txt", "res/added.str", "res/version.str", "tessaro"}) {
    changed_bytes += NewFile(fixture_, path).size;
    expected.push_back("/update/1.0.1/files/" + NewFile(fixture_, path).sha256);
  }
  std::sort(downloaded.begin(), downloaded.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(downloaded, expected);
  ASSERT_FALSE(progress_.empty());
  EXPECT_EQ(progress_.front().stage, UpdateStage::kChecking);
  EXPECT_EQ(progress_.back().stage, UpdateStage::kDone);
  EXPECT_EQ(progress_.back().done_bytes, changed_bytes);
  EXPECT_EQ(progress_.back().total_bytes, changed_bytes);
  // Progress never goes back: stages come in order and, within a stage, done_bytes does not
  // decrease.
  EXPECT_TRUE(std::is_sorted(progress_.begin(), progress_.end(), [](const auto& a, const auto& b) {
    return a.stage < b.stage || (a.stage == b.stage && a.done_bytes < b.done_bytes);
  }));
}

class NewUpdaterTest : public UpdaterTest {
 protected:
  NewUpdaterTest() : UpdaterTest(UpdateFixture::Setup{.new_updater = true}) {}
};

// A program may not replace itself everywhere; the updater's new copy waits for the program.
TEST_F(NewUpdaterTest, TheNewUpdaterWaitsInItsStagingFolderUntilTheProgramStarts) {
  const std::string running_updater = HashOf(dir_.path() / "tessaro-update");
  ASSERT_TRUE(Update().ok());
  const std::string new_updater = NewFile(fixture_, "tessaro-update").sha256;
  EXPECT_EQ(HashOf(dir_.path() / "SelfUpdate_Template/tessaro-update"), new_updater);
  EXPECT_EQ(HashOf(dir_.path() / "tessaro-update"), running_updater);
  // Applying the staged update moves the staged copy over the updater, keeps it executable and
  // removes the staging folder.
  ASSERT_TRUE(StagedUpdate::ApplyStagedUpdate(dir_.path()));
  EXPECT_EQ(HashOf(dir_.path() / "tessaro-update"), new_updater);
  EXPECT_TRUE((fs::status(dir_.path() / "tessaro-update").permissions() & fs::perms::owner_exec) !=
              fs::perms::none);
  EXPECT_FALSE(fs::exists(StagedUpdate::Folder(dir_.path())));
}

// Each way a release can be wrong, found before anything of the program directory changes.
struct Refusal {
  const char* name;
  std::function<void(UpdaterTest*, UpdateFixture&)> spoil;
  UpdateError error;
};

void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

class RefusalTest : public UpdaterTest, public testing::WithParamInterface<Refusal> {};

std::string AddLine(const std::string& manifest, const std::string& line) {
  return manifest + line + "\n";
}

void ReplaceServedFile(UpdateFixture& fixture, const char* path,
                       const std::function<void(std::string*)>& change) {
  // The host serves each file under files/ by its SHA-256.
  const fs::path served = fixture.release_dir() / "files" / NewFile(fixture, path).sha256;
  std::string bytes = Read(served);
  change(&bytes);
  fs::remove(served);  // it may be a second name of the built program
  Write(served, bytes);
}

using Fault = registrar::RegistrarServer::Fault;

// The host misbehaves on the requests whose target ends with `target`.
void FaultOn(UpdateFixture& fixture, const std::string& target, Fault fault) {
  // The plan covers every later request until replaced; targets that do not match get kNone.
  fixture.host().SetFaultPlan([target, fault](const std::string& request) {
    return request.ends_with(target) ? fault : Fault::kNone;
  });
}

TEST_P(RefusalTest, LeavesTheOldVersionWholeAndStartable) {
  // A folder outside the program directory, named by process ID; the path cases aim there, and it
  // must still be empty afterwards.
  const fs::path outside =
      fs::temp_directory_path() / ("tessaro-outside-" + std::to_string(getpid()));
  fs::create_directories(outside);
  // Spoiling comes before the snapshot, so its own changes, such as the docs link, are part of
  // "before".
  GetParam().spoil(this, fixture_);
  const std::vector<std::string> before = fixture_.Snapshot();
  const UpdateOutcome outcome = Update();
  EXPECT_EQ(static_cast<int>(outcome.error), static_cast<int>(GetParam().error)) << outcome.detail;
  // Every refusal except kNoVersion must name something in detail.
  EXPECT_FALSE(outcome.detail.empty() && GetParam().error != UpdateError::kNoVersion);
  EXPECT_EQ(fixture_.Snapshot(), before);
  EXPECT_EQ(fixture_.WholeVersion(), "1.0.0");
  EXPECT_EQ(fixture_.StartedVersion(), "1.0.0");
  EXPECT_TRUE(fs::is_empty(outside));
  fs::remove_all(outside);
}

INSTANTIATE_TEST_SUITE_P(
    Releases, RefusalTest,
    testing::Values(
        Refusal{
            "Unsigned",
            [](UpdaterTest*, UpdateFixture& f) { fs::remove(f.release_dir() / "manifest.sig"); },
            UpdateError::kUnsigned},
        Refusal{"SignedWithAnotherKey",
                [](UpdaterTest*, UpdateFixture& f) {
                  std::string error;
                  // A fresh key pair in the update folder; its signer signs the real manifest
                  // text, which the tests' key cannot verify.
                  const auto other = ReleaseSigner::Generate(f.update_dir() / "other.pem", &error);
                  f.PublishManifest(Read(f.release_dir() / "manifest"), other.get());
                },
                UpdateError::kBadSignature},
        Refusal{"ChangedAfterSigning",
                [](UpdaterTest*, UpdateFixture& f) {
                  // The valid signature is saved and written back after a line is added, so it no
                  // longer matches the text.
                  const std::string signature = Read(f.release_dir() / "manifest.sig");
                  f.PublishManifest(
                      AddLine(Read(f.release_dir() / "manifest"),
                              "file " + NewFile(f, "tessaro").sha256 + " 100 755 tessaro-extra"),
                      nullptr);
                  Write(f.release_dir() / "manifest.sig", signature);
                },
                UpdateError::kBadSignature},
        Refusal{"FileNotWhatTheManifestSays",
                [](UpdaterTest*, UpdateFixture& f) {
                  // Flipping one bit at byte 1000 keeps the size the same but changes the hash.
                  ReplaceServedFile(f, "tessaro", [](std::string* bytes) { (*bytes)[1000] ^= 1; });
                },
                UpdateError::kHashMismatch},
        Refusal{"FileLargerThanTheManifestSays",
                [](UpdaterTest*, UpdateFixture& f) {
                  ReplaceServedFile(f, "res/version.str",
                                    [](std::string* bytes) { *bytes += "x"; });
                },
                UpdateError::kHashMismatch},
        Refusal{"FileShorterOnTheHost",
                [](UpdaterTest*, UpdateFixture& f) {
                  ReplaceServedFile(f, "tessaro", [](std::string* bytes) { bytes->resize(4096); });
                },
                UpdateError::kTruncated},
        Refusal{"DownloadBrokenOffPartWay",
                [](UpdaterTest*, UpdateFixture& f) {
                  FaultOn(f, "/files/" + NewFile(f, "tessaro").sha256, Fault::kCutHalfway);
                },
                UpdateError::kTruncated},
        Refusal{"PathOutsideTheProgramDirectory",
                [](UpdaterTest* test, UpdateFixture& f) {
                  // A manifest line is "file HASH SIZE MODE PATH"; this path climbs out of the
                  // directory through "..".
                  test->Republish(AddLine(test->ManifestText(),
                                          "file " + NewFile(f, "res/added.str").sha256 + " " +
                                              std::to_string(NewFile(f, "res/added.str").size) +
                                              " 644 ../tessaro-outside-" +
                                              std::to_string(getpid()) + "/x"));
                },
                UpdateError::kPathOutside},
        Refusal{"AbsolutePath",
                [](UpdaterTest* test, UpdateFixture& f) {
                  test->Republish(
                      AddLine(test->ManifestText(), "file " + NewFile(f, "res/added.str").sha256 +
                                                        " 16 644 /tmp/tessaro-absolute"));
                },
                UpdateError::kPathOutside},
        Refusal{"TheDatabase",
                [](UpdaterTest* test, UpdateFixture& f) {
                  // sqlite.dll is the user's database, and a release naming it is refused as a
                  // path outside.
                  test->Republish(
                      AddLine(test->ManifestText(),
                              "file " + NewFile(f, "res/added.str").sha256 + " 16 644 sqlite.dll"));
                },
                UpdateError::kPathOutside},
        Refusal{"AFolderLinkedOutside",
                [](UpdaterTest*, UpdateFixture& f) {
                  fs::create_directory_symlink(
                      fs::temp_directory_path() / ("tessaro-outside-" + std::to_string(getpid())),
                      f.program_dir() / "docs");
                },
                UpdateError::kPathOutside},
        Refusal{"ManifestOfAnotherVersion",
                [](UpdaterTest* test, UpdateFixture&) {
                  std::string text = test->ManifestText();
                  // 13 is the length of "version 1.0.1".
                  text.replace(text.find("version 1.0.1"), 13, "version 1.0.2");
                  test->Republish(text);
                },
                UpdateError::kBadManifest},
        Refusal{"NoProgramInTheRelease",
                [](UpdaterTest* test, UpdateFixture& f) {
                  std::string text = test->ManifestText();
                  const std::size_t line = text.find("file " + NewFile(f, "tessaro").sha256);
                  // Erases the tessaro line from its start through its newline.
                  text.erase(line, text.find('\n', line) + 1 - line);
                  test->Republish(text);
                },
                UpdateError::kBadManifest},
        Refusal{
            "NoVersionOffered",
            [](UpdaterTest*, UpdateFixture& f) { Write(f.update_dir() / "version.txt", "\r\n"); },
            UpdateError::kNoVersion},
        Refusal{
            "EndlessManifest",
            [](UpdaterTest*, UpdateFixture& f) { FaultOn(f, "/manifest", Fault::kEndlessBody); },
            UpdateError::kBadManifest},
        Refusal{
            "EndlessVersionFile",
            [](UpdaterTest*, UpdateFixture& f) { FaultOn(f, "/version.txt", Fault::kEndlessBody); },
            UpdateError::kDownloadFailed},
        Refusal{"EndlessFile",
                [](UpdaterTest*, UpdateFixture& f) {
                  FaultOn(f, "/files/" + NewFile(f, "tessaro").sha256, Fault::kEndlessBody);
                },
                UpdateError::kHashMismatch},
        // Each byte comes before the stall limit, but the whole never within its limit.
        Refusal{
            "TricklingSignature",
            [](UpdaterTest*, UpdateFixture& f) { FaultOn(f, "/manifest.sig", Fault::kTrickle); },
            UpdateError::kDownloadFailed},
        // An empty file is not fetched: a size of 0 must not become a download without bound.
        Refusal{"EmptyInTheManifestButNotOnTheHost",
                [](UpdaterTest* test, UpdateFixture& f) {
                  test->Republish(AddLine(
                      test->ManifestText(),
                      "file " + NewFile(f, "res/added.str").sha256 + " 0 644 res/empty.str"));
                },
                UpdateError::kHashMismatch},
        Refusal{"HostGone", [](UpdaterTest*, UpdateFixture& f) { f.host().Stop(); },
                UpdateError::kDownloadFailed}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST_F(UpdaterTest, ACancelledDownloadChangesNothing) {
  const std::vector<std::string> before = fixture_.Snapshot();
  std::atomic<bool> cancel{false};
  UpdaterOptions options = fixture_.Options();
  options.cancel = &cancel;
  // Cancels from the progress callback once more than 1000000 bytes are downloaded.
  const UpdateOutcome outcome = RunUpdate(options, [&](const UpdateProgress& step) {
    if (step.stage == UpdateStage::kDownloading && step.done_bytes > 1000000) cancel = true;
  });
  EXPECT_EQ(outcome.error, UpdateError::kCancelled);
  EXPECT_EQ(fixture_.Snapshot(), before);
  EXPECT_EQ(fixture_.StartedVersion(), "1.0.0");
}

TEST_F(UpdaterTest, AnUpdaterAtWorkInTheDirectoryKeepsASecondOneOut) {
  const std::vector<std::string> before = fixture_.Snapshot();
  // Holding the lock here makes both an update and a start-up recovery report that the directory
  // is busy.
  FileLock working(UpdateSwitch::LockFile(dir_.path()));
  ASSERT_TRUE(working.held());
  EXPECT_EQ(Update().error, UpdateError::kBusy);
  EXPECT_EQ(UpdateSwitch::RecoverAtStart(dir_.path()), UpdateSwitch::Recovery::kBusy);
  EXPECT_EQ(fixture_.Snapshot(), before);
}

// An installed copy (under /opt) cannot change itself: the updater says so before it fetches.
TEST_F(UpdaterTest, AFolderThatCannotBeWrittenIsRefusedBeforeAnyDownload) {
  const std::vector<std::string> before = fixture_.Snapshot();
  test::Unwritable res(dir_.path() / "res");
  // The test is skipped where the folder cannot be made unwritable.
  if (!res.applied()) GTEST_SKIP() << "cannot make a folder unwritable here";
  EXPECT_FALSE(CanUpdateProgramDir(dir_.path()));
  const UpdateOutcome outcome = Update();
  EXPECT_EQ(outcome.error, UpdateError::kNotWritable);
  // The detail names the folder that cannot be written.
  EXPECT_EQ(outcome.detail, (dir_.path() / "res").string());
  for (const std::string& target : fixture_.host().Requests()) {
    EXPECT_EQ(target.find("/files/"), std::string::npos) << target;
  }
  EXPECT_EQ(fixture_.Snapshot(), before);
}

TEST_F(UpdaterTest, ARecoveryWithAJournalItCannotReadChangesNothing) {
  // A journal with only its header and version; recovery cannot read it, changes nothing, and a
  // later update refuses with kSwitchFailed.
  Write(UpdateSwitch::JournalFile(dir_.path()), "tessaro-update-journal 1\nversion 1.0.1\n");
  const std::vector<std::string> before = fixture_.Snapshot();
  EXPECT_EQ(UpdateSwitch::RecoverAtStart(dir_.path()), UpdateSwitch::Recovery::kFailed);
  EXPECT_EQ(fixture_.Snapshot(), before);
  EXPECT_EQ(Update().error, UpdateError::kSwitchFailed);
}

TEST(UpdateJournalTest, IsReadBackAsWrittenAndATornOneIsNone) {
  // Version, the folders to create, four entries and the commit index 2.
  const SwitchPlan plan{"1.0.1",
                        {"docs"},
                        {{SwitchEntry::Kind::kRemove, "res/legacy.str"},
                         {SwitchEntry::Kind::kAdd, "docs/readme.txt"},
                         {SwitchEntry::Kind::kReplace, "tessaro"},
                         {SwitchEntry::Kind::kAdd, "SelfUpdate_Template"}},
                        2};
  const std::string text = UpdateSwitch::WriteJournal(plan);
  SwitchPlan read;
  ASSERT_TRUE(UpdateSwitch::ParseJournal(text, &read));
  EXPECT_EQ(read.version, "1.0.1");
  EXPECT_EQ(read.folders, plan.folders);
  ASSERT_EQ(read.entries.size(), 4u);
  EXPECT_EQ(read.entries[0].kind, SwitchEntry::Kind::kRemove);
  EXPECT_EQ(read.entries[2].path, "tessaro");
  EXPECT_EQ(read.commit, 2u);
  // The text with its last byte cut is refused.
  EXPECT_FALSE(UpdateSwitch::ParseJournal(text.substr(0, text.size() - 1), &read));
  // A hand-written journal with a commit line and a single add entry is refused as well.
  EXPECT_FALSE(UpdateSwitch::ParseJournal(
      "tessaro-update-journal 1\nversion 1.0.1\ncommit 4\nadd tessaro\n", &read));
}

}  // namespace
}  // namespace tessaro
