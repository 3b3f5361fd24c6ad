// Whole runs of the query engine against a loopback WHOIS server that answers at once, so the
// time is the engine's own: the pause after every attempt, the hand-out of items and the posting.
// The floor of a run is N x (pause + delay) / threads; "ratio" is the run's time over it.
// The memory figure is what the list holds per queued name (items and the duplicate set). A run
// against a registry that refuses queries coming too fast shows what share of the names gets
// answered and how many requests that costs.
//
//   cmake --build build --target query_engine_bench && build/bench/query_engine_bench

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>

#include "base/Messages.h"
#include "base/ProgramDir.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "query/QueryEngine.h"
#include "support/FakeWhoisServer.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

// The shipped resources (status texts) and a loopback server for every .com name; both live as
// long as the process.
struct Bench {
  test::FakeWhoisServer* server;
  test::RecordingMessageSink* sink;
};

Bench& Setup() {
  static Bench bench = [] {
    ProgramDir::Set(TESSARO_BIN_DIR);
    ProgramDir::Enter();
    auto* server = new test::FakeWhoisServer;
    setenv("TESSARO_WHOIS_SERVERS", (".com=" + server->Address()).c_str(), 1);
    return Bench{server, new test::RecordingMessageSink};
  }();
  return bench;
}

void FillList(QueryEngine& engine, int names) {
  engine.Clear();
  for (int i = 0; i < names; ++i) engine.Add(u"name" + Utf8ToUtf16(std::to_string(i)) + u".com");
}

// Arguments: worker threads, names, delay seconds.
void BM_QueryRun(benchmark::State& state) {
  test::RecordingMessageSink& sink = *Setup().sink;
  const int threads = static_cast<int>(state.range(0));
  const int names = static_cast<int>(state.range(1));
  const int delay = static_cast<int>(state.range(2));
  QueryEngine& engine = QueryEngine::Instance();
  double seconds = 0;
  for (auto _ : state) {
    FillList(engine, names);
    engine.Configure(threads, 1, delay, false);
    const int runs = sink.Count(msg::kQueryRunFinished);
    const auto start = std::chrono::steady_clock::now();
    if (!engine.Start() || !sink.WaitFor(msg::kQueryRunFinished, runs + 1, std::chrono::hours(1))) {
      state.SkipWithError("the run did not finish");
      return;
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (engine.CountPending() != 0) state.SkipWithError("names were left pending");
  }
  const double pause = std::chrono::duration<double>(QueryEngine::kAttemptPause).count() + delay;
  const double floor = names * pause / threads;
  state.counters["floor_s"] = floor;
  state.counters["ratio"] = seconds / floor;
  state.counters["names_per_s"] = names / seconds;
}
BENCHMARK(BM_QueryRun)
    ->ArgNames({"threads", "names", "delay"})
    ->Args({1, 20, 0})
    ->Args({5, 100, 0})
    ->Args({10, 200, 0})
    ->Args({15, 300, 0})
    ->Args({15, 30, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// A registry that wants a pause between queries and refuses the ones that come sooner, as
// CNNIC's "Queried interval is too short" does, against the back-off pauses ten times shorter
// than shipped. How many names get answered, at how many requests, in what time.
// Arguments: worker threads, names, the registry's interval in ms.
void BM_QueryRunAgainstALimitingServer(benchmark::State& state) {
  using namespace std::chrono_literals;
  Bench& bench = Setup();
  const int threads = static_cast<int>(state.range(0));
  const int names = static_cast<int>(state.range(1));
  const std::chrono::milliseconds interval(state.range(2));
  constexpr int kAttempts = 3;
  QueryEngine& engine = QueryEngine::Instance();
  engine.SetBackoffWaits({200ms, 6400ms, 3});
  bench.server->SetMinimumInterval(
      test::FakeWhoisServer::Reply::Text("Queried interval is too short.\r\n"), interval);
  double seconds = 0;
  int requests = 0;
  int answered = 0;
  for (auto _ : state) {
    FillList(engine, names);
    engine.Configure(threads, kAttempts, 0, false);
    const int runs = bench.sink->Count(msg::kQueryRunFinished);
    const int connections = bench.server->Connections();
    const auto start = std::chrono::steady_clock::now();
    if (!engine.Start() ||
        !bench.sink->WaitFor(msg::kQueryRunFinished, runs + 1, std::chrono::hours(1))) {
      state.SkipWithError("the run did not finish");
      return;
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    requests = bench.server->Connections() - connections;
    answered = 0;
    for (const WhoisResult& item : engine.Items()) {
      answered += item.registrant_status == StrRes::Instance().Get(606) ? 1 : 0;
    }
  }
  bench.server->SetMinimumInterval({}, 0ms);
  state.counters["answered_share"] = static_cast<double>(answered) / names;
  state.counters["requests_per_name"] = static_cast<double>(requests) / names;
  // The registry's own limit: one answer per interval.
  const double floor = names * std::chrono::duration<double>(interval).count();
  state.counters["floor_s"] = floor;
  state.counters["ratio"] = seconds / floor;
}
BENCHMARK(BM_QueryRunAgainstALimitingServer)
    ->ArgNames({"threads", "names", "interval_ms"})
    ->Args({10, 200, 100})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// Bytes in use on the heap, large blocks (the item array) included.
size_t HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Heap bytes the list holds per queued name, for names like name12345.com.
void BM_QueuedMemory(benchmark::State& state) {
  Setup();
  QueryEngine& engine = QueryEngine::Instance();
  const int names = static_cast<int>(state.range(0));
  double bytes = 0;
  for (auto _ : state) {
    engine.Clear();
    const size_t before = HeapBytes();
    FillList(engine, names);
    bytes = static_cast<double>(HeapBytes() - before);
  }
  state.counters["bytes_per_name"] = bytes / names;
  state.counters["MiB_per_100000"] = bytes / names * 100000 / (1 << 20);
}
BENCHMARK(BM_QueuedMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Sorting 100,000 names in a random order by the domain column (what a click on its header does).
void BM_SortList(benchmark::State& state) {
  Setup();
  QueryEngine& engine = QueryEngine::Instance();
  std::vector<std::u16string> names;
  for (int i = 0; i < 100000; ++i) {
    names.push_back(u"name" + Utf8ToUtf16(std::to_string(i * 7919 % 1000003)) + u".com");
  }
  std::shuffle(names.begin(), names.end(), std::mt19937(42));
  for (auto _ : state) {
    state.PauseTiming();
    engine.Clear();
    for (const std::u16string& name : names) engine.Add(name);
    state.ResumeTiming();
    engine.Sort(1, true);
  }
}
BENCHMARK(BM_SortList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro

BENCHMARK_MAIN();
