// A skinned list over 1,000,000 rows: the time from setting the row count to the first painted
// frame, and the time to scroll to the last row and paint it. Offscreen, with the installed skin.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <filesystem>
#include <memory>

#include "skin/CSKDialog.h"
#include "skin/CSKListCtrl.h"
#include "skin/SkinLook.h"
#include "skin/UiConfig.h"

namespace {

// The row count set in both benchmarks; the text source computes each cell on request, so no
// per-row data is stored.
constexpr int kRows = 1'000'000;

struct ListWindow {
  std::unique_ptr<tessaro::CSKDialog> dialog = std::make_unique<tessaro::CSKDialog>(9100);
  // Members are initialised in declaration order, so the dialog exists before the list takes it as
  // parent. Qt parenting then hands the list to the dialog, which deletes it.
  tessaro::CSKListCtrl* list = new tessaro::CSKListCtrl(dialog.get());

  ListWindow() {
    dialog->resize(1000, 660);
    list->setGeometry(2, 40, 996, 600);
    const char* titles[] = {"域名", "注册状态", "注册日期", "到期日期", "注册商", "域名服务器"};
    for (int column = 0; column < 6; ++column) {
      list->InsertColumn(column, QString::fromUtf8(titles[column]), 160);
    }
    list->SetTextSource([](int row, int column) {
      // For row 7 this gives "domain7.com" in column 0 and "value 7-2" in column 2.
      return column == 0 ? QStringLiteral("domain%1.com").arg(row)
                         : QStringLiteral("value %1-%2").arg(row).arg(column);
    });
    dialog->Create();
  }
};

void BM_ListFirstPaint(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    ListWindow window;
    state.ResumeTiming();
    // The timed part is setting the count, showing the dialog and grabbing it; the grab forces the
    // first paint.
    window.list->SetItemCount(kRows);
    window.dialog->show();
    benchmark::DoNotOptimize(window.dialog->grab());
    state.PauseTiming();
    window.dialog->hide();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ListFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListScrollToEnd(benchmark::State& state) {
  ListWindow window;
  window.list->SetItemCount(kRows);
  window.dialog->show();
  window.dialog->grab();
  for (auto _ : state) {
    // Only the viewport is grabbed, so just the list's repaint after the jump is timed. Scrolling
    // back to the top is paused, so every iteration starts from the first row.
    window.list->scrollToBottom();
    benchmark::DoNotOptimize(window.list->viewport()->grab());
    state.PauseTiming();
    window.list->scrollToTop();
    window.list->viewport()->grab();
    state.ResumeTiming();
  }
  // A zero range would mean the list never had rows to scroll through, which would make the times
  // meaningless.
  if (window.list->verticalScrollBar()->maximum() <= 0) state.SkipWithError("list did not scroll");
}
BENCHMARK(BM_ListScrollToEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The platform must be chosen before QApplication is built; a value the caller already set is
  // kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  tessaro::SkinLook::InstallApplicationLook(application);
  // The working directory moves to the build's binary directory before the configuration is
  // loaded.
  std::filesystem::current_path(TESSARO_BIN_DIR);
  tessaro::UiConfig::Instance().Load();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
