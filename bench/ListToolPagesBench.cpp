// The generator and analyzer pages where users wait, beside their logic alone, measured the
// same way in the same program: offscreen, with the installed skin, each page in the program's
// main window.
// - Join: "开始生成" on a front box of 10,000 lines and a back box of 1,000 (10,000,000 names),
//   its question answered Yes, up to the prefix box painted; the logic alone is
//   DomainGenerator::Join on the same texts.
// - AnalyzeAuto / AnalyzeManual: "自动分析" (the page's first conditions) or "手动分析" (hyphens,
//   .com, .cn and all pinyin conditions) on an input box of 1,000,000 names, up to both boxes
//   painted; the logic alone is the DomainAnalyzer's call with the same conditions.
// - HandOver: "加入查询列表" for 500,000 prefixes with .com and .cn, up to the query page showing
//   its 1,000,000 names (the query list's own cost, for comparison).
// Counters: ui_blocked_ms is how long the UI thread handled no event (the window showed the busy
// cursor), ui_cpu_ms its own processor time, peak_MiB the process's high-water mark above what it
// held when the click came. Run every case in a process of its own for its peak:
//
//   cmake --build build --target list_tool_pages_bench && bench/list_tool_pages.sh

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <filesystem>
#include <functional>

#include "ListToolsInputs.h"
#include "app/CMainDlg.h"
#include "app/GuiMessageSink.h"
#include "listtools/DomainAnalyzer.h"
#include "listtools/DomainGenerator.h"
#include "query/QueryEngine.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKListEdit.h"
#include "skin/DialogHost.h"
#include "skin/DialogResult.h"
#include "skin/SkinLook.h"
#include "skin/UiConfig.h"
#include "startup/ResourceLoaders.h"
#include "support/TempProgramDir.h"

namespace tessaro {
namespace {

// Answers every question Yes and asks for no file.
class YesDialogHost final : public DialogHost {
 public:
  int MessageBox(const QString&, const QString&, unsigned) override { return kIdYes; }
  QString FileName(const FileRequest&) override { return {}; }
};

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The main window on one page, shown as the program shows it; its sink lives as long.
struct MainWindow {
  CMainDlg window;
  GuiMessageSink sink{&window};
  YesDialogHost host;

