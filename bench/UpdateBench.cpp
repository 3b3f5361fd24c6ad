// What the user waits for in the updater's window: the install of a release (download over
// loopback, size and SHA-256 checks, writing with fsync, the journalled switch), beside its
// floors: fetching the same changed files from the same host, copying them (with and without
// fsync), and the hashing alone.
//   cmake --build build --target update_bench && build/bench/update_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/HttpGet.h"
#include "support/TempProgramDir.h"
#include "update/ReleaseManifest.h"
#include "update/Sha256.h"
#include "update/UpdateFixture.h"
#include "update/Updater.h"

namespace {

namespace fs = std::filesystem;
using tessaro::ReleaseFile;
using tessaro::test::TempProgramDir;
using tessaro::test::UpdateFixture;

// The files 1.0.1 changes.
std::vector<const ReleaseFile*> Changed(const UpdateFixture& fixture) {
  std::vector<const ReleaseFile*> changed;
  for (const ReleaseFile& file : fixture.new_manifest().files) {
    const ReleaseFile* old = tessaro::ReleaseFormat::Find(fixture.old_manifest(), file.path);
    if (old == nullptr || old->sha256 != file.sha256) changed.push_back(&file);
  }
  return changed;
}

std::uint64_t ChangedBytes(const UpdateFixture& fixture) {
  std::uint64_t bytes = 0;
  for (const ReleaseFile* file : Changed(fixture)) bytes += file->size;
  return bytes;
}

class Release {
 public:
  Release() : dir_(Prepared()), fixture_(dir_.path(), {.new_updater = true}) {}
  UpdateFixture& fixture() { return fixture_; }
  const fs::path& dir() const { return dir_.path(); }

 private:
  static TempProgramDir::Contents Prepared() {
    setenv("TESSARO_BIN_DIR", TESSARO_BIN_DIR, 0);
    return TempProgramDir::Contents::kInstalledResources;
  }
  TempProgramDir dir_;
  UpdateFixture fixture_;
};

void BM_InstallRelease(benchmark::State& state) {
  Release release;
  for (auto _ : state) {
    state.PauseTiming();
    release.fixture().ReinstallOldVersion();
    state.ResumeTiming();
    if (!tessaro::RunUpdate(release.fixture().Options(), {}).ok()) {
      state.SkipWithError("the update failed");
      return;
    }
  }
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations() * ChangedBytes(release.fixture())));
}
BENCHMARK(BM_InstallRelease)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the download: the changed files fetched from the same host into memory, unchecked.
void BM_FetchChangedFiles(benchmark::State& state) {
  Release release;
  const UpdateFixture& fixture = release.fixture();
  for (auto _ : state) {
    for (const ReleaseFile* file : Changed(fixture)) {
      tessaro::HttpGetRequest request;
      request.url = fixture.Options().base_url + "/update/" + UpdateFixture::kNewVersion +
                    "/files/" + file->sha256;
      std::string body;
      if (!tessaro::HttpGet::Fetch(request, &body).ok || body.size() != file->size) {
        state.SkipWithError("the fetch failed");
        return;
      }
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ChangedBytes(fixture)));
}
BENCHMARK(BM_FetchChangedFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floors: the changed files copied from the host's folder, as cp would, and each also put
// on the disk (fsync) before the next, as an update that survives a power cut must.
void CopyChangedFiles(benchmark::State& state, bool durable) {
  Release release;
  const UpdateFixture& fixture = release.fixture();
  const fs::path target = release.dir() / "copied";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(target);
    state.ResumeTiming();
    for (const ReleaseFile* file : Changed(fixture)) {
      const fs::path copy = target / file->path;
      fs::create_directories(copy.parent_path());
      fs::copy_file(fixture.release_dir() / "files" / file->sha256, copy);
      if (!durable) continue;
      const int fd = open(copy.c_str(), O_RDONLY | O_CLOEXEC);
      fsync(fd);
      close(fd);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ChangedBytes(fixture)));
}
BENCHMARK_CAPTURE(CopyChangedFiles, cp, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(CopyChangedFiles, cp_fsync, true)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sha256(benchmark::State& state) {
  const std::string bytes(std::size_t{64} << 20, 'x');
  for (auto _ : state) benchmark::DoNotOptimize(tessaro::Sha256::Of(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Sha256)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
