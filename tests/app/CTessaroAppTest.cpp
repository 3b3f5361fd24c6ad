/*
 * Runs the whole start-up of CTessaroApp through InitInstance inside AppStartFixture, answering
 * its modal login dialog and driving the main window through hooks set before the start. Each test
 * queues its answers first, with AnswerNextModal, LogInWhenAsked or WhenMainWindowShows, because
 * InitInstance blocks until the login and any main window have ended. Results are read afterwards
 * from the use counters (Used), the setup values, the first-run marker and the boxes that
 * AnsweringDialogHost records instead of showing.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>

#include "app/AppStartFixture.h"
#include "app/CDialogLogin.h"
#include "app/CMainDlg.h"
#include "app/CTessaroApp.h"
#include "app/MainWindowLoop.h"
#include "base/ProgramDir.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "base/TextFormat.h"
#include "platform/FirstRunMarker.h"
#include "skin/CSKComboBox.h"
#include "skin/CSKEdit.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "store/SetupStore.h"
#include "store/SqliteDb.h"
#include "store/StoreTestSupport.h"

namespace tessaro {
namespace {

class TessaroAppTest : public test::AppStartFixture {};

TEST_F(TessaroAppTest, CancellingTheLoginEndsWithoutMainWindowOrUseCount) {
  bool main_window_shown = false;
  // If the window does show, the tray's exit command ends the program, so a failing start cannot
  // hang the test.
  WhenMainWindowShows([&](CMainDlg* window) {
    main_window_shown = true;
    window->OnCommand(CMainDlg::kTrayExitCommand);
  });
  QString empty_id_status;
  // The login is answered from a timer while its own modal loop runs: control 1241 is clicked with
  // no ID entered, the status of control 1244 is kept, then the close box ends the dialog.
  test::AnswerNextModal([&](QWidget* dialog) {
    auto* login = static_cast<CDialogLogin*>(dialog);
    QTest::mouseClick(login->Control<CSKImageButton>(1241), Qt::LeftButton);
    empty_id_status = login->Control<CSKStatic>(1244)->text();
    QTest::mouseClick(login, Qt::LeftButton, {}, login->PartRect(CSKDialog::kClosePart).center());
  });
  CTessaroApp program;
  // InitInstance returns 0 even though the login was cancelled.
  EXPECT_EQ(program.InitInstance(), 0);
  EXPECT_FALSE(main_window_shown);
  // A cancelled login counts no use, but this version's first run is already counted as one setup.
  EXPECT_EQ(Used(u"use_times"), 0);
  EXPECT_EQ(Used(u"setup_times"), 1);
  // The texts came from the program directory, whatever the current directory was.
  EXPECT_EQ(std::filesystem::current_path(), program_.path());
  EXPECT_EQ(empty_id_status, QStringLiteral("请输入禾鸥ID。"));
}

TEST_F(TessaroAppTest, ALoginOpensTheMainWindowUntilItsExitAndCountsEachUse) {
  // Both starts share the fixture's store and marker, so use_times follows start (1, then 2) while
  // setup_times stays 1.
  for (int start = 1; start <= 2; ++start) {
    bool shown_visible = false;
    LogInWhenAsked();
    WhenMainWindowShows([&](CMainDlg* window) {
      shown_visible = true;
      window->close();  // into the tray: the program goes on
      // The exit comes 30 ms later from a timer, after the close has shown that hiding leaves the
      // loop running.
      QTimer::singleShot(30, window, [window] { window->OnCommand(CMainDlg::kTrayExitCommand); });
    });
    CTessaroApp program;
    EXPECT_EQ(program.InitInstance(), 0) << start;
    EXPECT_TRUE(shown_visible) << start;
    EXPECT_EQ(Used(u"use_times"), start);
    EXPECT_EQ(Used(u"setup_times"), 1);  // the second start of the same version is no first run
  }
  // The logged-in account is kept as login_id, and the marker of the current version now exists.
  EXPECT_EQ(SetupStore::GetSetupValue(u"login_id"), kAccount);
  EXPECT_TRUE(FirstRunMarker::Exists(StrRes::Instance().Version()));
}

TEST_F(TessaroAppTest, AnEarlierVersionsMarkerStillCountsTheFirstRunOfThisOne) {
  int error = 0;
  // A marker of another version exists before the start, yet this version's first run must still
  // be counted.
  ASSERT_TRUE(FirstRunMarker::Create(u"0.9.0", &error));
  // Whatever modal dialog comes first is ended with kIdCancel.
  test::AnswerNextModal([](QWidget* dialog) { static_cast<CSKDialog*>(dialog)->done(kIdCancel); });
  CTessaroApp program;
  program.InitInstance();
  EXPECT_EQ(Used(u"setup_times"), 1);
}

TEST_F(TessaroAppTest, AServiceThatCannotBeSetUpIsSaidAndStartUpGoesOn) {
  // A directory stands where the database file should be, so the store cannot be set up.
  std::filesystem::remove(program_.path() / "sqlite.dll");
  std::filesystem::create_directory(program_.path() / "sqlite.dll");  // no database can open
  // The host records message boxes instead of showing them, so caption, text and type can be
  // checked.
  test::AnsweringDialogHost host;
  bool login_shown = false;
  test::AnswerNextModal([&](QWidget* dialog) {
    login_shown = qobject_cast<CDialogLogin*>(dialog) != nullptr;
    static_cast<CSKDialog*>(dialog)->done(kIdCancel);
  });
  CTessaroApp program;
  EXPECT_EQ(program.InitInstance(), 0);
  // Exactly one box is raised, with texts 201 and 200 of the string table, and the login still
  // follows it.
  ASSERT_EQ(host.questions().size(), 1u);
  EXPECT_EQ(host.questions()[0].caption, test::Text(201));
  EXPECT_EQ(host.questions()[0].text, test::Text(200));
  EXPECT_EQ(host.questions()[0].type, 0x10u);
  EXPECT_TRUE(login_shown);
}

// Sound behaviour: a damaged database, or another program's SQLite file, passed for an empty
// store. The start-up's box names the file, the file stays as it was and the login still shows.
TEST_F(TessaroAppTest, ADamagedOrForeignDatabaseIsNamedAndLeftAsItWas) {
  const std::filesystem::path file = program_.path() / "sqlite.dll";
  const auto write_foreign = [&file] { test::WriteForeignDatabase(file); };
  // 4096 copies of one byte value: a file that is no database.
  const auto write_damaged = [&file] { WriteFileBytes(file, std::string(4096, '\x5A')); };
  // Both kinds of damage run in turn, each with a fresh host and a fresh answer for the login.
  for (const auto& damage :
       {std::function<void()>(write_damaged), std::function<void()>(write_foreign)}) {
    damage();
    const std::string before = test::DatabaseBytes(file);
    test::AnsweringDialogHost host;
    bool login_shown = false;
    test::AnswerNextModal([&](QWidget* dialog) {
      login_shown = qobject_cast<CDialogLogin*>(dialog) != nullptr;
      static_cast<CSKDialog*>(dialog)->done(kIdCancel);
    });
    CTessaroApp program;
    EXPECT_EQ(program.InitInstance(), 0);
    ASSERT_EQ(host.questions().size(), 1u);
    EXPECT_EQ(host.questions()[0].caption, test::Text(201));
    // The box text is string 205 formatted with the file's path, so the user sees which file
    // failed.
    EXPECT_EQ(host.questions()[0].text,
              QString::fromStdU16String(
                  FormatText(StrRes::Instance().Get(205), {Utf8ToUtf16(file.string())})));
    EXPECT_TRUE(host.questions()[0].text.contains(QString::fromStdString(file.string())));
    EXPECT_EQ(host.questions()[0].type, 0x10u);
    EXPECT_TRUE(login_shown);
    // The bytes match those read before the start, so the file was neither rewritten nor replaced.
    EXPECT_TRUE(test::DatabaseBytes(file) == before);
  }
}

}  // namespace
}  // namespace tessaro
