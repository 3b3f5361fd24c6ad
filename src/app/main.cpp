#include <QApplication>

#include "app/CMainDlg.h"
#include "app/GuiMessageSink.h"
#include "base/ProgramDir.h"
#include "skin/SkinLook.h"
#include "skin/UiConfig.h"

// The desktop program: for now it opens the main window straight away.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The window only hides when closed; the tray menu's exit ends the program.
  QApplication::setQuitOnLastWindowClosed(false);
  tessaro::ProgramDir::Enter();
  tessaro::SkinLook::InstallApplicationLook(application);
  tessaro::UiConfig::Instance().Load();
  tessaro::CMainDlg main_dialog;
  tessaro::GuiMessageSink sink(&main_dialog);
  main_dialog.DoModal();
  return 0;
}
