// The query page's paths where users wait, offscreen with the installed skin, the page hosted in
// the program's main window:
// - a paste of 100,000 names into the add dialog, and its 确定 adding them to the query list;
// - a click on a column header of 100,000 results: the sort and the repaint of the list;
// - a run of 15 workers against a WHOIS server on loopback that answers at once, with no pause
//   between attempts, so messages arrive as fast as the engine can post them: the UI thread's
//   cost per relayed message and its longest stall (the longest gap between the ticks of a 5 ms
//   timer, less 5 ms), each also as the UI thread's own processor time, which a busy machine
//   does not inflate.
//
//   cmake --build build --target query_page_bench && build/bench/query_page_bench

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <random>

#include "PageBenchProgram.h"
#include "app/CMainDlg.h"
#include "base/Messages.h"
#include "pages/CDialogAddSearchDomain.h"
#include "platform/WhoisServerOverrides.h"
#include "query/QueryEngine.h"
#include "query/WhoisLimits.h"
#include "skin/CSKHeaderCtrl.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKListEdit.h"
#include "skin/PrivateMessageEvent.h"
#include "support/FakeWhoisServer.h"

namespace tessaro {
namespace {

constexpr int kNames = 100'000;

QString PastedNames() {
  QString text;
  for (int i = 0; i < kNames; ++i) text += QStringLiteral("Name%1.COM\r\n").arg(i);
  return text;
}

// The paste into the box of an open add dialog.
void BM_AddDialogPaste(benchmark::State& state) {
  QApplication::clipboard()->setText(PastedNames());
  for (auto _ : state) {
    state.PauseTiming();
    CDialogAddSearchDomain dialog;
    dialog.Create();
    dialog.show();
    auto* box = dialog.Control<CSKListEdit>(1235);
    state.ResumeTiming();
    box->Paste();
    QApplication::processEvents();
    state.PauseTiming();
    if (box->Lines().LineCount() < kNames) state.SkipWithError("the paste was cut");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddDialogPaste)->Unit(benchmark::kMillisecond)->UseRealTime();

// 确定 on a box holding the pasted names: the lines are trimmed, normalised and de-duplicated
// into an empty query list.
void BM_AddDialogOk(benchmark::State& state) {
  QueryEngine& engine = QueryEngine::Instance();
  const QString names = PastedNames();
  for (auto _ : state) {
    state.PauseTiming();
    engine.Clear();
    CDialogAddSearchDomain dialog;
    dialog.Create();
    dialog.show();
    dialog.Control<CSKListEdit>(1235)->SetText(names.toStdU16String());
    state.ResumeTiming();
    dialog.Control(1236)->metaObject()->invokeMethod(dialog.Control(1236), "click");
    state.PauseTiming();
    if (engine.Count() != kNames) state.SkipWithError("names were lost");
    state.ResumeTiming();
  }
  state.counters["names_per_s"] =
      benchmark::Counter(kNames, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AddDialogOk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The main window on the query page.
struct MainWindow : bench::PageBenchWindow {
  MainWindow() {
    OpenPage(1261);
    QApplication::processEvents();
  }
  CSKDialog* Page() const { return window.Page(CMainDlg::kQueryPage); }
  CSKListCtrl* List() const { return Page()->Control<CSKListCtrl>(1088); }
};

}  // namespace
// 100,000 names in a random order, so every sort has real work to do.
void FillShuffled(QueryEngine& engine) {
  std::vector<std::u16string> names;
  for (int i = 0; i < kNames; ++i) {
    names.push_back(QStringLiteral("name%1.com").arg(i * 7919 % 1'000'003).toStdU16String());
  }
  std::shuffle(names.begin(), names.end(), std::mt19937(42));
  engine.Clear();
  for (const std::u16string& name : names) engine.Add(name);
}

namespace {
void BM_SortColumnAndRepaint(benchmark::State& state) {
  MainWindow main;
  QueryEngine& engine = QueryEngine::Instance();
  CSKHeaderCtrl* header = main.List()->Header();
  const QPoint domain_column(header->sectionViewportPosition(1) + 10, 10);
  for (auto _ : state) {
    state.PauseTiming();
    FillShuffled(engine);
    main.List()->SetItemCount(engine.Count());
    main.List()->viewport()->grab();
    state.ResumeTiming();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, domain_column);
    QApplication::processEvents();
    benchmark::DoNotOptimize(main.window.grab());
  }
  if (engine.sort_column() != 1) state.SkipWithError("the list was not sorted");
}
BENCHMARK(BM_SortColumnAndRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The UI thread's own processor time: what a handler costs, whatever else the machine runs.
qint64 ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return qint64{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// Times every relayed message the main window handles, and the gaps of a 5 ms heartbeat.
class UiThreadWatch : public QObject {
 public:
  explicit UiThreadWatch(CMainDlg* window) : window_(window) {
    window_->installEventFilter(this);
    heartbeat_.setTimerType(Qt::PreciseTimer);
    connect(&heartbeat_, &QTimer::timeout, this, [this] {
      const qint64 now = clock_.nsecsElapsed();
      const qint64 cpu = ThreadCpuNs();
      if (last_beat_ > 0) {
        longest_gap_ = std::max(longest_gap_, now - last_beat_);
        longest_gap_cpu_ = std::max(longest_gap_cpu_, cpu - last_beat_cpu_);
      }
      last_beat_ = now;
      last_beat_cpu_ = cpu;
    });
    clock_.start();
    heartbeat_.start(kBeat);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || event->type() != PrivateMessageEvent::kType) return false;
    const auto* message = static_cast<PrivateMessageEvent*>(event);
    QElapsedTimer handling;
    handling.start();
    const qint64 cpu_before = ThreadCpuNs();
    window_->OnMessage(message->message(), message->wparam(), message->lparam());
    const qint64 cpu = ThreadCpuNs() - cpu_before;
    const qint64 spent = handling.nsecsElapsed();
    handled_ += 1;
    total_ns_ += spent;
    total_cpu_ns_ += cpu;
    longest_message_ = std::max(longest_message_, spent);
    longest_message_cpu_ = std::max(longest_message_cpu_, cpu);
    if (message->message() == msg::kQueryRunFinished) finished_ = true;
    return true;
  }

  static constexpr int kBeat = 5;
  bool finished_ = false;
  long handled_ = 0;
  qint64 total_ns_ = 0;
  qint64 total_cpu_ns_ = 0;
  qint64 longest_message_ = 0;
  qint64 longest_message_cpu_ = 0;
  qint64 longest_gap_ = 0;
  qint64 longest_gap_cpu_ = 0;  // the UI thread's own work within one gap

 private:
  CMainDlg* window_;
  QTimer heartbeat_;
  QElapsedTimer clock_;
  qint64 last_beat_ = 0;
  qint64 last_beat_cpu_ = 0;
};

// Argument: names in the run.
void BM_RunOfFifteenWorkers(benchmark::State& state) {
  static test::FakeWhoisServer* const server = [] {
    auto* created = new test::FakeWhoisServer;
    setenv("TESSARO_WHOIS_SERVERS", ("whois.verisign-grs.com=" + created->Address()).c_str(), 1);
    WhoisServerOverrides::Reload();
    created->SetDefaultReply(test::FakeWhoisServer::Reply::Text(
        "   Domain Name: NAME.COM\r\n   Creation Date: 2001-01-01T00:00:00Z\r\n"
        "   Registry Expiry Date: 2030-01-01T00:00:00Z\r\n   Registrar: Example Registrar\r\n"));
    return created;
  }();
  const int names = static_cast<int>(state.range(0));
  QueryEngine& engine = QueryEngine::Instance();
  engine.SetAttemptPause(std::chrono::milliseconds(0));
  MainWindow main;
  for (auto _ : state) {
    engine.Clear();
    for (int i = 0; i < names; ++i) engine.Add(QStringLiteral("n%1.com").arg(i).toStdU16String());
    main.List()->SetItemCount(engine.Count());
    UiThreadWatch watch(&main.window);
    engine.Configure(15, 1, 0, false);
    QElapsedTimer run;
    run.start();
    QTest::mouseClick(main.Page()->Control<CSKImageButton>(1098), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return watch.finished_; }, 600'000)) {
      state.SkipWithError("the run did not finish");
      return;
    }
    state.SetIterationTime(run.nsecsElapsed() / 1e9);
    state.counters["messages"] = static_cast<double>(watch.handled_);
    const double handled = static_cast<double>(std::max(1L, watch.handled_));
    state.counters["us_per_message"] = watch.total_ns_ / 1e3 / handled;
    state.counters["cpu_us_per_message"] = watch.total_cpu_ns_ / 1e3 / handled;
    state.counters["longest_message_ms"] = watch.longest_message_ / 1e6;
    state.counters["longest_message_cpu_ms"] = watch.longest_message_cpu_ / 1e6;
    state.counters["longest_stall_ms"] =
        std::max<qint64>(0, watch.longest_gap_ - UiThreadWatch::kBeat * 1'000'000) / 1e6;
    state.counters["longest_stall_cpu_ms"] = watch.longest_gap_cpu_ / 1e6;
    state.counters["names_per_s"] = names / (run.nsecsElapsed() / 1e9);
  }
  (void)server;
}
BENCHMARK(BM_RunOfFifteenWorkers)
    ->Arg(3000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro

int main(int argc, char** argv) {
  tessaro::bench::PageBenchProgram program(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
