#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "base/TextFile.h"
#include "support/TempProgramDir.h"

namespace tessaro::fuzz {
namespace {

struct Target {
  const char* name;  // the folder of its seed corpus
  void (*run)(std::string_view input);
};

const Target kTargets[] = {
    {"whois_reply", WhoisReply},         {"rdap_reply", RdapReply},
    {"registrar_reply", RegistrarReply}, {"resource_files", ResourceFiles},
    {"date_parse", DateParse},           {"release_manifest", ReleaseManifest},
};

void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

class SeedReplayTest : public ::testing::TestWithParam<Target> {
 protected:
  // The texts and log of the program (the registrar reader names its flags through them).
  test::TempProgramDir dir_{test::TempProgramDir::Contents::kInstalledResources};
};

// Each seed and every finding kept beside it runs through its target as the fuzzer ran it: a
// crash, a sanitizer report or a broken property ends this test.
TEST_P(SeedReplayTest, EverySeedRunsThroughItsTarget) {
  const std::filesystem::path corpus = std::filesystem::path(TESSARO_CORPUS_DIR) / GetParam().name;
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    seeds.push_back(entry.path());
  }
  EXPECT_GE(seeds.size(), 5u) << corpus;
  for (const std::filesystem::path& seed : seeds) {
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(seed, &bytes)) << seed;
    SCOPED_TRACE(seed.filename().string());
    GetParam().run(bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, SeedReplayTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaro::fuzz
