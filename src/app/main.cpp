#include <QApplication>

#include "app/CMainDlg.h"
#include "app/GuiMessageSink.h"
#include "base/Log.h"
#include "base/ProgramDir.h"
#include "skin/SkinLook.h"
#include "skin/UiConfig.h"
#include "startup/ResourceLoaders.h"

// The desktop program: for now it opens the main window straight away.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (!tessaro::ProgramDir::Enter()) return 1;
  tessaro::RegisterResourceLoaders();
  tessaro::SkinLook::InstallApplicationLook(application);
  if (!tessaro::UiConfig::Instance().Load()) {
    tessaro::Log::Error("Can't open file res\\uiconfigure.str!");
  }
  tessaro::CMainDlg main_dialog;
  tessaro::GuiMessageSink sink(&main_dialog);
  main_dialog.Run();
  return 0;
}
