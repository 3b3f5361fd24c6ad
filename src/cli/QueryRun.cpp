/*
 * Runs a bulk query. The main thread installs a RunSink as the message sink, starts the engine's
 * workers and then loops, waking at each worker message or every 200 ms. On each pass it checks
 * for stop signals, writes the results that have become final in list order and redraws the
 * progress line. Once the run ends it writes the rest, joins the workers, removes the sink and
 * prints a summary. The sink must stay installed until the join, because the workers post to it.
 */
#include "cli/QueryRun.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <vector>

#include "base/MessageSink.h"
#include "base/Messages.h"
#include "base/Text.h"
#include "cli/Commands.h"
#include "cli/StopSignals.h"
#include "cli/UserFiles.h"
#include "cli/WhoisRecord.h"

namespace tessaro::cli {
namespace {

constexpr auto kProgressTick = std::chrono::milliseconds(200);
constexpr size_t kUnansweredNamesShown = 20;

// Counts what the workers report and wakes the waiting main thread at every change.
class RunSink final : public MessageSink {
 public:
  // This is called from worker threads. Every message, counted or not, bumps changes_ so the
  // waiting thread wakes.
  void Post(int message, std::intptr_t, std::intptr_t) override {
    std::lock_guard lock(mutex_);
    if (message == msg::kQueryItemDone) ++done_;
    // A failed item counts as done too, so done_ is the number of items finished either way.
    if (message == msg::kQueryItemFailed) ++done_, ++failed_;
    if (message == msg::kQueryRunFinished) finished_ = true;
    ++changes_;
    changed_.notify_all();
  }
  std::intptr_t Send(int, std::intptr_t, std::intptr_t) override { return 0; }

  // Waits for a change or the tick; true once the run has ended.
  bool WaitForChange(std::chrono::milliseconds tick) {
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wake-ups. On timeout the wait returns anyway, so the
    // loop can still poll signals and redraw progress.
    changed_.wait_for(lock, tick, [this] { return finished_ || changes_ != seen_; });
    // Marks every change so far as seen, so the next wait blocks until a new one arrives.
    seen_ = changes_;
    return finished_;
  }
  int done() const {
    std::lock_guard lock(mutex_);
    return done_;
  }
  int failed() const {
    std::lock_guard lock(mutex_);
    return failed_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int done_ = 0;
  int failed_ = 0;
  long changes_ = 0;
  long seen_ = 0;
  bool finished_ = false;
};

// Writes the results in list order as they become final and keeps the counts of the summary.
class ResultStream {
 public:
  ResultStream(std::FILE* out, RecordFormat format) : out_(out), format_(format) {}

  // The keys are taken from the record of an empty WhoisResult. For jsonl HeaderLine gives an
  // empty text, which Write skips.
  void WriteHeader() { Write(HeaderLine(WhoisRecord(WhoisResult()), format_)); }

  // Writes every item from the first unwritten one on that is final; once the run has ended,
  // passes over the items that never got an answer. Flushes what it wrote.
  void WriteReady(const QueryEngine& engine, bool run_ended) {
    std::string lines;
    // next_ only grows, so each item is written once. Before the end, the first open item stops
    // the loop to keep list order: with items 0 and 2 final and item 1 open, only item 0 is
    // written.
    for (const int count = engine.Count(); next_ < count; ++next_) {
      const WhoisResult item = engine.Item(next_);
      if (!IsFinal(item)) {
        if (!run_ended) break;
        // Once the run has ended, an open item is counted as not queried and passed over, so the
        // final items after it are still written.
        ++not_queried_;
        continue;
      }
      const Record record = WhoisRecord(item);
      // An item that is final but unanswered is still written, and its name is kept for the
      // summary.
      if (IsUnanswered(item.state)) {
        unanswered_.push_back(Utf16ToUtf8(item.domain));
      } else {
        ++answered_;
      }
      lines += RecordLine(record, format_);
    }
    Write(lines);
  }

  bool write_failed() const { return write_failed_; }
  int answered() const { return answered_; }
  const std::vector<std::string>& unanswered() const { return unanswered_; }
  int not_queried() const { return not_queried_; }

 private:
  // Answered, or failed after every attempt; never judged by the texts, which the string file
  // may lack.
  static bool IsFinal(const WhoisResult& item) { return item.state != kWhoisNoOutcome; }

  void Write(const std::string& text) {
    // After one failure nothing more is written, and the flag stays set for the exit status.
    if (text.empty() || write_failed_) return;
    write_failed_ =
        std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0;
  }

