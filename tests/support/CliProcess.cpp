/*
 * Starts the build's programs with posix_spawn and collects what they produce. RunCli and
 * RunProgram resolve a name under InstalledBinDir and pass it to RunCommand. RunCommand sends
 * standard input, output and error through files in a new temporary folder, blocks until the child
 * ends, reads the files and then removes them. CliChild starts tessaro-cli without waiting. Wait
 * reaps the child, and the destructor kills it with SIGKILL if it was never reaped. Both report an
 * exit status, or 128 plus the number of the signal that ended the process.
 */
#include "support/CliProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/TempProgramDir.h"

// Passed to posix_spawn so the child inherits the test's current environment, including any PATH
// the test has set.
extern char** environ;

namespace tessaro::test {
namespace {

// An absent or unreadable file yields an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// For example, a normal exit with 3 gives 3, and death by SIGKILL (9) gives 137.
int ExitCodeOf(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The pointers point into exe and args, so they are valid only while those strings live.
// posix_spawn needs the trailing nullptr.
std::vector<char*> Argv(const std::string& exe, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

CliResult RunCli(const std::vector<std::string>& args, const std::string& input) {
  return RunProgram("tessaro-cli", args, input);
}

CliResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& input) {
  return RunCommand((InstalledBinDir() / program).string(), args, input);
}

CliResult RunCommand(const std::string& exe, const std::vector<std::string>& args,
                     const std::string& input) {
  // mkdtemp rewrites the XXXXXX in place, so folder then holds the real path that the paths below
  // and rmdir use.
  char folder[] = "/tmp/tessaro-cli-XXXXXX";
  if (mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::string in_path = std::string(folder) + "/in";
  const std::string out_path = std::string(folder) + "/out";
  const std::string err_path = std::string(folder) + "/err";
  // The temporary stream is flushed and closed at the end of this statement, so the input is
  // complete before the child opens it.
  std::ofstream(in_path, std::ios::binary) << input;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These opens run in the child before exec and replace its descriptors 0, 1 and 2. O_TRUNC is
  // not needed because the folder is new.
  posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT, 0600);
  std::vector<char*> argv = Argv(exe, args);
  pid_t pid = 0;
  // posix_spawn returns an error number and does not set errno. The actions are destroyed before
  // the check, so they are released on both paths.
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + exe);
  int status = 0;
  // Blocks with no timeout, so a child that never ends makes the test hang.
  waitpid(pid, &status, 0);

  // Both files are read only after the child has ended, so they hold all of its output.
  CliResult result{ExitCodeOf(status), ReadAll(out_path), ReadAll(err_path)};
  std::remove(in_path.c_str());
  std::remove(out_path.c_str());
  std::remove(err_path.c_str());
  // rmdir succeeds only because the three files were removed first.
  rmdir(folder);
  return result;
}

CliChild::CliChild(const std::vector<std::string>& args, const std::string& out_path,
                   const std::string& err_path) {
  const std::string exe = (InstalledBinDir() / "tessaro-cli").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // O_TRUNC is used here because the caller's files may already exist, for example from an earlier
  // run.
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<char*> argv = Argv(exe, args);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + exe);
  // pid_ is set only after a successful spawn, so a throw leaves no process to clean up.
  pid_ = pid;
}

CliChild::~CliChild() {
  // A pid_ of zero or below means the child was never started or was already reaped.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  Wait();
}

void CliChild::Signal(int signal) const { kill(pid_, signal); }

int CliChild::Wait() {
  int status = 0;
  // Returns -1 when the child was already reaped or waitpid fails. Setting pid_ to -1 afterwards
  // makes a second Wait and the destructor do nothing.
  if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
  pid_ = -1;
  return ExitCodeOf(status);
}

}  // namespace tessaro::test
