#include <gtest/gtest.h>

#include "update/ReleaseManifest.h"

namespace tessaro {
namespace {

using Problem = ReleasePathProblem;

const std::string kHash(64, 'a');

struct PathCase {
  const char* path;
  Problem problem;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }

class ReleasePathTest : public testing::TestWithParam<PathCase> {};

TEST_P(ReleasePathTest, TellsWhatIsWrongWithAPath) {
  EXPECT_EQ(ReleaseFormat::CheckPath(GetParam().path), GetParam().problem) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ReleasePathTest,
    testing::Values(
        PathCase{"tessaro", Problem::kNone}, PathCase{"res/strres.str", Problem::kNone},
        PathCase{"docs/a-b_c+1.txt", Problem::kNone},
        PathCase{"res/sqlite.dll", Problem::kNone},  // only the top level is data
        PathCase{"../tessaro", Problem::kOutside}, PathCase{"res/../../tessaro", Problem::kOutside},
        PathCase{"/usr/bin/tessaro", Problem::kOutside}, PathCase{"", Problem::kMalformed},
        PathCase{"res//a", Problem::kMalformed}, PathCase{"res/", Problem::kMalformed},
        PathCase{"./tessaro", Problem::kMalformed}, PathCase{"a b", Problem::kMalformed},
        PathCase{"res\\a", Problem::kMalformed}, PathCase{"a\tb", Problem::kMalformed},
        PathCase{"a\nb", Problem::kMalformed}, PathCase{"sqlite.dll", Problem::kReserved},
        PathCase{"sqlite.dll-wal", Problem::kReserved},
        PathCase{"sqlite.dll-shm", Problem::kReserved},
        PathCase{"sqlite.dll-journal", Problem::kReserved},
        PathCase{"Test.log", Problem::kReserved}, PathCase{"Test.log.1", Problem::kReserved},
        PathCase{"sync.lock", Problem::kReserved},
        PathCase{"SelfUpdate_Template/tessaro-update", Problem::kReserved},
        PathCase{".update/journal", Problem::kReserved},
        PathCase{"res/.hidden", Problem::kReserved}));

TEST(ReleaseManifestTest, WritesFilesInPathOrderAndReadsThemBack) {
  ReleaseManifest manifest{
      "1.0.1", {{"tessaro", kHash, 31000000, true}, {"res/version.str", kHash, 7, false}}};
  const std::string text = ReleaseFormat::Write(manifest);
  EXPECT_EQ(text, "tessaro-release 1\nversion 1.0.1\nfile " + kHash +
                      " 7 644 res/version.str\nfile " + kHash + " 31000000 755 tessaro\n");
  ReleaseManifest read;
  Problem problem;
  std::string detail;
  ASSERT_TRUE(ReleaseFormat::Parse(text, &read, &problem, &detail)) << detail;
  EXPECT_EQ(read.version, "1.0.1");
  ASSERT_EQ(read.files.size(), 2u);
  EXPECT_EQ(read.files[1].path, "tessaro");
  EXPECT_EQ(read.files[1].size, 31000000u);
  EXPECT_TRUE(read.files[1].executable);
  EXPECT_FALSE(read.files[0].executable);
  EXPECT_EQ(ReleaseFormat::Find(read, "res/version.str"), &read.files[0]);
  EXPECT_EQ(ReleaseFormat::Find(read, "res"), nullptr);
}

struct ManifestCase {
  const char* name;
  std::string text;
  Problem problem;
};

void PrintTo(const ManifestCase& c, std::ostream* out) { *out << c.name; }

class BadManifestTest : public testing::TestWithParam<ManifestCase> {};

TEST_P(BadManifestTest, IsRefusedAsAWhole) {
  ReleaseManifest manifest{"kept", {}};
  Problem problem = Problem::kNone;
  std::string detail;
  EXPECT_FALSE(ReleaseFormat::Parse(GetParam().text, &manifest, &problem, &detail));
  EXPECT_EQ(problem, GetParam().problem);
  EXPECT_FALSE(detail.empty());
  EXPECT_EQ(manifest.version, "kept");
}

const std::string kHead = "tessaro-release 1\nversion 1.0.1\n";
const std::string kLine = "file " + kHash + " 5 644 ";

INSTANTIATE_TEST_SUITE_P(
    Manifests, BadManifestTest,
    testing::Values(
        ManifestCase{"Empty", "", Problem::kMalformed},
        ManifestCase{"OtherFormat", "tessaro-release 2\nversion 1.0.1\n", Problem::kMalformed},
        ManifestCase{"NoVersion", "tessaro-release 1\n", Problem::kMalformed},
        ManifestCase{"VersionThatNamesNoFolder", "tessaro-release 1\nversion ../x\n",
                     Problem::kMalformed},
        ManifestCase{"CrLfLines", "tessaro-release 1\r\nversion 1.0.1\r\n", Problem::kMalformed},
        ManifestCase{"NoLastLineEnd", kHead + kLine + "tessaro", Problem::kMalformed},
        ManifestCase{"UpperCaseHash", kHead + "file " + std::string(64, 'A') + " 5 644 x\n",
                     Problem::kMalformed},
        ManifestCase{"SizeWithLeadingZero", kHead + "file " + kHash + " 05 644 x\n",
                     Problem::kMalformed},
        ManifestCase{"NegativeSize", kHead + "file " + kHash + " -5 644 x\n", Problem::kMalformed},
        ManifestCase{"HugeFile", kHead + "file " + kHash + " 2000000000 644 x\n",
                     Problem::kMalformed},
        ManifestCase{"OtherMode", kHead + "file " + kHash + " 5 777 x\n", Problem::kMalformed},
        ManifestCase{"UnknownLine", kHead + "link a b\n", Problem::kMalformed},
        ManifestCase{"SamePathTwice", kHead + kLine + "x\n" + kLine + "x\n", Problem::kMalformed},
        ManifestCase{"FileWhereAFolderGoes", kHead + kLine + "res\n" + kLine + "res/a\n",
                     Problem::kMalformed},
        ManifestCase{"PathOutside", kHead + kLine + "../../etc/cron.d/x\n", Problem::kOutside},
        ManifestCase{"AbsolutePath", kHead + kLine + "/etc/passwd\n", Problem::kOutside},
        ManifestCase{"TheDatabase", kHead + kLine + "sqlite.dll\n", Problem::kReserved},
        ManifestCase{"TheLog", kHead + kLine + "Test.log\n", Problem::kReserved}),
    [](const testing::TestParamInfo<ManifestCase>& info) { return info.param.name; });

TEST(ReleaseManifestTest, VersionNamesAreFolderNames) {
  for (const char* good : {"1.0.1", "2.0.0-rc.1", "1.0+build_7"}) {
    EXPECT_TRUE(ReleaseFormat::IsVersionName(good)) << good;
  }
  const std::string bad[] = {"", ".", "..", ".1", "1/2", "1 0", "1.0\r", std::string(65, '1')};
  for (const std::string& version : bad) {
    EXPECT_FALSE(ReleaseFormat::IsVersionName(version)) << version;
  }
}

}  // namespace
}  // namespace tessaro
