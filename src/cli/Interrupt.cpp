/*
 * CatchInterrupt clears the flag before it installs the handler, so a Ctrl+C from an earlier
 * command is not seen again. The handler writes only a volatile sig_atomic_t, the one store a
 * signal handler can portably make.
 */
#include "cli/Interrupt.h"

#include <signal.h>

#include <csignal>

namespace tessaro::cli {
namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

}  // namespace

void CatchInterrupt() {
  interrupted = 0;
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  // With SA_RESETHAND the default action is restored as the handler runs.
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

bool Interrupted() { return interrupted != 0; }

void ReleaseInterrupt() { signal(SIGINT, SIG_DFL); }

}  // namespace tessaro::cli
