// The followed-domains store on a table of 1,000,000 rows: one 10,000-row page with a keyword
// filter sorted by expiration date, the filtered count and the three expiry counts, and the page
// again while a synchronisation writes owned domains on another thread. After the Google
// Benchmark runs, the same statements are run by the sqlite3 shell on the same file and the
// times are compared (store time / shell time; the store's time is its own thread's).
//   cmake --build build --target store_bench && build/bench/store_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "FollowedBenchTable.h"
#include "base/MessageSink.h"
#include "base/Messages.h"
#include "base/ProgramDir.h"
#include "base/Text.h"
#include "query/WhoisResult.h"
#include "store/LocalTime.h"
#include "store/MyDomainStore.h"
#include "store/OtherDomainStore.h"
#include "store/SetupStore.h"
#include "store/SqliteDb.h"
#include "store/StoreSql.h"

namespace tessaro {
namespace {

constexpr int kRows = 1000000;
constexpr char16_t kKeyword[] = u"ab";

// Stands in for the page: takes every delivered row as the page would (a copy).
class CountingSink final : public MessageSink {
 public:
  void Post(int, std::intptr_t, std::intptr_t) override {}
  std::intptr_t Send(int message, std::intptr_t wparam, std::intptr_t) override {
    if (message == msg::kFollowedRow) {
      last_ = *reinterpret_cast<const WhoisResult*>(wparam);
      ++rows_;
    }
    return 0;
  }
  long rows() const { return rows_; }
  void Reset() { rows_ = 0; }

 private:
  WhoisResult last_;
  long rows_ = 0;
};

CountingSink sink;

// A synchronisation beside the page: batches of 500 owned domains, each in one transaction, for
// as long as the object lives.
class SyncWriter {
 public:
  SyncWriter()
      : thread_([this] {
          for (int batch = 0; !stop_; ++batch) WriteBatch(batch);
        }) {}
  ~SyncWriter() {
    stop_ = true;
    thread_.join();
  }
  long batches() const { return batches_; }

 private:
  void WriteBatch(int batch) {
    StoreSql::InTransaction([batch] {
      MyDomainRecord record;
      record.varnel_id = u"bench";
      for (int i = 0; i < 500; ++i) {
        record.domain_name_id = Utf8ToUtf16(std::to_string(batch * 500 + i));
        record.domain_name = u"owned" + record.domain_name_id + u".com";
        MyDomainStore::Instance().InsertToMyDomainName(record);
      }
      return true;
    });
    ++batches_;
  }

