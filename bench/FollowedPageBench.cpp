// The followed-domains page on a table of 1,000,000 rows, offscreen with the installed skin, the
// page hosted in the program's main window and driven through its controls:
// - the first page painted: the first click on the page's button, until the page, its 10,000
//   rows and its counters are drawn;
// - a filtered search sorted by expiration date: a keyword and a suffix, 搜    索, the first
//   page of the matches drawn;
// - a jump to the last page: its number and Enter in the jump box, the page drawn;
// - a delete of 1,000 selected rows: 删除选中项, the page drawn again;
// - a re-query of 500 rows against a WHOIS server on loopback, until the page is idle again.
// Each reports the wall time and the UI thread's own processor time.
//
//   cmake --build build --target followed_page_bench && build/bench/followed_page_bench

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <functional>
#include <memory>

#include "FollowedBenchTable.h"
#include "PageBenchProgram.h"
#include "app/CMainDlg.h"
#include "pages/CDialogOtherDomainName.h"
#include "platform/WhoisServerOverrides.h"
#include "skin/CSKHeaderCtrl.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKStatic.h"
#include "store/OtherDomainStore.h"
#include "store/SqliteDb.h"
#include "support/FakeWhoisServer.h"

namespace tessaro {
namespace {

constexpr int kRows = 1'000'000;
constexpr int kDeleted = 1'000;

// The UI thread's own processor time.
qint64 ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return qint64{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// The main window with the followed page.
struct MainWindow : bench::PageBenchWindow {
  CDialogOtherDomainName* Page() const {
    return static_cast<CDialogOtherDomainName*>(window.Page(CMainDlg::kFollowedPage));
  }
  CSKListCtrl* List() const { return Page()->Control<CSKListCtrl>(1157); }
  void ShowPage() { OpenPage(1263); }
};

// Times `act` and the repaint after it on the window `main` gives; `prepare` runs untimed before
// each iteration.
void TimeOnPage(benchmark::State& state, const std::function<MainWindow&()>& main,
                const std::function<void()>& prepare, const std::function<void()>& act) {
  qint64 cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    state.ResumeTiming();
    const qint64 before = ThreadCpuNs();
    act();
    main().Paint();
    cpu += ThreadCpuNs() - before;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu / 1e6, benchmark::Counter::kAvgIterations);
  state.counters["rows_shown"] = main().List()->ItemCount();
}

OtherDomainStore& Store() { return OtherDomainStore::Instance(); }

void SortByDomainName() {
  Store().ResetFilter();
  Store().filter().sort_column = 1;
  Store().filter().ascending = true;
}

void BM_FirstPagePainted(benchmark::State& state) {
  SortByDomainName();
  std::unique_ptr<MainWindow> main;
  TimeOnPage(
      state, [&]() -> MainWindow& { return *main; },
      [&] {
        main.reset();
        main = std::make_unique<MainWindow>();
      },
      [&] { main->ShowPage(); });
  if (main->List()->ItemCount() != OtherDomainStore::kPageSize) {
    state.SkipWithError("the first page is not full");
  }
}
BENCHMARK(BM_FirstPagePainted)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_FilteredSearchSortedByExpiration(benchmark::State& state) {
  SortByDomainName();
  MainWindow main;
  main.ShowPage();
  main.Paint();
  CDialogOtherDomainName* page = main.Page();
  // Sorted by expiration date, a keyword anywhere in the prefix and one suffix of four.
  CSKHeaderCtrl* header = main.List()->Header();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(4) + 10, 10));
  page->Control<QLineEdit>(1150)->setText(QStringLiteral("ab"));
  page->Control<QComboBox>(1154)->setCurrentIndex(1);  // .com
  TimeOnPage(
      state, [&]() -> MainWindow& { return main; }, [] {},
      [&] { main.Click(page->Control(1155)); });
  if (Store().filter().sort_column != 4 || Store().filter().keyword != u"ab") {
    state.SkipWithError("the search did not take the filter");
  }
}
BENCHMARK(BM_FilteredSearchSortedByExpiration)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_JumpToTheLastPage(benchmark::State& state) {
  SortByDomainName();
  MainWindow main;
  main.ShowPage();
  main.Paint();
  CDialogOtherDomainName* page = main.Page();
  auto* jump = page->Control<QLineEdit>(1167);
  jump->setText(QString::number(page->Cursor().count()));
  TimeOnPage(
      state, [&]() -> MainWindow& { return main; },
      [&] {
        // Not timed: back from the last page, where the iteration before went.
        if (page->Cursor().HasNext()) return;
        main.Click(page->Control(1165));
        main.Paint();
      },
      [&] { QTest::keyClick(jump, Qt::Key_Return); });
  if (page->Cursor().current() != page->Cursor().count()) {
    state.SkipWithError("the jump did not reach the last page");
  }
}
BENCHMARK(BM_JumpToTheLastPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_DeleteThousandSelectedRows(benchmark::State& state) {
  SortByDomainName();
  MainWindow main;
  main.ShowPage();
  main.Paint();
  CSKListCtrl* list = main.List();
  TimeOnPage(
      state, [&]() -> MainWindow& { return main; },
      [&] {
        // Rows 1,000 to 1,999 of the first page, as a shift-click selects them.
        list->selectionModel()->select(
            QItemSelection(list->model()->index(1000, 0), list->model()->index(1999, 10)),
            QItemSelectionModel::ClearAndSelect);
      },
      [&] { main.Page()->OnCommand(32809); });
  if (Store().GetTotalCount() != kRows - kDeleted * static_cast<int>(state.iterations())) {
    state.SkipWithError("not every selected row was deleted");
  }
}
BENCHMARK(BM_DeleteThousandSelectedRows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// A re-query of 500 rows of the page against a WHOIS server on loopback that answers at once,
// with the shipped pause between queries: from the click on 重新查询 until the page is idle
// again and its rows reloaded. Each answer redraws its own row only, so the UI thread's share
// per answer is small beside a paint of the whole page.
void BM_RequeryOfFiveHundredRows(benchmark::State& state) {
  constexpr int kRequeried = 500;
  test::FakeWhoisServer server;
  server.SetDefaultReply(test::FakeWhoisServer::Reply::Text("No match for the domain.\r\n"));
  setenv("TESSARO_WHOIS_SERVERS", ("whois.verisign-grs.com=" + server.Address()).c_str(), 1);
  WhoisServerOverrides::Reload();
  SortByDomainName();
  Store().filter().suffix = u".com";
  MainWindow main;
  main.ShowPage();
  main.Paint();
  CSKListCtrl* list = main.List();
  auto* progress = main.Page()->Control<QProgressBar>(1225);
  qint64 cpu = 0;
  qint64 answers_cpu = 0;  // until the last answer is shown, before the run writes and ends
  for (auto _ : state) {
    state.PauseTiming();
    list->selectionModel()->select(
        QItemSelection(list->model()->index(0, 0), list->model()->index(kRequeried - 1, 10)),
        QItemSelectionModel::ClearAndSelect);
    state.ResumeTiming();
    const qint64 before = ThreadCpuNs();
    main.Click(main.Page()->Control(1160));
    bool answered = false;
    // Waits without spinning: the page hides its progress bar at the run's end.
    while (progress->isVisible()) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
      if (!answered && progress->value() == kRequeried) {
        answered = true;
        answers_cpu += ThreadCpuNs() - before;
      }
    }
    main.Paint();
    cpu += ThreadCpuNs() - before;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu / 1e6, benchmark::Counter::kAvgIterations);
  state.counters["cpu_us_per_answer"] =
      benchmark::Counter(answers_cpu / 1e3 / kRequeried, benchmark::Counter::kAvgIterations);
  if (main.Page()->Control<CSKStatic>(1240)->text() != QStringLiteral("%1/%1/0").arg(kRequeried)) {
    state.SkipWithError("not every row was answered");
  }
  unsetenv("TESSARO_WHOIS_SERVERS");
  WhoisServerOverrides::Reload();
}
BENCHMARK(BM_RequeryOfFiveHundredRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace tessaro

int main(int argc, char** argv) {
  tessaro::bench::PageBenchProgram program(argc, argv);
  tessaro::bench::FillFollowedTable(tessaro::kRows, "followed_page_bench");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
