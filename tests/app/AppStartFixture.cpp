/*
 * Helpers for tests that run the program's whole start-up. The constructor points ProgramDir at
 * the test's folder and moves the current directory elsewhere. Used reads a usage counter from the
 * database. The other two helpers schedule actions for the login dialog and for the main window
 * once they appear.
 */
#include "app/AppStartFixture.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/CDialogLogin.h"
#include "app/CMainDlg.h"
#include "app/MainWindowLoop.h"
#include "base/ProgramDir.h"
#include "skin/CSKComboBox.h"
#include "skin/CSKEdit.h"
#include "skin/CSKImageButton.h"
#include "store/SqliteDb.h"

namespace tessaro::test {

AppStartFixture::AppStartFixture() {
  ProgramDir::Set(program_.path());
  // Moved away from the program folder so start-up must find its files through ProgramDir rather
  // than relative paths.
  std::filesystem::current_path("/");
}

int AppStartFixture::Used(const char16_t* item) {
  const std::u16string times = SqliteDb::Scalar(
      u"SELECT times FROM statistics_use_info WHERE item = '" + std::u16string(item) + u"';",
      SqliteDb::Handle());
  // A missing item gives an empty string, on which std::stoi throws and fails the test.
  return std::stoi(std::string(times.begin(), times.end()));
}

void AppStartFixture::LogInWhenAsked() {
  AnswerNextModal([&](QWidget* dialog) {
    auto* login = static_cast<CDialogLogin*>(dialog);
    auto* account = login->Control<CSKComboBox>(1128);
    account->lineEdit()->clear();
    TypeText(account->lineEdit(), QString::fromUtf16(kAccount));
    TypeText(login->Control<CSKEdit>(1243), QString::fromUtf16(kPassword));
    QTest::mouseClick(login->Control<CSKImageButton>(1241), Qt::LeftButton);
  });
}

void AppStartFixture::WhenMainWindowShows(std::function<void(CMainDlg*)> act) {
  auto* poll = new QTimer(&timers_);
  // Stops at the first visible main window, so act runs once.
  QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* main_window = qobject_cast<CMainDlg*>(window);
      if (main_window == nullptr || !main_window->isVisible()) continue;
      poll->stop();
      act(main_window);
      return;
    }
  });
  // Polls every 5 ms; the timer is a child of timers_ and goes with it.
  poll->start(5);
}

}  // namespace tessaro::test
