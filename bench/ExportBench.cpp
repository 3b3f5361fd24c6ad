// Exporting every followed domain to an xlsx workbook, as the followed page's "all rows" export
// does (all rowids, then one record per rowid into the writer), and query results held in
// memory (the writer alone): rows per second and the peak resident memory (ru_maxrss) of the
// exporting process.
//   cmake --build build --target export_bench && build/bench/export_bench
// Databases are built once per size under $TMPDIR/tessaro-export-bench and reused.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ProgramDir.h"
#include "base/Text.h"
#include "export/ExcelExport.h"
#include "store/OtherDomainStore.h"
#include "store/SqliteDb.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using tessaro::OtherDomainStore;

// The database and the export each run in a child process: the connection is process-wide
// and opened once, and the export's peak memory must be its own.
constexpr char kFillFlag[] = "--fill-child";
constexpr char kExportFlag[] = "--export-child";
constexpr char kResultsFlag[] = "--results-child";

// A followed domain with every exported field filled, as a real WHOIS record would be.
tessaro::WhoisResult Row(int n) {
  const std::u16string i = tessaro::Utf8ToUtf16(std::to_string(n));
  tessaro::WhoisResult r;
  r.domain = u"domain" + i + u".com";
  r.registrant_status = u"已注册";
  r.registration_date = u"2001-02-03";
  r.expiration_date = u"2031-02-03";
  r.sponsoring_registrar = u"Registrar " + tessaro::Utf8ToUtf16(std::to_string(n % 100));
  r.registrant_organization = u"某某科技有限公司 " + i;
  r.registrant_name = u"张三 " + i;
  r.administrative_email = u"admin" + i + u"@example.com";
  r.status = u"clientTransferProhibited;serverDeleteProhibited;";
  r.name_server = u"ns1.dns" + i + u".com;ns2.dns" + i + u".com;";
  return r;
}

bool EnterDir(const fs::path& dir) {
  tessaro::ProgramDir::Set(dir);
  return tessaro::ProgramDir::Enter();
}

// Child: makes the database of the directory hold exactly `rows` followed domains.
int RunFill(const fs::path& dir, int rows) {
  if (!EnterDir(dir)) return 1;
  OtherDomainStore& store = OtherDomainStore::Instance();
  if (store.GetTotalCount() == rows) return 0;
  store.DeleteAllFromOther();
  sqlite3* db = tessaro::SqliteDb::Handle();
  tessaro::SqliteDb::Exec(db, u"BEGIN TRANSACTION;");
  for (int n = 0; n < rows; ++n) store.InsertToOther(Row(n));
  tessaro::SqliteDb::Exec(db, u"COMMIT TRANSACTION;");
  return store.GetTotalCount() == rows ? 0 : 1;
}

double CpuSeconds() {
  struct rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Times one export in a child and prints "seconds cpu_seconds rows" for the parent.
template <typename Export>
int TimeExport(Export export_rows) {
  const auto start = std::chrono::steady_clock::now();
  const double cpu_start = CpuSeconds();
  size_t rows = 0;
  const bool written = export_rows(&rows);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.6f %.6f %zu\n", seconds, CpuSeconds() - cpu_start, rows);
  return written ? 0 : 1;
}

// Child: exports every followed domain of the directory.
int RunExport(const fs::path& dir, const fs::path& output) {
  if (!EnterDir(dir)) return 1;
  return TimeExport([&](size_t* rows) {
    std::vector<int> row_ids;
    OtherDomainStore::Instance().GetAllRowIDs(&row_ids);
    *rows = row_ids.size();
    return tessaro::ExcelExport::ExportFollowedDomainsExcel(row_ids, output);
  });
}

// Child: exports `count` query results held in memory: the writer alone, without the database.
int RunResults(int count, const fs::path& output) {
  std::vector<tessaro::WhoisResult> results;
  for (int n = 0; n < count; ++n) results.push_back(Row(n));
  return TimeExport([&](size_t* rows) {
    *rows = results.size();
    return tessaro::ExcelExport::ExportAllResultsExcel(results, output);
  });
}

struct ChildRun {
  bool ok = false;
  std::string out;
  long peak_rss_kib = 0;
};

// Runs this program again with the arguments; collects its output and its resource usage.
ChildRun SpawnSelf(const std::vector<std::string>& args) {
  ChildRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::vector<char*> argv = {const_cast<char*>(self.c_str())};
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  char buffer[256];
  ssize_t count;
  while ((count = read(fds[0], buffer, sizeof buffer)) > 0) run.out.append(buffer, count);
  close(fds[0]);
  if (spawned != 0) return run;
  int status = 0;
  struct rusage usage = {};
  wait4(pid, &status, 0, &usage);
  run.peak_rss_kib = usage.ru_maxrss;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// Runs one timed export child and reports: rows per second of wall time, the CPU seconds (user
// and system, steadier on a machine shared with other work), the peak resident memory of the
// whole child and the size of the workbook.
void ReportChild(benchmark::State& state, const std::vector<std::string>& args,
                 const fs::path& output) {
  const ChildRun run = SpawnSelf(args);
  double seconds = 0, cpu_seconds = 0;
  size_t rows = 0;
  if (!run.ok || std::sscanf(run.out.c_str(), "%lf %lf %zu", &seconds, &cpu_seconds, &rows) != 3 ||
      rows != static_cast<size_t>(state.range(0))) {
    state.SkipWithError("the export failed");
    return;
  }
  state.SetIterationTime(seconds);
  state.counters["rows_per_s"] = rows / seconds;
  state.counters["cpu_s"] = cpu_seconds;
  state.counters["peak_rss_MiB"] = run.peak_rss_kib / 1024.0;
  state.counters["file_MiB"] = fs::file_size(output) / (1024.0 * 1024.0);
}

fs::path BenchDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / "tessaro-export-bench" / name;
  fs::create_directories(dir);
  return dir;
}

void BM_ExportFollowedXlsx(benchmark::State& state) {
  const std::string rows = std::to_string(state.range(0));
  const fs::path dir = BenchDir(rows);
  if (!SpawnSelf({kFillFlag, dir.string(), rows}).ok) {
    state.SkipWithError("cannot fill the database");
    return;
  }
  const fs::path output = dir / "followed.xlsx";
  for (auto _ : state) ReportChild(state, {kExportFlag, dir.string(), output.string()}, output);
}
BENCHMARK(BM_ExportFollowedXlsx)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The peak memory here includes the results themselves (about 1 KiB each).
void BM_ExportResultsXlsx(benchmark::State& state) {
  const fs::path output = BenchDir("results") / "results.xlsx";
  for (auto _ : state) {
    ReportChild(state, {kResultsFlag, std::to_string(state.range(0)), output.string()}, output);
  }
}
BENCHMARK(BM_ExportResultsXlsx)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], kFillFlag) == 0)
    return RunFill(argv[2], std::atoi(argv[3]));
  if (argc == 4 && std::strcmp(argv[1], kExportFlag) == 0) return RunExport(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], kResultsFlag) == 0) {
    return RunResults(std::atoi(argv[2]), argv[3]);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
