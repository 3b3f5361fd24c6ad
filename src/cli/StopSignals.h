#pragma once

// Ctrl+C (SIGINT), SIGTERM and SIGHUP for long commands: the first such signal only records its
// number, which the command's wait loop turns into a stop request, so the work already done is
// still written; the handler then resets itself, so a second signal ends the program at once.
namespace tessaro::cli {

void CatchStopSignals();
// The signal that asked the command to stop, or 0.
int StopSignal();
// Puts the default handlers back once the command no longer polls.
void ReleaseStopSignals();

// The exit status of a run a signal stopped, as a shell reports a program the signal ended.
inline int StoppedExitStatus(int signal) { return 128 + signal; }
// "SIGINT", "SIGTERM" or "SIGHUP".
const char* SignalName(int signal);

}  // namespace tessaro::cli
