#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RegistrarServer.h"
#include "update/ReleaseKey.h"
#include "update/ReleaseManifest.h"
#include "update/Updater.h"

namespace tessaro::test {

// Two versions of the program and the update host between them. The program directory (given:
// a test's temporary one with res/ and the delivered database) gets version 1.0.0 as an update
// would have installed it: the built programs, a file 1.0.1 drops (res/legacy.str) and the
// manifest of 1.0.0 in .update/installed. The update host, the reference registrar on loopback
// serving an update folder, offers 1.0.1, signed with the tests' key: res/version.str says 1.0.1,
// `tessaro` differs (so the switch ends with the program itself), res/added.str and
// docs/readme.txt are new, and, when asked, so is the updater. TESSARO_UPDATE_BASE points at the
// host, for this process and the programs it starts.
class UpdateFixture {
 public:
  struct Setup {
    bool new_updater = false;
  };

  static constexpr char kOldVersion[] = "1.0.0";
  static constexpr char kNewVersion[] = "1.0.1";

  UpdateFixture(const std::filesystem::path& program_dir, Setup setup);
  explicit UpdateFixture(const std::filesystem::path& program_dir)
      : UpdateFixture(program_dir, Setup{}) {}
  ~UpdateFixture();
  UpdateFixture(const UpdateFixture&) = delete;
  UpdateFixture& operator=(const UpdateFixture&) = delete;

  const std::filesystem::path& program_dir() const { return dir_; }
  // The folder the host serves under /update/, and the release folder of 1.0.1 in it.
  const std::filesystem::path& update_dir() const { return updates_; }
  std::filesystem::path release_dir() const { return updates_ / kNewVersion; }
  registrar::RegistrarServer& host() { return host_; }
  const ReleaseManifest& old_manifest() const { return old_manifest_; }
  const ReleaseManifest& new_manifest() const { return new_manifest_; }

  // The core updater's options for the program directory, the host and the tests' key, with
  // waits short enough for a dead host to cost a test little.
  UpdaterOptions Options() const;
  static ReleasePublicKey TestKey();
  static const ReleaseSigner& TestSigner();

  // Puts version 1.0.0 back as it was first installed, whatever an update made of the directory.
  void ReinstallOldVersion();

  // Replaces the release's manifest (and its signature, made by `signer`; none with nullptr).
  void PublishManifest(const std::string& text, const ReleaseSigner* signer);

  // "1.0.0" or "1.0.1" when the program directory holds that version as a whole (its files, the
  // other version's files gone, its manifest as the installed one, no switch under way);
  // otherwise what is out of place.
  std::string WholeVersion() const;
  // Starts the directory's own tessaro-cli --version (a start finishes or undoes an interrupted
  // update first) and returns the version it prints, or what went wrong.
  std::string StartedVersion() const;
  // Every file and folder of the directory with its inode, size, time and mode, for "nothing
  // changed" comparisons.
  std::vector<std::string> Snapshot() const;

 private:
  void MakeStage(const std::filesystem::path& stage, bool newer) const;
  void InstallOldVersion();

  std::filesystem::path dir_;
  std::filesystem::path root_;  // stages and the update folder
  std::filesystem::path updates_;
  Setup setup_;
  std::string old_text_;
  std::string new_text_;
  ReleaseManifest old_manifest_;
  ReleaseManifest new_manifest_;
  registrar::RegistrarServer host_{registrar::RegistrarServer::Options{}};
};

// The processes whose executable is `program` (the restarted desktop program, an updater).
std::vector<pid_t> ProcessesOf(const std::filesystem::path& program);

}  // namespace tessaro::test
