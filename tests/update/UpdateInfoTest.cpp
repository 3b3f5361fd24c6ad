/*
 * Checks how the text of a version file becomes an UpdateInfo, through a table of bodies and their
 * expected results, and how FetchUpdateInfo gets that file from a loopback HTTP server named by
 * TESSARO_UPDATE_BASE. The fetch tests set the reply's status and body before each call, and the
 * server's handler reads them at request time.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "registrar/RegistrarWaits.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempProgramDir.h"
#include "update/UpdateInfo.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;

// One file body and what parsing it should give; read says whether ParseUpdateInfo accepts it.
struct VersionFileCase {
  const char* name;
  std::string body;
  bool read;
  std::u16string version;
  bool mandatory;
  std::u16string message;
};

// Names each case in gtest's failure output.
void PrintTo(const VersionFileCase& c, std::ostream* out) { *out << c.name; }

class VersionFileTest : public testing::TestWithParam<VersionFileCase> {};

TEST_P(VersionFileTest, ReadsTheWordsOfTheFile) {
  const VersionFileCase& c = GetParam();
  // Starts from values no case produces, so a refused body is seen to leave the version unchanged.
  UpdateInfo info{u"unchanged", true, u"unchanged"};
  ASSERT_EQ(ParseUpdateInfo(c.body, &info), c.read);
  if (!c.read) {
    EXPECT_EQ(info.version, u"unchanged");
    return;
  }
  EXPECT_EQ(info.version, c.version);
  EXPECT_EQ(info.mandatory, c.mandatory);
  EXPECT_EQ(info.message, c.message);
}

// Words split on any whitespace: only the message's first word is kept ("new version" gives
// "new"), mandatory is true only for the word "1" ("01" and "true" give false), and a version
// alone leaves the message empty.
INSTANTIATE_TEST_SUITE_P(
    Files, VersionFileTest,
    testing::Values(VersionFileCase{"CrLfLines", "2.1\r\n1\r\nabc\r\n", true, u"2.1", true, u"abc"},
                    VersionFileCase{"TwoWordMessage", "2.1\n0\nnew version\n", true, u"2.1", false,
                                    u"new"},
                    VersionFileCase{"Empty", "", false, u"", false, u""},
                    VersionFileCase{"OnlyWhiteSpace", " \r\n\t\r\n ", false, u"", false, u""},
                    VersionFileCase{"VersionOnly", "2.1", true, u"2.1", false, u""},
                    VersionFileCase{"TabsBetweenWords", "\t2.1\t1\tok", true, u"2.1", true, u"ok"},
                    VersionFileCase{"MandatoryIsExactlyOne", "2.1 01 x", true, u"2.1", false, u"x"},
                    VersionFileCase{"MandatoryWordTrue", "2.1 true", true, u"2.1", false, u""},
                    VersionFileCase{"Utf8Message", "1.0.1 0 修复了导出问题", true, u"1.0.1", false,
                                    u"修复了导出问题"}),
    [](const testing::TestParamInfo<VersionFileCase>& info) { return info.param.name; });

// The version file from a host on loopback: what TESSARO_UPDATE_BASE names.
class FetchUpdateInfoTest : public testing::Test {
 protected:
  FetchUpdateInfoTest() {
    // Short registrar waits keep a failing fetch from slowing the suite.
    RegistrarWaits::Set({1000ms, 1000ms});
    http_.server().Get("/update/version.txt",
                       [this](const httplib::Request&, httplib::Response& response) {
                         response.status = status_;
                         response.set_content(body_, "text/plain");
                       });
    http_.Start();
    // The base gets one slash more than Url returns; the first fetch test checks the URL built
    // from it.
    setenv("TESSARO_UPDATE_BASE", (http_.Url("/") + "/").c_str(), 1);
  }

  test::TempProgramDir dir_;
  test::LoopbackHttpServer http_;
  // Status and body of the next reply; each test sets them before it fetches.
  int status_ = 200;
  std::string body_;
};

TEST_F(FetchUpdateInfoTest, ReadsTheHostsVersionFile) {
  body_ = "1.0.1\r\n1\r\n请更新\r\n";
  UpdateInfo info;
  ASSERT_TRUE(FetchUpdateInfo(&info));
  EXPECT_EQ(info.version, u"1.0.1");
  EXPECT_TRUE(info.mandatory);
  EXPECT_EQ(info.message, u"请更新");
  // Trailing slashes of the base are dropped: one slash before "update".
  EXPECT_EQ(VersionFileUrl(), http_.Url("/update/version.txt"));
}

// An error page is no version: its first word would be offered as one.
TEST_F(FetchUpdateInfoTest, AnErrorPageOrAnOversizeReplyIsNoVersion) {
  UpdateInfo info;
  status_ = 404;
  body_ = "404 Not Found";
  EXPECT_FALSE(FetchUpdateInfo(&info));
  status_ = 200;
  // 70 KiB of digits is refused as too large, and a body with only a line break holds no words.
  body_ = std::string(70 * 1024, '9');
  EXPECT_FALSE(FetchUpdateInfo(&info));
  body_ = "\r\n";
  EXPECT_FALSE(FetchUpdateInfo(&info));
  EXPECT_TRUE(info.version.empty());
}

}  // namespace
}  // namespace tessaro
