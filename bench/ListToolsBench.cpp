// The list tools at their largest: every four-letter combination, a join of 10,000,000 names and
// the analysis of 1,000,000 names. Run each case in a process of its own, so that "peak_MiB"
// (the process's high-water mark minus what it held when the case began) is that case's alone:
//
//   cmake --build build --target listtools_bench
//   for f in Generate Join AnalyzeAuto AnalyzeManual; do
//     build/bench/listtools_bench --benchmark_filter=$f; done

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ListToolsInputs.h"
#include "base/ProgramDir.h"
#include "base/StrRes.h"
#include "listtools/DomainAnalyzer.h"
#include "listtools/DomainGenerator.h"
#include "listtools/PinyinTable.h"

namespace tessaro {
namespace {

using bench::kMiB;
using bench::PeakMiB;
using bench::ResidentMiB;

// A program directory with the shipped resources in a temporary folder, so that the usage
// counters go to a database of its own and never into the build's delivered one.
void EnterProgramDir() {
  static const bool entered = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tessaro-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return false;
    std::filesystem::copy(std::filesystem::path(TESSARO_BIN_DIR) / "res",
                          std::filesystem::path(pattern) / "res",
                          std::filesystem::copy_options::recursive);
    ProgramDir::Set(pattern);
    StrRes::RegisterLoader(StrRes::LoaderSlot::kPinyin, PinyinTable::LoadInstalled);
    return ProgramDir::Enter();
  }();
  if (!entered) abort();
}

void BM_Generate26Pow4(benchmark::State& state) {
  size_t lines = 0;
  for (auto _ : state) {
    const DomainGenerator::Combinations result = DomainGenerator::GenerateCombinations(4, 0, true);
    lines = result.text->size() / 6;
    benchmark::DoNotOptimize(result.text->data());
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_Generate26Pow4)->Unit(benchmark::kMillisecond);

// "开始生成" on a front box of 10,000 four-letter lines and a back box of 1,000 three-digit lines.
void BM_Join10M(benchmark::State& state) {
  EnterProgramDir();
  const std::u16string front = bench::JoinFront();
  const std::u16string back = bench::JoinBack();
  DomainGenerator& generator = DomainGenerator::Instance();
  const double before = ResidentMiB();
  double result_mib = 0;
  for (auto _ : state) {
    const std::u16string text = generator.Join(front, back, false);
    result_mib = static_cast<double>(text.size() * sizeof(char16_t)) / kMiB;
    benchmark::DoNotOptimize(text.data());
  }
  const double peak = PeakMiB() - before;
  state.counters["result_MiB"] = result_mib;
  state.counters["peak_MiB"] = peak;
  state.counters["peak_per_result"] = peak / result_mib;
}
BENCHMARK(BM_Join10M)->Unit(benchmark::kMillisecond)->Iterations(3);

void RunAnalysis(benchmark::State& state, bool automatic) {
  EnterProgramDir();
  const std::u16string input = bench::MillionNames();
  AnalyzerConditions conditions;
  conditions.hyphen = true;
  conditions.com = true;
  conditions.cn = true;
  conditions.one_syllable = conditions.two_syllables = conditions.three_syllables = true;
  DomainAnalyzer& analyzer = DomainAnalyzer::Instance();
  const double before = ResidentMiB();
  size_t lines = 0;
  for (auto _ : state) {
    const DomainAnalyzer::Outcome outcome = automatic ? analyzer.AnalyzeAuto(input, conditions)
                                                      : analyzer.AnalyzeManual(input, conditions);
    lines = analyzer.result_lines().size();
    benchmark::DoNotOptimize(outcome.result_text.data());
  }
  state.counters["input_MiB"] = static_cast<double>(input.size() * sizeof(char16_t)) / kMiB;
  state.counters["result_lines"] = static_cast<double>(lines);
  state.counters["peak_MiB"] = PeakMiB() - before;
}

void BM_AnalyzeAuto1M(benchmark::State& state) { RunAnalysis(state, true); }
void BM_AnalyzeManualAllPinyin1M(benchmark::State& state) { RunAnalysis(state, false); }
BENCHMARK(BM_AnalyzeAuto1M)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AnalyzeManualAllPinyin1M)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tessaro

BENCHMARK_MAIN();
