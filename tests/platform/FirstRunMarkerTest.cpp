/*
 * Tests FirstRunMarker, which keeps in an INI file under the config home the program versions that
 * have already run. Exists is true only for a key in the [FirstRun] section. Create adds a key
 * once, keeps other versions and sections, and escapes characters that would break the file. The
 * file's path follows XDG_CONFIG_HOME and falls back to HOME/.config when that is relative. A
 * folder that cannot be created makes Create fail with a nonzero error.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "base/TextFile.h"
#include "platform/FirstRunMarker.h"
#include "support/TempProgramDir.h"

namespace tessaro {
namespace {

// The user's settings folder in a temporary directory.
class FirstRunMarkerTest : public testing::Test {
 protected:
  FirstRunMarkerTest() { setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1); }

  std::string FileText() const {
    std::string text;
    ReadFileBytes(FirstRunMarker::File(), &text);
    return text;
  }

  test::TempProgramDir dir_;
};

TEST_F(FirstRunMarkerTest, AVersionIsNewUntilItsEntryIsWritten) {
  EXPECT_EQ(FirstRunMarker::File(), dir_.path() / "Tessaro" / "tessaro.ini");
  EXPECT_FALSE(FirstRunMarker::Exists(u"1.0.0"));
  int error = 0;
  ASSERT_TRUE(FirstRunMarker::Create(u"1.0.0", &error));
  EXPECT_TRUE(FirstRunMarker::Exists(u"1.0.0"));
  EXPECT_FALSE(FirstRunMarker::Exists(u"1.0.1"));  // a new version counts as a first run again
  EXPECT_FALSE(FirstRunMarker::Exists(u"1.0"));
  EXPECT_EQ(FileText(), "[FirstRun]\n1.0.0=1\n");
  // Creating an existing version again leaves the file unchanged, with no duplicate key.
  ASSERT_TRUE(FirstRunMarker::Create(u"1.0.0", &error));  // once is enough
  EXPECT_EQ(FileText(), "[FirstRun]\n1.0.0=1\n");
}

TEST_F(FirstRunMarkerTest, OtherVersionsAndSectionsOfTheFileAreKept) {
  dir_.WriteFile("Tessaro/tessaro.ini",
                 "; written by hand\r\n[Window]\nx=10\n[FirstRun]\n0.9.0=1\n[Other]\n1.0.0=1\n");
  EXPECT_FALSE(FirstRunMarker::Exists(u"1.0.0"));  // only entries of [FirstRun] count
  EXPECT_TRUE(FirstRunMarker::Exists(u"0.9.0"));
  int error = 0;
  ASSERT_TRUE(FirstRunMarker::Create(u"1.0.0", &error));
  // CRLF endings are rewritten as LF, the new key goes at the top of [FirstRun] before 0.9.0, and
  // the 1.0.0 under [Other] is left alone.
  EXPECT_EQ(FileText(),
            "; written by hand\n[Window]\nx=10\n[FirstRun]\n1.0.0=1\n0.9.0=1\n[Other]\n1.0.0=1\n");
}

TEST_F(FirstRunMarkerTest, AVersionTextCannotBreakTheFile) {
  const std::u16string odd = u"2.0=beta\n[FirstRun]\n版";
  int error = 0;
  ASSERT_TRUE(FirstRunMarker::Create(odd, &error));
  EXPECT_TRUE(FirstRunMarker::Exists(odd));
  EXPECT_FALSE(FirstRunMarker::Exists(u"2.0"));
  // Percent-escaping turns = into %3D, the newline into %0A, the brackets into %5B and %5D, and
  // the CJK character into its three UTF-8 bytes. The key therefore stays on one line, and
  // Exists(u"2.0") finds nothing because the key is not split at the =.
  EXPECT_EQ(FileText(), "[FirstRun]\n2.0%3Dbeta%0A%5BFirstRun%5D%0A%E7%89%88=1\n");
}

TEST_F(FirstRunMarkerTest, ARelativeConfigFolderFallsBackToTheHomeFolder) {
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  setenv("HOME", dir_.path().c_str(), 1);
  // A relative XDG_CONFIG_HOME is ignored, so HOME/.config is used instead.
  EXPECT_EQ(FirstRunMarker::File(), dir_.path() / ".config" / "Tessaro" / "tessaro.ini");
}

TEST_F(FirstRunMarkerTest, AFolderThatCannotBeMadeIsAFailureWithItsCause) {
  // A plain file named Tessaro takes the place of the folder, so the folder cannot be created.
  dir_.WriteFile("Tessaro", "a file where the folder should be");
  int error = 0;
  EXPECT_FALSE(FirstRunMarker::Create(u"1.0.0", &error));
  EXPECT_NE(error, 0);
  EXPECT_FALSE(FirstRunMarker::Exists(u"1.0.0"));
}

}  // namespace
}  // namespace tessaro
