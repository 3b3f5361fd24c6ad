/*
 * Tests the login dialog against the fixture's registrar. The tests cover the first state with and
 * without stored accounts and a stored password shown as a placeholder. They also cover refusals
 * before any request, wrong passwords and an unreachable registrar. A slow check must leave the
 * dialog responsive, and closing during it must drop the late answer. The rest check the tab order
 * and an update offer accepted before the dialog shows.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <thread>

#include "app/AccountCheck.h"
#include "app/CDialogLogin.h"
#include "app/LoginFixture.h"
#include "app/MainWindowLoop.h"
#include "registrar/AccountStore.h"
#include "skin/CSKComboBox.h"
#include "skin/CSKEdit.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "store/SetupStore.h"
#include "store/UsageStats.h"
#include "support/FakeWhoisServer.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;
using test::Text;

class LoginTest : public test::LoginFixture {
 protected:
  CSKComboBox* Account() { return dialog_.Control<CSKComboBox>(1128); }
  CSKEdit* Password() { return dialog_.Control<CSKEdit>(1243); }
  CSKImageButton* LoginButton() { return dialog_.Control<CSKImageButton>(1241); }
  QString Status() { return dialog_.Control<CSKStatic>(1244)->text(); }
  // Turns the fixture's UTF-16 constants into QString.
  static QString Account16(const char16_t* text) { return QString::fromUtf16(text); }

  void TypeAccount(const QString& text) {
    Account()->lineEdit()->clear();
    test::TypeText(Account()->lineEdit(), text);
  }
  void TypePassword(const QString& text) {
    Password()->clear();
    test::TypeText(Password(), text);
  }
  // Whether the control (or a part of it, the combo box's edit) has the dialog's focus.
  bool HasFocus(QWidget* control) {
    QWidget* focus = dialog_.focusWidget();
    // A combo box's focus lands on its line edit, so a descendant of the control counts as well.
    return focus == control || control->isAncestorOf(focus);
  }
  // Waits for the registrar's answer to the check under way.
  bool CheckEnded() {
    return test::WaitUntil([&] { return !dialog_.IsChecking(); });
  }
  // Stores a bound account as an earlier login would have.
  static void Bind(const char16_t* id, const char16_t* password) {
    ASSERT_TRUE(AccountStore::Add(id, password));
  }

  CDialogLogin dialog_;
};

TEST_F(LoginTest, WithoutStoredAccountsANewAccountLogsInAndIsRemembered) {
  const int result = test::RunModalDialog(dialog_, [&] {
    EXPECT_EQ(Account()->count(), 0);
    EXPECT_TRUE(Account()->currentText().isEmpty());
    EXPECT_TRUE(Password()->text().isEmpty());
    EXPECT_EQ(Status(), QStringLiteral("请输入禾鸥ID和密码登录!"));
    EXPECT_TRUE(HasFocus(Account()));
    test::SaveScreenshot(dialog_, "login_empty");
    TypeAccount(Account16(kAccount));
    TypePassword(Account16(kPassword));
    QTest::mouseClick(LoginButton(), Qt::LeftButton);
    // Right after the click the status shows the checking text while the check runs in the
    // background.
    EXPECT_EQ(Status(), Text(683));
    EXPECT_TRUE(dialog_.IsChecking());
    EXPECT_TRUE(test::WaitUntil([&] { return !dialog_.isVisible(); }));
  });
  EXPECT_EQ(result, kIdOk);
  // The success text is still readable after the dialog has closed.
  EXPECT_EQ(Status(), Text(684));
  ASSERT_EQ(AccountStore::Count(), 1);
  EXPECT_EQ(AccountStore::Get(0, true)->password, kPassword);
  // The logged-in id is remembered in the setup store as login_id.
  EXPECT_EQ(SetupStore::GetSetupValue(u"login_id"), kAccount);
}

TEST_F(LoginTest, APickedStoredAccountLogsInWithItsStoredPasswordByEnter) {
  // Bound in this order so kAccount is the second item and its selection must come from login_id,
  // not from the list order.
  Bind(u"other02", u"unused");
  Bind(kAccount, kPassword);
  SetupStore::SetSetupValue(u"login_id", kAccount);
  const int result = test::RunModalDialog(dialog_, [&] {
    ASSERT_EQ(Account()->count(), 2);  // store order
    EXPECT_EQ(Account()->itemText(0), QStringLiteral("other02"));
    EXPECT_EQ(Account()->currentText(), Account16(kAccount));
    // A stored account's password field shows the placeholder Text(687), not the stored password.
    EXPECT_EQ(Password()->text(), Text(687));
    // With an account preselected, focus starts on the password, so Enter logs in.
    EXPECT_TRUE(HasFocus(Password()));
    test::SaveScreenshot(dialog_, "login_stored_account");
    QTest::keyClick(Password(), Qt::Key_Return);
    EXPECT_TRUE(test::WaitUntil([&] { return !dialog_.isVisible(); }));
  });
  EXPECT_EQ(result, kIdOk);
  // A stored account logging in adds nothing to the store.
  EXPECT_EQ(AccountStore::Count(), 2);
}

TEST_F(LoginTest, AWrongPasswordShowsTheRegistrarsMessageAndKeepsTheDialogOpen) {
  const int result = test::RunModalDialog(dialog_, [&] {
    TypeAccount(Account16(kAccount));
    TypePassword("not-the-password");
    QTest::mouseClick(LoginButton(), Qt::LeftButton);
    ASSERT_TRUE(CheckEnded());
    EXPECT_TRUE(Status().contains(QStringLiteral("禾鸥ID或密码错误"))) << Status().toStdString();
    EXPECT_TRUE(dialog_.isVisible());
    EXPECT_TRUE(LoginButton()->isEnabled());
    EXPECT_TRUE(HasFocus(Password()));  // ready for another try
    test::SaveScreenshot(dialog_, "login_error");
  });
  EXPECT_EQ(result, kIdCancel);  // closed by its close box
  EXPECT_EQ(AccountStore::Count(), 0);
  // A failed login remembers no id.
  EXPECT_EQ(SetupStore::GetSetupValue(u"login_id"), u"");
}

TEST_F(LoginTest, EmptyFieldsAreSaidAndNothingIsSent) {
  test::RunModalDialog(dialog_, [&] {
    QTest::mouseClick(LoginButton(), Qt::LeftButton);
    // An empty account is refused with 681 and an empty password with 682, neither sending a
    // request.
    EXPECT_EQ(Status(), Text(681));
    TypeAccount("tester01");
    QTest::keyClick(Password(), Qt::Key_Return);
    EXPECT_EQ(Status(), Text(682));
    EXPECT_TRUE(dialog_.isVisible());  // Enter and Escape never close it
    QTest::keyClick(&dialog_, Qt::Key_Escape);
    EXPECT_TRUE(dialog_.isVisible());
  });
  EXPECT_TRUE(registrar_.Requests().empty());
}

TEST_F(LoginTest, EditingTheAccountEmptiesThePasswordAndPickingRestoresThePlaceholder) {
  Bind(kAccount, kPassword);
  test::RunModalDialog(dialog_, [&] {
    ASSERT_EQ(Password()->text(), Text(687));
    // Appending a character edits the id, which empties the placeholder.
    QTest::keyClick(Account()->lineEdit(), Qt::Key_End);
    QTest::keyClicks(Account()->lineEdit(), "x");
    EXPECT_TRUE(Password()->text().isEmpty());
    Account()->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which the dialog reacts to, so the user's pick is
    // played by emitting it.
    emit Account()->activated(0);  // the user picks the account from the list again
    EXPECT_EQ(Password()->text(), Text(687));
  });
}

// The placeholder stands only for the picked account: typed over, or with another id typed in
// the box, it is a password like any other.
TEST_F(LoginTest, ThePlaceholderWithATypedIdIsNotTheStoredPassword) {
  Bind(kAccount, kPassword);
  test::RunModalDialog(dialog_, [&] {
    TypeAccount("tester01 ");  // not the stored id: a blank more
    Password()->setText(Text(687));
    // The password equals the placeholder but the id differs, so it is sent as a typed password
    // and the registrar refuses it.
    QTest::mouseClick(LoginButton(), Qt::LeftButton);
    ASSERT_TRUE(CheckEnded());
    EXPECT_TRUE(dialog_.isVisible());
  });
  // Only the account bound beforehand is stored.
  EXPECT_EQ(AccountStore::Count(), 1);
}

TEST_F(LoginTest, ALoginIdOfNoStoredAccountSelectsTheFirst) {
  Bind(u"first01", u"p1");
  Bind(u"second02", u"p2");
  // Differs from the stored id only in case, so no account matches and the first is selected.
  SetupStore::SetSetupValue(u"login_id", u"SECOND02");  // the comparison is exact
  test::RunModalDialog(dialog_, [&] {
    EXPECT_EQ(Account()->currentIndex(), 0);
    EXPECT_EQ(Account()->currentText(), QStringLiteral("first01"));
  });
}

TEST_F(LoginTest, AStoredAccountKeepsItsStoredPasswordWhenAnotherOneLogsIn) {
  Bind(kAccount, u"old-password");
  // The registrar now expects the new password for tester01.
  registrar_.AddAccount("tester01", "new-password");  // changed at the registrar since
  const int result = test::RunModalDialog(dialog_, [&] {
    // Typing over the placeholder of the preselected account sends the typed password.
    TypePassword("new-password");
    QTest::mouseClick(LoginButton(), Qt::LeftButton);
    EXPECT_TRUE(test::WaitUntil([&] { return !dialog_.isVisible(); }));
  });
  EXPECT_EQ(result, kIdOk);
  // A login with a typed password does not overwrite the stored one.
  EXPECT_EQ(AccountStore::Get(0, true)->password, u"old-password");
}

TEST_F(LoginTest, AnUnreachableRegistrarIsSaidWithoutHanging) {
  // Points the API base at a loopback port with no listener, so the request fails on connecting.
  setenv("TESSARO_API_BASE",
         ("http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort())).c_str(), 1);
  CDialogLogin dialog;  // ApiBase is read once: the first request comes after the change
  const auto started = std::chrono::steady_clock::now();
  test::RunModalDialog(dialog, [&] {
    auto* account = dialog.Control<CSKComboBox>(1128);
    QTest::keyClicks(account->lineEdit(), "tester01");
    QTest::keyClicks(dialog.Control<CSKEdit>(1243), "whatever");
    QTest::keyClick(dialog.Control<CSKEdit>(1243), Qt::Key_Return);
    ASSERT_TRUE(test::WaitUntil([&] { return !dialog.IsChecking(); }));
    EXPECT_EQ(dialog.Control<CSKStatic>(1244)->text(), Text(297));
  });
  // The failure must be reported well within five seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

// The registrar answers slowly: while its check runs on its thread, the dialog keeps handling
// events, paints and can be moved.
TEST_F(LoginTest, TheDialogStaysPaintedAndMovableWhileTheRegistrarChecks) {
  // Each request is held 300 ms by the fault plan, then answered normally.
  registrar_.SetFaultPlan([](const std::string&) {
    std::this_thread::sleep_for(300ms);
    return registrar::RegistrarServer::Fault::kNone;
  });
  int paints_during_check = 0;
  test::RunModalDialog(dialog_, [&] {
    TypeAccount(Account16(kAccount));
    TypePassword(Account16(kPassword));
    QTest::mouseClick(LoginButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog_.IsChecking());
    EXPECT_FALSE(Account()->isEnabled());  // what is being checked cannot change meanwhile
    const QPoint moved = dialog_.pos() + QPoint(40, 30);
    dialog_.move(moved);
    const auto started = std::chrono::steady_clock::now();
    // Repaints and waits in 20 ms steps while the check runs, capped at 5 s; a 300 ms check allows
    // about fifteen turns against the five required.
    while (dialog_.IsChecking() && std::chrono::steady_clock::now() - started < 5s) {
      dialog_.update();
      QTest::qWait(20);
      // Counted only while the check still runs, so the count shows the loop kept turning during
      // it.
      if (dialog_.IsChecking()) ++paints_during_check;
    }
    // The move took effect while the check ran.
    EXPECT_EQ(dialog_.pos(), moved);
  });
  EXPECT_GE(paints_during_check, 5);
}

TEST_F(LoginTest, ClosingDuringTheCheckEndsTheDialogAndDropsTheLateAnswer) {
  registrar_.SetFaultPlan([](const std::string&) {
    std::this_thread::sleep_for(200ms);
    return registrar::RegistrarServer::Fault::kNone;
  });
  const int result = test::RunModalDialog(dialog_, [&] {
    TypeAccount(Account16(kAccount));
    TypePassword(Account16(kPassword));
    QTest::mouseClick(LoginButton(), Qt::LeftButton);
    // Clicks the skin's close part while the registrar is still holding its 200 ms answer.
    QTest::mouseClick(&dialog_, Qt::LeftButton, {},
                      dialog_.PartRect(CSKDialog::kClosePart).center());
  });
  EXPECT_EQ(result, kIdCancel);
  // Waits for the background check to end, then leaves time for its late answer to be handled.
  EXPECT_TRUE(test::WaitUntil([] { return !AccountCheck::AnyRunning(); }));
  QTest::qWait(50);
  // The late answer changes neither the result nor the remembered login id.
  EXPECT_EQ(dialog_.result(), kIdCancel);
  EXPECT_EQ(SetupStore::GetSetupValue(u"login_id"), u"");
}

TEST_F(LoginTest, TabGoesFromTheAccountToThePasswordToTheLoginButtonAndRound) {
  test::RunModalDialog(dialog_, [&] {
    dialog_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
    ASSERT_TRUE(HasFocus(Account()));
    // Tab goes to whatever has focus, so the dialog's real focus chain is followed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(HasFocus(Password()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(HasFocus(LoginButton()));
    // The skinned button draws its own focus frame when reached by keyboard.
    EXPECT_TRUE(LoginButton()->ShowsFocusFrame());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(HasFocus(Account()));
  });
}

TEST(LoginUpdateOfferTest, AnAcceptedOfferEndsTheDialogAtOnceWithCancel) {
  // Runs without the login fixture; UiTestProgram supplies the program around the dialog.
  test::UiTestProgram program;
  bool offered = false;
  // The offer callback returns true, so DoModal ends at once with cancel and the dialog is not
  // shown.
  CDialogLogin dialog([&] {
    offered = true;
    return true;
  });
  EXPECT_EQ(dialog.DoModal(), kIdCancel);
  EXPECT_TRUE(offered);
  EXPECT_TRUE(dialog.UpdateAccepted());
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace tessaro
