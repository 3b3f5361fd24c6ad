#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// What the desktop shell does for the program: opening a file with the program the user's
// desktop associates with it, and starting another program.
namespace tessaro::Shell {

// How long OpenFile waits for the opener's verdict. Openers hand the file to the desktop and
// end at once; one that is still running after this has started the program itself.
inline constexpr std::chrono::milliseconds kOpenVerdictWait{1500};

// Opens the file through `xdg-open` (found on PATH). False, with a log line, when the opener
// cannot be started or ends with a non-zero status within verdict_wait; an opener still running
// then counts as success and is reaped in the background. Blocks the caller at most verdict_wait.
bool OpenFile(const std::filesystem::path& path,
              std::chrono::milliseconds verdict_wait = kOpenVerdictWait);

// Starts the program with the arguments in its own folder and its own session, so that it
// outlives the caller (the updater replaces the program that started it). Its end is collected in
// the background. False, with the system's error code in *error, when it cannot be started
// (missing, not executable); nothing is logged, for the updater keeps out of the program's log.
bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                  int* error);

}  // namespace tessaro::Shell
