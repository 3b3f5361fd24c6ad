// The followed-domains page on a table of 1,000,000 rows, offscreen with the installed skin, the
// page hosted in the program's main window and driven through its controls:
// - the first page painted: the first click on the page's button, until the page, its 10,000
//   rows and its counters are drawn;
// - a filtered search sorted by expiration date: a keyword and a suffix, 搜    索, the first
//   page of the matches drawn;
// - a jump to the last page: its number and Enter in the jump box, the page drawn;
// - a delete of 1,000 selected rows: 删除选中项, the page drawn again.
// Each reports the wall time and the UI thread's own processor time.
//
//   cmake --build build --target followed_page_bench && build/bench/followed_page_bench

#include <benchmark/benchmark.h>
#include <time.h>

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "FollowedBenchTable.h"
#include "PageBenchProgram.h"
#include "app/CMainDlg.h"
#include "pages/CDialogOtherDomainName.h"
#include "skin/CSKHeaderCtrl.h"
#include "skin/CSKListCtrl.h"
#include "store/OtherDomainStore.h"
#include "store/SqliteDb.h"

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
