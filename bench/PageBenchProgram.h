#pragma once

// What a benchmark of a page needs around it: the program it runs in and the main window that
// hosts the page.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QTest>
#include <filesystem>

#include "app/CMainDlg.h"
#include "app/GuiMessageSink.h"
#include "skin/CSKImageButton.h"
#include "skin/SkinLook.h"
#include "skin/UiConfig.h"
#include "startup/ResourceLoaders.h"
#include "support/TempProgramDir.h"

namespace tessaro::bench {

// The Qt application, offscreen unless told otherwise, with the program's look and its resource
// loaders, and a copy of the built program directory (resources, skin pictures and the delivered
// database) as the current directory, so that the runs write and count in the copy only. Made
// first in main; lives until the benchmarks end.
class PageBenchProgram {
 public:
  PageBenchProgram(int& argc, char** argv) : application_(argc, argv) {
    SkinLook::InstallApplicationLook(application_);
    std::filesystem::copy(std::filesystem::path(TESSARO_BIN_DIR) / "skin", program_.path() / "skin",
                          std::filesystem::copy_options::recursive);
    RegisterResourceLoaders();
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

// The main window as the program shows it, its message sink living as long.
struct PageBenchWindow {
  CMainDlg window;
  GuiMessageSink sink{&window};

  PageBenchWindow() {
    window.Create();
    window.show();
    QApplication::processEvents();
  }
  void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }
  // Clicks the page's button in the window's title bar.
  void OpenPage(int button) { Click(window.Control<CSKImageButton>(button)); }
  // Everything the last click left to do, then the window drawn as the screen would show it.
  void Paint() {
    QApplication::processEvents();
    benchmark::DoNotOptimize(window.grab());
  }
};

}  // namespace tessaro::bench
