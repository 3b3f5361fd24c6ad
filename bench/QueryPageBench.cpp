// The query page's paths where users wait, offscreen with the installed skin:
// - a paste of 100,000 names into the add dialog, and its 确定 adding them to the query list;
//
//   cmake --build build --target query_page_bench && build/bench/query_page_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <filesystem>

#include "base/ProgramDir.h"
#include "pages/CDialogAddSearchDomain.h"
#include "query/QueryEngine.h"
#include "skin/CSKMultiLineEdit.h"
#include "skin/SkinLook.h"
#include "skin/UiConfig.h"
#include "startup/ResourceLoaders.h"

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
    auto* box = dialog.Control<CSKMultiLineEdit>(1235);
    state.ResumeTiming();
    box->paste();
    QApplication::processEvents();
    state.PauseTiming();
    if (box->blockCount() < kNames) state.SkipWithError("the paste was cut");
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
    dialog.Control<CSKMultiLineEdit>(1235)->setPlainText(names);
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

}  // namespace
}  // namespace tessaro

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  tessaro::SkinLook::InstallApplicationLook(application);
  tessaro::ProgramDir::Set(TESSARO_BIN_DIR);
  tessaro::ProgramDir::Enter();
  tessaro::RegisterResourceLoaders();
  tessaro::UiConfig::Instance().Load();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
