#pragma once

// Ctrl+C for long commands: the first one only sets a flag that the command's wait loop reads
// and turns into a stop request; the handler then resets itself, so a second Ctrl+C ends the
// program at once.
namespace tessaro::cli {

inline constexpr int kExitInterrupted = 130;  // as a shell reports a run ended by Ctrl+C

void CatchInterrupt();
bool Interrupted();
// Puts the default handler back once the command no longer polls the flag.
void ReleaseInterrupt();

}  // namespace tessaro::cli
