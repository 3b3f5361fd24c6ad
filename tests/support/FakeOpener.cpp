/*
 * Puts a shell script named xdg-open first on PATH, inside a new temporary folder. The script
 * writes its first argument to a file named opened in that folder and then acts as the Behaviour
 * asks. The constructor saves PATH and replaces it; the destructor restores PATH and deletes the
 * folder. OpenedPath reads back the recorded argument.
 */
#include "support/FakeOpener.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tessaro::test {
namespace {

std::string Script(FakeOpener::Behaviour behaviour, const std::filesystem::path& record) {
  // printf '%s' writes the argument with no trailing newline, so OpenedPath returns exactly the
  // argument.
  std::string script = "#!/bin/sh\nprintf '%s' \"$1\" > '" + record.string() + "'\n";
  switch (behaviour) {
    case FakeOpener::Behaviour::kFails:
      return script + "exit 4\n";
    case FakeOpener::Behaviour::kKeepsRunning:
      // exec replaces the shell, so the process the caller started is the one that keeps running.
      return script + "exec sleep 5\n";
    case FakeOpener::Behaviour::kKilled:
      // $$ is the shell's own process id, so the script ends by SIGKILL instead of exiting.
      return script + "kill -9 $$\n";
    default:
      return script + "exit 0\n";
  }
}

}  // namespace

FakeOpener::FakeOpener(Behaviour behaviour) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-opener-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  const char* path = getenv("PATH");
  previous_path_ = path ? path : "";
  // PATH then names only the empty folder, so no xdg-open can be found there.
  if (behaviour == Behaviour::kMissing) {
    setenv("PATH", dir_.c_str(), 1);
    return;
  }
  const std::filesystem::path opener = dir_ / "xdg-open";
  std::ofstream(opener) << Script(behaviour, dir_ / "opened");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  // /usr/bin and /bin stay on PATH so that external commands such as the script's sleep still
  // resolve.
  setenv("PATH", (dir_.string() + ":/usr/bin:/bin").c_str(), 1);
}

FakeOpener::~FakeOpener() {
  setenv("PATH", previous_path_.c_str(), 1);
  std::error_code error;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(dir_, error);
}

std::string FakeOpener::OpenedPath() const {
  std::ifstream in(dir_ / "opened");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tessaro::test