  explicit MainWindow(int page_button) {
    DialogHost::Install(&host);
    window.Create();
    window.show();
    QTest::mouseClick(window.Control<CSKImageButton>(page_button), Qt::LeftButton);
    QApplication::processEvents();
  }
  ~MainWindow() { DialogHost::Install(nullptr); }
  CSKDialog* Page(int index) const { return window.Page(index); }
};

// Loads what the first use of the list tools loads (the string and pinyin tables, the database
// the usage counts go to), so that neither path times it.
void WarmUp() {
  DomainGenerator::Instance().Join(u"a", u"b", false);
  DomainAnalyzer::Instance().AnalyzeAuto(u"ab.com", AnalyzerConditions());
}

// Times one run of `work` (the logic, or a click and the painting after it) after `prepare`.
// One run: a second would find the memory the first gave back and hide what a user's first
// large list costs (on this kind of machine, mostly the kernel handing out fresh pages).
void Measure(benchmark::State& state, const std::function<void()>& prepare,
             const std::function<void()>& work) {
  WarmUp();
  prepare();
  const double before = bench::ResidentMiB();
  for (auto _ : state) {
    QElapsedTimer wall;
    wall.start();
    const double cpu = ThreadCpuMs();
    work();
    state.SetIterationTime(static_cast<double>(wall.nsecsElapsed()) / 1e9);
    state.counters["ui_blocked_ms"] = static_cast<double>(wall.nsecsElapsed()) / 1e6;
    state.counters["ui_cpu_ms"] = ThreadCpuMs() - cpu;
  }
  state.counters["peak_MiB"] = bench::PeakMiB() - before;
}

// Both paths of an analysis come to the same result.
void CountResultLines(benchmark::State& state) {
  state.counters["result_lines"] =
      static_cast<double>(DomainAnalyzer::Instance().result_lines().size());
}

// Clicks the page's button and lets the window paint what came of it.
void ClickAndPaint(CMainDlg& window, QWidget* button) {
  QTest::mouseClick(button, Qt::LeftButton);
  window.repaint();
}

void BM_JoinLogic(benchmark::State& state) {
  const std::u16string front = bench::JoinFront();
  const std::u16string back = bench::JoinBack();
  Measure(
      state, [] {},
      [&] {
        benchmark::DoNotOptimize(DomainGenerator::Instance().Join(front, back, false).data());
      });
}

void BM_JoinPage(benchmark::State& state) {
  MainWindow main(1260);
  CSKDialog* page = main.Page(CMainDlg::kGeneratorPage);
  page->Control<CSKListEdit>(1021)->TakeText(bench::JoinFront());
  page->Control<CSKListEdit>(1026)->TakeText(bench::JoinBack());
  Measure(
      state, [] {}, [&] { ClickAndPaint(main.window, page->Control(1022)); });
  if (page->Control<CSKListEdit>(1020)->Lines().LineCount() != 10'000'001) {
    state.SkipWithError("the prefix list was not joined");
  }
}

AnalyzerConditions AllPinyin() {
  AnalyzerConditions conditions;
  conditions.hyphen = true;
  conditions.com = true;
  conditions.cn = true;
  conditions.one_syllable = conditions.two_syllables = conditions.three_syllables = true;
  return conditions;
}

void AnalyzeLogic(benchmark::State& state, bool automatic) {
  const std::u16string input = bench::MillionNames();
  DomainAnalyzer& analyzer = DomainAnalyzer::Instance();
  // Kept, as the page keeps its boxes' texts, so that neither path times giving them back.
  DomainAnalyzer::Outcome outcome;
  Measure(
      state, [] {},
      [&] {
        outcome = automatic ? analyzer.AnalyzeAuto(input, AnalyzerConditions())
                            : analyzer.AnalyzeManual(input, AllPinyin());
      });
  CountResultLines(state);
}

void AnalyzePage(benchmark::State& state, bool automatic) {
  MainWindow main(1264);
  CSKDialog* page = main.Page(CMainDlg::kAnalyzerPage);
  if (!automatic) {
    for (int id : {1054, 1078, 1079, 1081, 1082, 1083}) {
      QTest::mouseClick(page->Control(id), Qt::LeftButton);
    }
  }
  const std::u16string input = bench::MillionNames();
  Measure(
      state, [&] { page->Control<CSKListEdit>(1050)->SetText(input); },
      [&] { ClickAndPaint(main.window, page->Control(automatic ? 1069 : 1068)); });
  CountResultLines(state);
}

void BM_AnalyzeAutoLogic(benchmark::State& state) { AnalyzeLogic(state, true); }
void BM_AnalyzeAutoPage(benchmark::State& state) { AnalyzePage(state, true); }
void BM_AnalyzeManualLogic(benchmark::State& state) { AnalyzeLogic(state, false); }
void BM_AnalyzeManualPage(benchmark::State& state) { AnalyzePage(state, false); }

void BM_HandOverPage(benchmark::State& state) {
  MainWindow main(1260);
  CSKDialog* page = main.Page(CMainDlg::kGeneratorPage);
  QTest::mouseClick(page->Control(1029), Qt::LeftButton);  // .com beside the checked .cn
  std::u16string prefixes;
  for (int i = 0; i < 500'000; ++i) {
    const std::string number = std::to_string(i);
    prefixes += u'n';
    prefixes.append(number.begin(), number.end());
    prefixes += u"\r\n";
  }
  page->Control<CSKListEdit>(1020)->TakeText(std::move(prefixes));
  auto* list = main.Page(CMainDlg::kQueryPage)->Control<CSKListCtrl>(1088);
  Measure(
      state, [] {},
      [&] {
        QTest::mouseClick(page->Control(1027), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return list->ItemCount() == 1'000'000; }, 600'000)) {
          state.SkipWithError("names were lost");
        }
        main.window.repaint();
      });
}

BENCHMARK(BM_JoinLogic)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinPage)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyzeAutoLogic)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyzeAutoPage)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyzeManualLogic)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyzeManualPage)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandOverPage)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  tessaro::SkinLook::InstallApplicationLook(application);
  // A copy of the built program directory: runs count their use in its database.
  setenv("TESSARO_BIN_DIR", TESSARO_BIN_DIR, 0);
  tessaro::test::TempProgramDir program(
      tessaro::test::TempProgramDir::Contents::kInstalledResources);
  std::filesystem::copy(std::filesystem::path(TESSARO_BIN_DIR) / "skin", program.path() / "skin",
                        std::filesystem::copy_options::recursive);
  tessaro::RegisterResourceLoaders();
  tessaro::UiConfig::Instance().Load();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
