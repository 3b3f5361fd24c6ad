#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "base/MessageSink.h"
#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "cli/Interrupt.h"
#include "cli/ListToolsCli.h"
#include "cli/UserFiles.h"
#include "cli/WhoisJson.h"
#include "query/QueryEngine.h"
#include "query/WhoisState.h"

namespace tessaro::cli {
namespace {

constexpr auto kProgressTick = std::chrono::milliseconds(200);

// Counts what the workers report and wakes the waiting main thread at the end of the run.
class RunSink final : public MessageSink {
 public:
  void Post(int message, std::intptr_t, std::intptr_t) override {
    std::lock_guard lock(mutex_);
    if (message == msg::kQueryItemDone) ++done_;
    if (message == msg::kQueryItemFailed) ++done_, ++failed_;
    if (message == msg::kQueryRunFinished) finished_ = true;
    changed_.notify_all();
  }
  std::intptr_t Send(int, std::intptr_t, std::intptr_t) override { return 0; }

  // Waits for the end of the run or the tick; true when the run has ended.
  bool WaitForEnd(std::chrono::milliseconds tick) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, tick, [this] { return finished_; });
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
  bool finished_ = false;
};

std::string FormatDuration(double seconds) {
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
  const double rate = seconds > 0 ? done / seconds : 0;
  const int left = total - done_before - done;
  std::fprintf(stderr, "\r%d names, %d done, %d failed, %.1f names/s, %s left\x1b[K", total,
               done_before + done, sink.failed(), rate,
               rate > 0 ? FormatDuration(left / rate).c_str() : "--:--:--");
}

// Runs the engine to its end; Ctrl+C asks it to stop.
void RunEngine(QueryEngine& engine) {
  RunSink sink;
  MessageSink::SetMain(&sink);
  const bool show_progress = isatty(STDERR_FILENO);
  const int total = engine.Count();
  const int done_before = total - engine.CountPending();
  const auto started = std::chrono::steady_clock::now();
  bool stop_requested = false;
  CatchInterrupt();
  if (engine.Start()) {
    while (!sink.WaitForEnd(kProgressTick)) {
      if (Interrupted() && !stop_requested) {
        engine.RequestStop();
        stop_requested = true;
        std::cerr << "\rtessaro-cli: stopping after the queries in progress\x1b[K\n";
      }
      if (show_progress) ShowProgress(total, done_before, sink, started);
    }
  }
  if (show_progress) {
    ShowProgress(total, done_before, sink, started);
    std::cerr << "\n";
  }
  ReleaseInterrupt();
  // The last worker has posted its last message; nothing posts to the sink any more.
  MessageSink::SetMain(nullptr);
}

// The state behind an item's final text; a failed item (StrRes 182) counts as a network error.
int StateOfText(const std::u16string& text) {
  const StrRes& res = StrRes::Instance();
  if (text == res.Get(182)) return kWhoisNetworkError;
  for (int state = kWhoisRegistered; state <= kWhoisLimitExceeded; ++state) {
    if (text == res.Get(600 + state)) return state;
  }
  return -1;
}

// The columns of a table: the JSON keys of `tessaro-cli whois`; "state" is the WHOIS state.
std::vector<std::string> Columns() {
  std::vector<std::string> columns{WhoisFieldKey(2), "state"};
  for (int field = 3; field <= WhoisResult::kFieldCount; ++field) {
    columns.push_back(WhoisFieldKey(field));
  }
  return columns;
}

// The values of one result in the order of Columns().
std::vector<std::string> Values(const WhoisResult& item) {
  std::vector<std::string> values{Utf16ToUtf8(item.domain),
                                  std::to_string(StateOfText(item.registrant_status))};
  for (int field = 3; field <= WhoisResult::kFieldCount; ++field) {
    values.push_back(Utf16ToUtf8(item.Field(field)));
  }
  return values;
}

// Tab-separated: a value's own tabs and line breaks become spaces, so every row is one line.
std::string TsvCell(std::string value) {
  for (char& c : value) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return value;
}

// Comma-separated as spreadsheets read it: quoted when it holds a comma, quote or line break.
std::string CsvCell(const std::string& value) {
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string Row(const std::vector<std::string>& values, bool csv) {
  std::string row;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) row += csv ? ',' : '\t';
    row += csv ? CsvCell(values[i]) : TsvCell(values[i]);
  }
  return row + (csv ? "\r\n" : "\n");
}

// Every item that got a final or failed text, in list order.
std::string FormatResults(const std::vector<WhoisResult>& items, const std::string& format) {
  std::string text;
  const bool csv = format == "csv";
  if (format != "jsonl") text = Row(Columns(), csv);
  for (const WhoisResult& item : items) {
    if (item.registrant_status.empty()) continue;
    text += format == "jsonl" ? WhoisJsonLine(item, StateOfText(item.registrant_status))
                              : Row(Values(item), csv);
  }
  return text;
}

// One name per line, as the add dialog takes them: trimmed, empty lines skipped, normalised and
// de-duplicated by the engine.
void AddNames(std::string_view bytes, QueryEngine& engine) {
  for (const std::u16string& line : SplitLines(Utf8ToUtf16(bytes))) {
    const std::u16string name = Trim(line);
    if (!name.empty()) engine.Add(name);
  }
}

int ExitStatus(const std::vector<WhoisResult>& items) {
  const std::u16string& failed_text = StrRes::Instance().Get(182);
  int status = kExitOk;
  for (const WhoisResult& item : items) {
    if (item.registrant_status.empty()) return kExitInterrupted;
    if (item.registrant_status == failed_text) status = kExitSomeFailed;
  }
  return status;
}

}  // namespace

int RunQuery(const std::vector<std::string>& args) {
  CliArgs cli(args, ListToolsCli::QueryValueOptions(), ListToolsCli::QueryFlags());
  const int threads = cli.IntValue("--threads", 1, 15, QueryEngine::kDefaultThreads);
  const int attempts = cli.IntValue("--attempts", 1, 30, QueryEngine::kDefaultAttempts);
  const int delay = cli.IntValue("--delay", 0, 10, 0);
  if (!cli.error().empty()) return UsageError(cli.error());
  const std::string format = cli.Value("--format").value_or("jsonl");
  if (format != "jsonl" && format != "tsv" && format != "csv") {
    return UsageError("--format must be jsonl, tsv or csv, not \"" + format + "\"");
  }
  if (cli.positionals().size() > 1) return UsageError("query reads one FILE (or - for stdin)");
  const std::string source = cli.positionals().empty() ? "-" : cli.positionals()[0];

  std::string bytes;
  if (!ReadUserInput(source, &bytes)) {
    std::cerr << "tessaro-cli: cannot read " << source << "\n";
    return kExitFailure;
  }
  QueryEngine& engine = QueryEngine::Instance();
  AddNames(bytes, engine);
  engine.Configure(threads, attempts, delay, cli.Has("--detail"));
  RunEngine(engine);

  const std::vector<WhoisResult> items = engine.Items();
  const std::string output = FormatResults(items, format);
  if (const auto path = cli.Value("--output")) {
    if (!WriteFileBytes(UserPath(*path), output)) {
      std::cerr << "tessaro-cli: cannot write " << *path << "\n";
      return kExitFailure;
    }
  } else {
    std::cout << output << std::flush;
  }
  return ExitStatus(items);
}

}  // namespace tessaro::cli
