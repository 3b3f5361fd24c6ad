/*
 * Installs one handler for SIGINT, SIGTERM and SIGHUP that only stores the signal number in a
 * sig_atomic_t flag, which StopSignal reads when polled; SA_RESETHAND gives the delivered signal
 * its default action back once the handler has run.
 */
#include "cli/StopSignals.h"

#include <signal.h>

#include <csignal>

namespace tessaro::cli {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t stop_signal = 0;

void OnStopSignal(int signal) { stop_signal = signal; }

}  // namespace

void CatchStopSignals() {
  // Cleared first, so a signal recorded during an earlier catch is not reported again.
  stop_signal = 0;
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

int StopSignal() { return stop_signal; }

void ReleaseStopSignals() {
  for (int signal : kStopSignals) std::signal(signal, SIG_DFL);
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

}  // namespace tessaro::cli
