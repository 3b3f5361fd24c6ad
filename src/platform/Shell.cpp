/*
 * Starts external programs with posix_spawn and reaps them. OpenFile runs the opener with its
 * standard streams on /dev/null and polls its exit every 10 ms until the verdict wait ends; an
 * opener still running then is left to a detached thread that waits for it. StartProgram runs a
 * program from its own folder in a new session and, once it has started, hands its end to that
 * same background reaper.
 */
#include "platform/Shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "base/Log.h"

extern char** environ;

namespace tessaro::Shell {
namespace {

constexpr char kOpener[] = "xdg-open";
constexpr std::chrono::milliseconds kPollStep{10};

void LogFailure(const std::string& call, int result) {
  Log::Error("OpenFile() - " + call + " return: " + std::to_string(result));
}

// Someone has to collect a started program when it ends; the caller does not wait for it.
void CollectLater(pid_t pid) {
  // Without this wait an ended child would stay a zombie; detaching keeps the caller from ever
  // blocking on it.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

// Starts the opener with the path as its one argument, its output going nowhere.
bool Spawn(const std::filesystem::path& path, pid_t* pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // argv needs non-const char pointers, so the opener name and path are copied into strings that
  // outlive the spawn call.
  std::string opener = kOpener;
  std::string argument = path.string();
  char* argv[] = {opener.data(), argument.data(), nullptr};
  const int result = posix_spawnp(pid, kOpener, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) LogFailure("posix_spawnp()", result);
  return result == 0;
}

}  // namespace

bool OpenFile(const std::filesystem::path& path, std::chrono::milliseconds verdict_wait) {
  // An empty path fails without spawning or logging.
  if (path.empty()) return false;
  pid_t pid = 0;
  if (!Spawn(path, &pid)) return false;
  const auto deadline = std::chrono::steady_clock::now() + verdict_wait;
  int status = 0;
  for (;;) {
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) break;
    if (ended < 0) {
      LogFailure("waitpid()", errno);
      return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      // Still running: it opened the file itself.
      CollectLater(pid);
      return true;
    }
    std::this_thread::sleep_for(kPollStep);
  }
  // Only a normal exit with status 0 counts; an opener ended by a signal is logged with -1.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  LogFailure(kOpener, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return false;
}

bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                  int* error) {
  // The program's own path becomes argv[0], ahead of the caller's arguments; words must stay alive
  // until posix_spawn returns, since argv points into it.
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The child runs in the program's folder, so its relative paths resolve there; its stdout and
  // stderr stay those of the caller.
  posix_spawn_file_actions_addchdir_np(&actions, program.parent_path().c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int result =
      posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  *error = result;
  if (result != 0) return false;
  CollectLater(pid);
  return true;
}

}  // namespace tessaro::Shell
