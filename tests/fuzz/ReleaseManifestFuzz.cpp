#include <algorithm>

#include "FuzzTarget.h"
#include "FuzzTargets.h"
#include "update/ReleaseManifest.h"

namespace tessaro::fuzz {
namespace {

bool Same(const tessaro::ReleaseManifest& a, const tessaro::ReleaseManifest& b) {
  if (a.version != b.version || a.files.size() != b.files.size()) return false;
  for (std::size_t i = 0; i < a.files.size(); ++i) {
    const ReleaseFile& x = a.files[i];
    const ReleaseFile& y = b.files[i];
    if (x.path != y.path || x.sha256 != y.sha256 || x.size != y.size ||
        x.executable != y.executable) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Input: a manifest's text as the update host sends it. A refused text changes nothing; what is
// read names only paths inside the program directory that are not the user's data, stays within
// the release limits, and writes out to a text that reads back as the same files in path order.
void ReleaseManifest(std::string_view input) {
  tessaro::ReleaseManifest manifest;
  ReleasePathProblem problem = ReleasePathProblem::kNone;
  std::string detail;
  if (!ReleaseFormat::Parse(input, &manifest, &problem, &detail)) {
    FUZZ_CHECK(problem != ReleasePathProblem::kNone);
    FUZZ_CHECK(manifest.version.empty() && manifest.files.empty());
    return;
  }
  FUZZ_CHECK(ReleaseFormat::IsVersionName(manifest.version));
  FUZZ_CHECK(manifest.files.size() <= ReleaseFormat::kMaxFiles);
  for (const ReleaseFile& file : manifest.files) {
    FUZZ_CHECK(ReleaseFormat::CheckPath(file.path) == ReleasePathProblem::kNone);
    FUZZ_CHECK(file.sha256.size() == 64);
    FUZZ_CHECK(file.size <= ReleaseFormat::kMaxFileBytes);
  }
  tessaro::ReleaseManifest again;
  FUZZ_CHECK(ReleaseFormat::Parse(ReleaseFormat::Write(manifest), &again, &problem, &detail));
  std::sort(manifest.files.begin(), manifest.files.end(),
            [](const ReleaseFile& a, const ReleaseFile& b) { return a.path < b.path; });
  FUZZ_CHECK(Same(again, manifest));
}

}  // namespace tessaro::fuzz

TESSARO_FUZZ_TARGET(tessaro::fuzz::ReleaseManifest)
