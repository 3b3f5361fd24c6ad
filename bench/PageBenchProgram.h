#pragma once

// What a benchmark of a page needs around it: the Qt application, offscreen unless told
// otherwise, with the program's look, and a copy of the built program directory (resources,
// skin pictures and the delivered database) as the current directory, so that the runs write
// and count in the copy only. Made first in main; lives until the benchmarks end.

#include <stdlib.h>

#include <QApplication>
#include <filesystem>

#include "skin/SkinLook.h"
#include "skin/UiConfig.h"
#include "support/TempProgramDir.h"

namespace tessaro::bench {

class PageBenchProgram {
 public:
  PageBenchProgram(int& argc, char** argv) : application_(argc, argv) {
    SkinLook::InstallApplicationLook(application_);
    std::filesystem::copy(std::filesystem::path(TESSARO_BIN_DIR) / "skin", program_.path() / "skin",
                          std::filesystem::copy_options::recursive);
    UiConfig::Instance().Load();
  }

 private:
  // Set before the application and the copy are made: they read it.
  struct Environment {
    Environment() {
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      setenv("TESSARO_BIN_DIR", TESSARO_BIN_DIR, 0);
    }
  };

  Environment environment_;
  QApplication application_;
  test::TempProgramDir program_{test::TempProgramDir::Contents::kInstalledResources};
};

}  // namespace tessaro::bench