  std::FILE* out_;
  RecordFormat format_;
  int next_ = 0;
  int answered_ = 0;
  std::vector<std::string> unanswered_;
  int not_queried_ = 0;
  bool write_failed_ = false;
};

std::string FormatDuration(double seconds) {
  // The time is rounded to whole seconds: 3725.4 gives 1:02:05.
  const long total = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  return text;
}

// Names in all, done and failed, the rate of this run and the time left, on one rewritten line.
void ShowProgress(int total, int done_before, const RunSink& sink,
                  std::chrono::steady_clock::time_point started) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const int done = sink.done();
  // The rate counts only this run's items, so items finished before it do not inflate it. With 30
  // done in 60 s and 90 left, the rate of 0.5 per second gives 0:03:00.
  const double rate = seconds > 0 ? done / seconds : 0;
  const int left = total - done_before - done;
  std::fprintf(stderr, "\r%d names, %d done, %d failed, %.1f names/s, %s left\x1b[K", total,
               done_before + done, sink.failed(), rate,
               rate > 0 ? FormatDuration(left / rate).c_str() : "--:--:--");
}

// "40 names: 37 answered, 2 not answered (a.com, b.com), 1 not queried; 3 input lines refused"
void PrintSummary(int total, const ResultStream& stream, int refused, int signal) {
  std::string line = "tessaro-cli: ";
  if (signal != 0) line += std::string("stopped by ") + SignalName(signal) + "; ";
  line += std::to_string(total) + (total == 1 ? " name: " : " names: ") +
          std::to_string(stream.answered()) + " answered";
  const std::vector<std::string>& unanswered = stream.unanswered();
  if (!unanswered.empty()) {
    line += ", " + std::to_string(unanswered.size()) + " not answered (";
    // At most 20 names are listed; with 23 unanswered, the text ends with "and 3 more".
    for (size_t i = 0; i < unanswered.size() && i < kUnansweredNamesShown; ++i) {
      line += (i > 0 ? ", " : "") + unanswered[i];
    }
    if (unanswered.size() > kUnansweredNamesShown) {
      line += " and " + std::to_string(unanswered.size() - kUnansweredNamesShown) + " more";
    }
    line += ")";
  }
  if (stream.not_queried() > 0)
    line += ", " + std::to_string(stream.not_queried()) + " not queried";
  if (refused > 0) {
    line += "; " + std::to_string(refused) + (refused == 1 ? " input line" : " input lines") +
            " refused";
  }
  std::cerr << line << "\n";
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

const std::set<std::string>& QueryValueOptions() {
  static const std::set<std::string> options = {"--threads", "--attempts", "--delay", "--format",
                                                "--output"};
  return options;
}

const std::set<std::string>& QueryFlags() {
  static const std::set<std::string> flags = {"--detail"};
  return flags;
}

std::string ReadQueryOptions(CliArgs* cli, QueryOptions* options) {
  options->threads = cli->IntValue("--threads", 1, 15, QueryEngine::kDefaultThreads);
  options->attempts = cli->IntValue("--attempts", 1, 30, QueryEngine::kDefaultAttempts);
  options->delay_seconds = cli->IntValue("--delay", 0, 10, 0);
  // The three numbers are read first and their errors are left on cli, so one check covers all of
  // them.
  if (!cli->error().empty()) return cli->error();
  const std::string format = cli->Value("--format").value_or("jsonl");
  const std::optional<RecordFormat> parsed = ParseRecordFormat(format);
  if (!parsed) return "--format must be jsonl, tsv or csv, not \"" + format + "\"";
  options->format = *parsed;
  options->detail = cli->Has("--detail");
  options->output = cli->Value("--output");
  return "";
}

int RunQueryList(QueryEngine& engine, const QueryOptions& options, int refused) {
  std::unique_ptr<std::FILE, FileCloser> file;
  if (options.output) {
    // The file is opened in binary mode, so CSV's CR LF and the UTF-8 bytes reach it unchanged.
    file.reset(std::fopen(UserPath(*options.output).c_str(), "wb"));
    if (!file) return Failure("cannot write " + *options.output);
  }
  ResultStream stream(file ? file.get() : stdout, options.format);
  engine.Configure(options.threads, options.attempts, options.delay_seconds, options.detail);

  RunSink sink;
  MessageSink::SetMain(&sink);
  const bool show_progress = isatty(STDERR_FILENO);
  const int total = engine.Count();
  // Items that are not pending were finished before this run; they count as done in the progress
  // line but not in its rate.
  const int done_before = total - engine.CountPending();
  const auto started = std::chrono::steady_clock::now();
  int signal = 0;
  // Signals are caught before the workers start, so a stop at any point of the run is seen by the
  // loop.
  CatchStopSignals();
  stream.WriteHeader();
  if (!engine.Start()) {
    MessageSink::SetMain(nullptr);
    return Failure("cannot start the query workers (see Test.log)");
  }
  for (bool ended = false; !ended;) {
    ended = sink.WaitForChange(kProgressTick);
    // Only the first signal is acted on: RequestStop is called once, and signal keeps its number
    // for the summary and the exit status.
    if (signal == 0 && (signal = StopSignal()) != 0) {
      engine.RequestStop();
      std::cerr << "\rtessaro-cli: stopping after the queries in progress\x1b[K\n";
    }
    if (show_progress) std::fputs("\r\x1b[K", stderr);  // results may share the terminal
    stream.WriteReady(engine, false);
    if (show_progress && !ended) ShowProgress(total, done_before, sink, started);
  }
  // With the run over, items that never became final are counted as not queried instead of holding
  // back the stream.
  stream.WriteReady(engine, true);
  ReleaseStopSignals();
  // The last worker has posted its last message; once the workers are joined nothing can be
  // inside the sink any more.
  engine.Join();
  MessageSink::SetMain(nullptr);

  PrintSummary(total, stream, refused, signal);
  if (stream.write_failed()) {
    return Failure("cannot write the results to " + options.output.value_or("standard output"));
  }
  // A write failure is reported first, then a stop by signal, then unanswered names or refused
  // lines.
  if (signal != 0) return StoppedExitStatus(signal);
  return stream.unanswered().empty() && refused == 0 ? kExitOk : kExitSomeFailed;
}

}  // namespace tessaro::cli
