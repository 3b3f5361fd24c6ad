/*
 * Tests the add-account dialog against the fixture's registrar. A verified id is trimmed, bound
 * and stored. Inputs refused locally only show a status text and send no request. A wrong password
 * or a failed store leaves nothing stored, and cancel ends with kIdCancel. Each test drives the
 * modal dialog from inside its own loop through RunModalDialog.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "app/CDialogAddVarnelID.h"
#include "app/LoginFixture.h"
#include "app/MainWindowLoop.h"
#include "registrar/AccountStore.h"
#include "skin/CSKEdit.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "store/SqliteDb.h"

namespace tessaro {
namespace {

using test::Text;

class AddAccountTest : public test::LoginFixture {
 protected:
  CSKEdit* Id() { return dialog_.Control<CSKEdit>(1124); }
  CSKEdit* Password() { return dialog_.Control<CSKEdit>(1126); }
  CSKImageButton* AddButton() { return dialog_.Control<CSKImageButton>(1113); }
  QString Status() { return dialog_.Control<CSKStatic>(1210)->text(); }

  void Fill(const QString& id, const QString& password) {
    Id()->clear();
    test::TypeText(Id(), id);
    Password()->clear();
    test::TypeText(Password(), password);
  }
  bool CheckEnded() {
    return test::WaitUntil([&] { return !dialog_.IsChecking(); });
  }

  CDialogAddVarnelID dialog_;
};

TEST_F(AddAccountTest, AVerifiedAccountIsBoundWithItsIdTrimmed) {
  const int result = test::RunModalDialog(dialog_, [&] {
    EXPECT_EQ(Status(), QStringLiteral("请输入禾鸥ID和密码："));
    // The id has a leading blank and tab and two trailing blanks; after the add the field shows it
    // trimmed to tester01.
    Fill(QStringLiteral(" \ttester01  "), QString::fromUtf16(kPassword));
    test::SaveScreenshot(dialog_, "add_account");
    QTest::keyClick(Password(), Qt::Key_Return);  // Enter in the password box adds
    EXPECT_EQ(Status(), Text(293));
    EXPECT_EQ(Id()->text(), QStringLiteral("tester01"));
    // The dialog closes by itself once the registrar has verified the account.
    EXPECT_TRUE(test::WaitUntil([&] { return !dialog_.isVisible(); }));
  });
  EXPECT_EQ(result, kIdOk);
  // The success status is read after the modal loop has returned.
  EXPECT_EQ(Status(), Text(294));
  EXPECT_EQ(dialog_.BoundId(), kAccount);
  ASSERT_EQ(AccountStore::Count(), 1);
  EXPECT_EQ(AccountStore::Get(0, true)->varnel_id, kAccount);
}

struct RefusedCase {
  const char* name;
  const char16_t* id;
  const char16_t* password;
  int status;
};

class AddAccountRefusedTest : public AddAccountTest,
                              public testing::WithParamInterface<RefusedCase> {};

// Refused before any request: the registrar hears nothing.
TEST_P(AddAccountRefusedTest, IsSaidInTheStatusLine) {
  // Binds kAccount beforehand so the BoundId cases are refused as already bound and the count
  // stays at one.
  ASSERT_TRUE(AccountStore::Add(kAccount, kPassword));
  const RefusedCase& c = GetParam();
  const int result = test::RunModalDialog(dialog_, [&] {
    Fill(QString::fromUtf16(c.id), QString::fromUtf16(c.password));
    QTest::mouseClick(AddButton(), Qt::LeftButton);
    EXPECT_EQ(Status(), Text(c.status));
  });
  EXPECT_EQ(result, kIdCancel);
  // Every case is refused before any request reaches the registrar.
  EXPECT_TRUE(registrar_.Requests().empty());
  EXPECT_EQ(AccountStore::Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, AddAccountRefusedTest,
    testing::Values(RefusedCase{"EmptyId", u"", u"pw", 290},
                    RefusedCase{"BlanksOnly", u" \t ", u"pw", 290},
                    RefusedCase{"EmptyPassword", u"new01", u"", 291},
                    RefusedCase{"BoundId", u"tester01", u"pw", 292},
                    RefusedCase{"BoundIdInBlanks", u"  tester01\t", u"pw", 292}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(AddAccountTest, AWrongPasswordShowsTheRegistrarsMessage) {
  const int result = test::RunModalDialog(dialog_, [&] {
    Fill(QStringLiteral("tester01"), QStringLiteral("wrong"));
    QTest::mouseClick(AddButton(), Qt::LeftButton);
    ASSERT_TRUE(CheckEnded());
    // Checked by substring because the status carries the registrar's message; the full text is
    // printed on failure.
    EXPECT_TRUE(Status().contains(QStringLiteral("禾鸥ID或密码错误"))) << Status().toStdString();
    // The button is enabled again for another attempt.
    EXPECT_TRUE(AddButton()->isEnabled());
  });
  EXPECT_EQ(result, kIdCancel);
  EXPECT_EQ(AccountStore::Count(), 0);
}

// The registrar said yes but the account could not be stored: said, and the dialog stays.
TEST_F(AddAccountTest, AnAccountThatCannotBeStoredIsSaidAndNothingIsKept) {
  // The trigger aborts every insert into account_info, so storing fails after the registrar has
  // already accepted.
  ASSERT_EQ(SqliteDb::Exec(SqliteDb::Handle(),
                           u"CREATE TRIGGER refuse BEFORE INSERT ON account_info "
                           u"BEGIN SELECT RAISE(ABORT, 'disk full'); END;"),
            SQLITE_OK);
  const int result = test::RunModalDialog(dialog_, [&] {
    Fill(QStringLiteral("tester01"), QString::fromUtf16(kPassword));
    QTest::mouseClick(AddButton(), Qt::LeftButton);
    ASSERT_TRUE(CheckEnded());
    EXPECT_EQ(Status(), Text(296));
    EXPECT_TRUE(dialog_.isVisible());
  });
  EXPECT_EQ(result, kIdCancel);
  EXPECT_EQ(AccountStore::Count(), 0);
  // Nothing is reported as bound when the store failed.
  EXPECT_TRUE(dialog_.BoundId().empty());
}

TEST_F(AddAccountTest, CancelEndsWithCancel) {
  const int result = test::RunModalDialog(dialog_, [&] {
    Fill(QStringLiteral("tester01"), QString::fromUtf16(kPassword));
    // 1112 is the control that ends the dialog with cancel, as the expected result shows.
    QTest::mouseClick(dialog_.Control<CSKImageButton>(1112), Qt::LeftButton);
  });
  EXPECT_EQ(result, kIdCancel);
  EXPECT_EQ(AccountStore::Count(), 0);
}

}  // namespace
}  // namespace tessaro