  std::atomic<bool> stop_{false};
  std::atomic<long> batches_{0};
  std::thread thread_;
};

void UsePageFilter() {
  OtherDomainStore& store = OtherDomainStore::Instance();
  store.ResetFilter();
  store.filter().keyword = kKeyword;
  store.filter().sort_column = 4;  // expiration date
  store.filter().ascending = true;
}

// What the store runs, statement by statement, and the operation that runs it.
struct Case {
  const char* name;
  std::function<void()> run;
  std::u16string sql;
};

std::vector<Case> Cases() {
  OtherDomainStore& store = OtherDomainStore::Instance();
  UsePageFilter();
  const std::u16string where = store.filter().WhereClause();
  const int days = SetupStore::RemindBeginDays();
  const std::u16string today = LocalTime::DateText();
  const std::u16string limit = LocalTime::DateText(days);
  return {
      {"GetRowsByPage", [&store] { store.GetRowsByPage(1); },
       u"SELECT rowid, * FROM other " + where + u" ORDER BY expiration_date ASC  limit 0, 10000 ;"},
      {"GetCount", [&store] { store.GetCount(); }, u"SELECT count(*) FROM other " + where + u";"},
      {"GetWillExpireCount", [&store] { store.GetWillExpireCount(); },
       u"SELECT count(*) FROM other WHERE expiration_date BETWEEN '" + today + u"' AND '" + limit +
           u"';"},
      {"GetExpiredCount", [&store] { store.GetExpiredCount(); },
       u"SELECT count(*) FROM other WHERE expiration_date < '" + today +
           u"' AND expiration_date <> '';"},
      {"GetRemindCount", [&store] { store.GetRemindCount(); },
       u"SELECT count(*) FROM other WHERE expiration_date < '" + limit +
           u"' AND expiration_date <> '';"},
  };
}

void BM_GetRowsByPage(benchmark::State& state) {
  UsePageFilter();
  for (auto _ : state) {
    sink.Reset();
    OtherDomainStore::Instance().GetRowsByPage(1);
  }
  state.counters["rows"] = static_cast<double>(sink.rows());
}
BENCHMARK(BM_GetRowsByPage)->Unit(benchmark::kMillisecond);

void BM_GetRowsByPageWhileSyncWrites(benchmark::State& state) {
  UsePageFilter();
  SyncWriter writer;
  for (auto _ : state) {
    sink.Reset();
    OtherDomainStore::Instance().GetRowsByPage(1);
  }
  state.counters["rows"] = static_cast<double>(sink.rows());
  state.counters["sync_batches"] = static_cast<double>(writer.batches());
}
BENCHMARK(BM_GetRowsByPageWhileSyncWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GetCount(benchmark::State& state) {
  UsePageFilter();
  int count = 0;
  for (auto _ : state) count = OtherDomainStore::Instance().GetCount();
  state.counters["rows"] = count;
}
BENCHMARK(BM_GetCount)->Unit(benchmark::kMillisecond);

void BM_GetWillExpireCount(benchmark::State& state) {
  int count = 0;
  for (auto _ : state) count = OtherDomainStore::Instance().GetWillExpireCount();
  state.counters["rows"] = count;
}
BENCHMARK(BM_GetWillExpireCount)->Unit(benchmark::kMillisecond);

void BM_GetExpiredCount(benchmark::State& state) {
  int count = 0;
  for (auto _ : state) count = OtherDomainStore::Instance().GetExpiredCount();
  state.counters["rows"] = count;
}
BENCHMARK(BM_GetExpiredCount)->Unit(benchmark::kMillisecond);

void BM_GetRemindCount(benchmark::State& state) {
  int count = 0;
  for (auto _ : state) count = OtherDomainStore::Instance().GetRemindCount();
  state.counters["rows"] = count;
}
BENCHMARK(BM_GetRemindCount)->Unit(benchmark::kMillisecond);

constexpr int kRepeats = 5;

// Processor time (user and system) rather than wall time, so that other load on the machine
// does not decide the comparison. The store is measured on its own thread (RUSAGE_THREAD), so a
// writer beside it does not count.
double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double StoreSeconds(const std::function<void()>& work) {
  const double start = CpuSeconds(RUSAGE_THREAD);
  work();
  return CpuSeconds(RUSAGE_THREAD) - start;
}

double BestOf(int tries, const std::function<double()>& measure) {
  double best = measure();
  for (int i = 1; i < tries; ++i) best = std::min(best, measure());
  return best;
}

// The shell runs the statement kRepeats times in one process; its start-up (the same run with a
// trivial statement) is subtracted.
double ShellSeconds(const std::string& sql) {
  const auto run = [](const std::string& script_text) {
    std::ofstream("shell.sql") << script_text;
    const double start = CpuSeconds(RUSAGE_CHILDREN);
    if (std::system("sqlite3 -batch sqlite.dll < shell.sql > /dev/null") != 0) {
      std::cerr << "store_bench: the sqlite3 shell failed\n";
    }
    return CpuSeconds(RUSAGE_CHILDREN) - start;
  };
  std::string script;
  for (int i = 0; i < kRepeats; ++i) script += sql + "\n";
  const double with = BestOf(3, [&] { return run(script); });
  const double without = BestOf(3, [&] { return run("SELECT 1;\n"); });
  return (with - without) / kRepeats;
}

void PrintComparison(const std::string& name, const Case& c) {
  const double store = BestOf(3, [&] {
    return StoreSeconds([&] {
             for (int i = 0; i < kRepeats; ++i) c.run();
           }) /
           kRepeats;
  });
  const double shell = ShellSeconds(Utf16ToUtf8(c.sql));
  std::printf("%-34s %14.2f %14.2f %8.2f\n", name.c_str(), store * 1e3, shell * 1e3, store / shell);
}

void CompareWithShell() {
  std::printf("\n%-34s %14s %14s %8s\n", "statement", "store cpu ms", "sqlite3 cpu ms", "ratio");
  const std::vector<Case> cases = Cases();
  for (const Case& c : cases) PrintComparison(c.name, c);
  SyncWriter writer;
  PrintComparison("GetRowsByPage, a sync writing", cases.front());
}

}  // namespace
}  // namespace tessaro

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string dir = (std::filesystem::temp_directory_path() / "tessaro-bench-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) return 1;
  tessaro::ProgramDir::Set(dir);
  tessaro::ProgramDir::Enter();
  tessaro::MessageSink::SetMain(&tessaro::sink);
  tessaro::bench::FillFollowedTable(tessaro::kRows, "store_bench");
  benchmark::RunSpecifiedBenchmarks();
  tessaro::CompareWithShell();
  tessaro::MessageSink::SetMain(nullptr);
  std::filesystem::remove_all(dir);
  return 0;
}
