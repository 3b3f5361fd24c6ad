/*
 * Runs the registrar synchronisation on a worker thread while the main thread polls every 200 ms.
 * SyncProgress is installed as the main MessageSink, keeps the phase and counters under a mutex,
 * and wakes the waiting thread on each message. The loop ends once kSyncFinished has arrived.
 * Meanwhile the loop turns the first stop signal into a stop request and, at a terminal, redraws
 * one progress line. After the join the log is printed and the outcome becomes the exit status.
 */
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/DataDir.h"
#include "base/MessageSink.h"
#include "base/Messages.h"
#include "base/Text.h"
#include "cli/Commands.h"
#include "cli/StopSignals.h"
#include "cli/StoreCli.h"
#include "registrar/AccountStore.h"
#include "registrar/DomainSync.h"
#include "registrar/RegistrarApi.h"

namespace tessaro::cli {
namespace {

constexpr auto kProgressTick = std::chrono::milliseconds(200);

// Follows the worker's messages as the my-domains page does: which account, which phase, how
// far; wakes the waiting main thread when the run ends.
class SyncProgress final : public MessageSink {
 public:
  void Post(int message, std::intptr_t wparam, std::intptr_t) override {
    std::lock_guard lock(mutex_);
    switch (message) {
      case msg::kSyncAccountBegins:
        // Each new account bumps the counter and clears total, so no count from the previous
        // account shows while signing in.
        ++account_number_, phase_ = "signing in", total_ = 0;
        break;
      case msg::kSyncFullBegins:
        // wparam carries the number of items the phase expects; done restarts at 0.
        phase_ = "downloading", total_ = wparam, done_ = 0;
        break;
      case msg::kSyncCompareBegins:
        phase_ = "comparing", total_ = wparam, done_ = 0;
        break;
      case msg::kSyncRecordsReceived:
      case msg::kSyncEntriesReceived:
        // Both messages carry the running count in wparam.
        done_ = wparam;
        break;
      case msg::kSyncFetchChanged:
        phase_ = "fetching changed domains", total_ = 0;
        break;
      case msg::kSyncFetchNew:
        phase_ = "fetching new domains";
        break;
      case msg::kSyncListRemoved:
        phase_ = "listing removed domains";
        break;
      case msg::kSyncWriteChanges:
        phase_ = "writing";
        break;
      case msg::kSyncFinished:
        finished_ = true;
        break;
    }
    // Notified on every message; WaitForEnd's predicate returns only once finished_ is set.
    changed_.notify_all();
  }
  // Every synchronous message is answered with 0.
  std::intptr_t Send(int, std::intptr_t, std::intptr_t) override { return 0; }

  // Waits for the end of the run or the tick; true when the run has ended.
  bool WaitForEnd(std::chrono::milliseconds tick) {
    std::unique_lock lock(mutex_);
    // The predicate form covers spurious wakeups and a run that finished before the wait began.
    return changed_.wait_for(lock, tick, [this] { return finished_; });
  }

  // "account 1/2 NAME: downloading 120/1234" on one rewritten line.
  void Show(int accounts, const std::u16string& account) const {
    std::lock_guard lock(mutex_);
    // Nothing is shown before the first account begins.
    if (account_number_ == 0) return;
    std::string line = "account " + std::to_string(account_number_) + "/" +
                       std::to_string(accounts) + " " + Utf16ToUtf8(account) + ": " + phase_;
    if (total_ > 0) line += " " + std::to_string(done_) + "/" + std::to_string(total_);
    // \r goes back to the start of the line and ESC[K clears the rest, so a shorter line leaves no
    // characters of the longer one behind.
    std::fprintf(stderr, "\r%s\x1b[K", line.c_str());
  }

 private:
  // Mutable so that the const Show can lock it.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int account_number_ = 0;
  std::string phase_;
  std::intptr_t total_ = 0;
  std::intptr_t done_ = 0;
  bool finished_ = false;
};

// The log as the page shows it, with the line ends of this system.
std::string PlainLines(const std::u16string& log) {
  std::string text = Utf16ToUtf8(log);
  std::string plain;
  plain.reserve(text.size());
  for (char c : text) {
    // Every CR is dropped, so CR LF becomes LF (a lone CR vanishes too).
    if (c != '\r') plain += c;
  }
  return plain;
}

}  // namespace

std::string SyncHelp() {
  return "usage: tessaro-cli sync\n"
         "\n"
         "Brings the owned domains in line with every bound account at the registrar\n"
         "(TESSARO_API_BASE): the first time every domain is downloaded, later only what\n"
         "changed. Prints the synchronisation log; at a terminal a progress line is shown.\n"
         "One synchronisation runs at a time per program directory: while another runs (the\n"
         "desktop program or another tessaro-cli), this one does nothing.\n"
         "Exit 0 when every account was synchronised, 3 when some were not, 1 when none is\n"
         "bound or another synchronisation runs, 128 + N when signal N stopped it at the next\n"
         "safe point.\n";
}

int RunSync(const std::vector<std::string>& args) {
  if (!args.empty()) return UsageError("sync: unexpected \"" + args.front() + "\"");
  if (!StoreCli::OpenDatabase("sync")) return kExitFailure;
  const int accounts = AccountStore::Count();
  if (accounts == 0) return Failure("sync: no registrar account is bound; see accounts add");

  DomainSync& sync = DomainSync::Instance();
  SyncProgress progress;
  // Installed before the worker starts, so no message is missed; cleared after the join, before
  // progress goes out of scope.
  MessageSink::SetMain(&progress);
  // Progress is drawn only when stderr is a terminal, so redirected stderr gets no control
  // sequences.
  const bool show_progress = isatty(STDERR_FILENO);
  int signal = 0;
  CatchStopSignals();
  // The run gets a thread of our own, joined below, so that the thread's library state is gone
  // before the program ends.
  std::thread worker([&sync] { sync.Run(); });
  while (!progress.WaitForEnd(kProgressTick)) {
    // The signal == 0 guard makes only the first stop signal count; RequestStop and the notice are
    // issued once.
    if (signal == 0 && (signal = StopSignal()) != 0) {
      sync.RequestStop();
      std::cerr << "\rtessaro-cli: stopping at the next safe point\x1b[K\n";
    }
    if (show_progress) progress.Show(accounts, sync.current_account());
  }
  worker.join();
  if (show_progress) std::cerr << "\r\x1b[K";
  ReleaseStopSignals();
  MessageSink::SetMain(nullptr);

  std::cout << PlainLines(sync.log());
  // The log is printed first in every case; another_run is tested before the signal, so that
  // failure decides the exit status.
  if (sync.another_run()) {
    return Failure("sync: another synchronisation of " + DataDir::Path().string() +
                   " is running (the desktop program or another tessaro-cli); nothing was done");
  }
  // For example SIGINT (2) gives 130.
  if (signal != 0) return StoppedExitStatus(signal);
  for (const std::string& failure : sync.failures()) {
    std::cerr << "tessaro-cli: sync: " << failure << "; the reply was refused and nothing of the "
              << "account was written\n";
  }
  // Per-account failures are reported but do not change the status; only incomplete_accounts
  // decides between 0 and kExitSomeFailed.
  if (sync.incomplete_accounts() == 0) return kExitOk;
  std::cerr << "tessaro-cli: " << sync.incomplete_accounts() << " of " << accounts
            << " accounts not synchronised (registrar API: " << RegistrarApi::ApiBase() << ")\n";
  return kExitSomeFailed;
}

}  // namespace tessaro::cli
