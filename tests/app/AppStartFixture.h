#pragma once

#include <QObject>
#include <functional>

#include "app/LoginFixture.h"

namespace tessaro {
class CMainDlg;
}

namespace tessaro::test {

// The whole start-up as the program runs it (CTessaroApp::InitInstance), in the test's program
// directory with the reference registrar, started from another current directory as a desktop
// shortcut would; helpers answer the login and act on the main window once it shows.
class AppStartFixture : public LoginFixture {
 protected:
  AppStartFixture();

  // A counter of statistics_use_info.
  static int Used(const char16_t* item);
  // Logs in with the registrar's account once the login dialog shows.
  void LogInWhenAsked();
  // Calls `act` with the main window once it shows.
  void WhenMainWindowShows(std::function<void(CMainDlg*)> act);

  QObject timers_;
};

}  // namespace tessaro::test
