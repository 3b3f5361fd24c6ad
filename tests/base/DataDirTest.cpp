#include "base/DataDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace tessaro {
namespace {

// $XDG_DATA_HOME counts only when it is an absolute path, as the XDG base directory rules say;
// otherwise the data goes below the home folder.
TEST(DataDirTest, PerUserFolderFollowsXdgDataHome) {
  struct Case {
    const char* xdg_data_home;  // nullptr: unset
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, "/home/ann/.local/share/tessaro"},
      {"", "/home/ann/.local/share/tessaro"},
      {"relative/data", "/home/ann/.local/share/tessaro"},
      {"/srv/ann-data", "/srv/ann-data/tessaro"},
  };
  setenv("HOME", "/home/ann", 1);
  for (const Case& c : cases) {
    if (c.xdg_data_home == nullptr) {
      unsetenv("XDG_DATA_HOME");
    } else {
      setenv("XDG_DATA_HOME", c.xdg_data_home, 1);
    }
    EXPECT_EQ(DataDir::PerUserPath(), c.expected)
        << (c.xdg_data_home ? c.xdg_data_home : "(unset)");
  }
}

}  // namespace
}  // namespace tessaro
