#pragma once

#include <chrono>
#include <filesystem>

// What the desktop shell does for the program: opening a file with the program the user's
// desktop associates with it.
namespace tessaro::Shell {

// How long OpenFile waits for the opener's verdict. Openers hand the file to the desktop and
// end at once; one that is still running after this has started the program itself.
inline constexpr std::chrono::milliseconds kOpenVerdictWait{1500};

// Opens the file through `xdg-open` (found on PATH). False, with a log line, when the opener
// cannot be started or ends with a non-zero status within verdict_wait; an opener still running
// then counts as success and is reaped in the background. Blocks the caller at most verdict_wait.
bool OpenFile(const std::filesystem::path& path,
              std::chrono::milliseconds verdict_wait = kOpenVerdictWait);

}  // namespace tessaro::Shell
