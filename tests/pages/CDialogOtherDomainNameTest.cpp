/*
 * Tests the followed-domains page inside the live main window through the shared FollowedPageTest
 * fixture. Rows go into the store with Follow or FollowNumbered before Run; each Run body clicks,
 * types and opens context menus on the page, then checks the list, the page label, the counters,
 * the store and the boxes and file dialogs host_ recorded. Editor dialogs are answered by
 * callbacks queued with AnswerNextModal before the command that opens them, and boxes and file
 * choices are queued on host_ beforehand. Re-query tests give the fake whois server a reply per
 * name and wait for the page's background run to end. Database refusals come from a second sqlite
 * connection holding a write lock, or from a trigger.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <functional>

#include "FollowedPageFixture.h"
#include "ListPageDriving.h"
#include "app/MainWindowLoop.h"
#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "base/TextFormat.h"
#include "export/WorkbookReader.h"
#include "pages/CDialogOtherDomainName.h"
#include "pages/CDialogSearchDomainName.h"
#include "query/QueryEngine.h"
#include "skin/CSKEdit.h"
#include "skin/CSKHeaderCtrl.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "store/OtherDomainStore.h"
#include "store/SqliteDb.h"
#include "support/UsageCount.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;
using Reply = test::FakeWhoisServer::Reply;
using test::AnswerNextModal;
using test::UsageCount;
using test::WaitUntil;

QString Text(int number) { return QString::fromStdU16String(StrRes::Instance().Get(number)); }
// Turns UTF-8 literals, Chinese ones included, into QStrings for comparison with widget text.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
// The current date moved by the given number of days, in yyyy-MM-dd; negative days give a past
// date.
QString DaysFromToday(int days) {
  return QDate::currentDate().addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
}

// Assumes the widget passed in is a CSKDialog, as every modal these tests answer is.
CSKDialog* AsDialog(QWidget* widget) { return static_cast<CSKDialog*>(widget); }
CSKEdit* EditOf(QWidget* dialog, int id) { return AsDialog(dialog)->Control<CSKEdit>(id); }

class FollowedPageTest : public test::FollowedPageTest {};

TEST_F(FollowedPageTest, AnEmptyTableShowsOnePageWithTheFilterSetUp) {
  // Taken before Run, because showing the page counts one visit.
  const int seen = UsageCount(u"see_other_domain");
  Run([&] {
    CDialogOtherDomainName* page = Page();
    ASSERT_EQ(List()->ColumnCount(), 11);
    EXPECT_TRUE(List()->isColumnHidden(0));
    // Column 1 starts as the sort column, so its title carries the ascending mark and the header
    // reports it as sorted.
    EXPECT_EQ(List()->ColumnTitle(1), Text(151) + Q("△"));
    EXPECT_EQ(List()->Header()->SortedItem(), 1);
    // Widths of columns 1 to 10, read with index column - 1.
    const int widths[] = {100, 100, 100, 100, 100, 100, 100, 100, 150, 200};
    for (int column = 1; column < 11; ++column) {
      // Column 1's title has the sort mark, so only the others are compared with plain text:
      // column 4, for example, must read Text(154).
      if (column > 1) {
        EXPECT_EQ(List()->ColumnTitle(column), Text(150 + column)) << column;
      }
      EXPECT_EQ(List()->columnWidth(column), widths[column - 1]) << column;
    }
    EXPECT_EQ(List()->ItemCount(), 0);
    // An empty table still shows page 1 of 1, with both paging buttons disabled and all three
    // counters at 0.
    EXPECT_EQ(StaticText(1351), Q("1/1页"));
    EXPECT_FALSE(Button(1165)->isEnabled());
    EXPECT_FALSE(Button(1166)->isEnabled());
    for (int id : {1134, 1135, 1136}) EXPECT_EQ(StaticText(id), Q("0")) << id;
    EXPECT_EQ(Button(1160)->text(), Text(663));
    EXPECT_FALSE(page->Control(1225)->isVisible());
    EXPECT_FALSE(page->Control(1240)->isVisible());
    for (int id : {1170, 1169}) EXPECT_FALSE(page->Control<QCheckBox>(id)->isChecked()) << id;
    for (int id : {1140, 1141, 1142, 1143}) {
      EXPECT_FALSE(page->Control(id)->isEnabled()) << id;
      EXPECT_EQ(page->Control<QDateEdit>(id)->date(), QDate::currentDate()) << id;
    }
    // Checking box 1169 enables only pickers 1142 and 1143; the second click unchecks it, leaving
    // the filter as it started.
    QTest::mouseClick(page->Control<QCheckBox>(1169), Qt::LeftButton);
    EXPECT_TRUE(page->Control(1142)->isEnabled());
    EXPECT_TRUE(page->Control(1143)->isEnabled());
    EXPECT_FALSE(page->Control(1140)->isEnabled());
    QTest::mouseClick(page->Control<QCheckBox>(1169), Qt::LeftButton);
    EXPECT_EQ(page->Control<CSKEdit>(1144)->text(), Q("0"));
    EXPECT_EQ(page->Control<CSKEdit>(1145)->text(), Q("0"));
    EXPECT_EQ(page->Control<CSKEdit>(1167)->text(), Q("1"));
    auto* position = page->Control<QComboBox>(1152);
    ASSERT_EQ(position->count(), 3);
    EXPECT_EQ(position->itemText(2), Text(224));
    auto* suffix = page->Control<QComboBox>(1154);
    ASSERT_EQ(suffix->count(), 21);
    EXPECT_EQ(suffix->currentText(), Text(221));
    EXPECT_EQ(suffix->itemText(1), Q(".com"));
    EXPECT_EQ(suffix->itemText(20), Q(".网络"));
    EXPECT_EQ(UsageCount(u"see_other_domain"), seen + 1);
    // The window coming back from the tray is no visit of the page; coming back to it is.
    window_.hide();
    window_.show();
    EXPECT_EQ(UsageCount(u"see_other_domain"), seen + 1);
    // Clicking 1261 and then 1263 leaves the page and comes back to it, which counts as the second
    // visit.
    QTest::mouseClick(window_.Control<CSKImageButton>(1261), Qt::LeftButton);
    QTest::mouseClick(window_.Control<CSKImageButton>(1263), Qt::LeftButton);
    EXPECT_EQ(UsageCount(u"see_other_domain"), seen + 2);
    Screenshot("followed_page_empty");
    // Escape and Enter close nothing.
    QTest::keyClick(page->Control(1150), Qt::Key_Escape);
    QTest::keyClick(page->Control(1150), Qt::Key_Return);
    EXPECT_TRUE(page->isVisible());
  });
}

// The editor opened from the page: adding a row by hand, editing one and viewing one, each as a
// user does it, with the list, the counters and the table following.
TEST_F(FollowedPageTest, AddsEditsAndViewsRowsThroughTheEditor) {
  // The three counters then read 2, 1 and 1: one row expires within days and one has already
  // expired.
  const int alpha = Follow(Followed(Q("alpha.com"), DaysFromToday(10)));  // expiring soon
  const int beta = Follow(Followed(Q("beta.com"), DaysFromToday(-5)));    // expired
  Run([&] {
    EXPECT_EQ(Column(1), (QStringList{Q("alpha.com"), Q("beta.com")}));
    EXPECT_EQ(StaticText(1134), Q("2"));
    EXPECT_EQ(StaticText(1135), Q("1"));
    EXPECT_EQ(StaticText(1136), Q("1"));

    // Queued before the menu command, so it acts on the editor the command opens, in add mode
    // (header 246).
    AnswerNextModal([&](QWidget* dialog) {
      EXPECT_EQ(AsDialog(dialog)->Control<CSKStatic>(1323)->text(), Text(246));
      test::TypeText(EditOf(dialog, 1171), Q("gamma.com"));
      test::TypeText(EditOf(dialog, 1129), Q("Added Registrar"));
      QTest::mouseClick(AsDialog(dialog)->Control(1162), Qt::LeftButton);  // no registration date
      QTest::mouseClick(AsDialog(dialog)->Control(3), Qt::LeftButton);
    });
    // A right click below the rows still offers adding; viewing and editing from there open
    // nothing, as the loop at the end checks.
    OpenMenuAt(-1);
    ClickMenuItem(32807);  // 新增信息
    ASSERT_EQ(Column(1), (QStringList{Q("alpha.com"), Q("beta.com"), Q("gamma.com")}));
    // The added row goes to the end of the list, selected and made current, and the store holds
    // three rows.
    EXPECT_EQ(List()->SelectedRows(), std::vector<int>{2});
    EXPECT_EQ(List()->currentIndex().row(), 2);
    EXPECT_EQ(Cell(2, 3), QString());
    EXPECT_EQ(Cell(2, 4), DaysFromToday(0));
    EXPECT_EQ(Cell(2, 5), Q("Added Registrar"));
    EXPECT_EQ(StaticText(1134), Q("3"));
    EXPECT_EQ(StaticText(1135), Q("2"));  // expiring today
    EXPECT_EQ(store_.GetTotalCount(), 3);

    // Opened on row 1, beta.com: the name is read-only and the expiry picker shows the stored
    // date, five days ago.
    AnswerNextModal([&](QWidget* dialog) {
      EXPECT_EQ(EditOf(dialog, 1171)->text(), Q("beta.com"));
      EXPECT_TRUE(EditOf(dialog, 1171)->isReadOnly());
      EXPECT_EQ(AsDialog(dialog)->Control<QDateEdit>(1175)->date(),
                QDate::currentDate().addDays(-5));
      EditOf(dialog, 1129)->selectAll();
      test::TypeText(EditOf(dialog, 1129), Q("Edited Registrar"));
      QTest::mouseClick(AsDialog(dialog)->Control(1163), Qt::LeftButton);  // no expiration date
      Screenshot("followed_page_editor", dialog);
      QTest::mouseClick(AsDialog(dialog)->Control(3), Qt::LeftButton);
    });
    OpenMenuAt(1);
    ClickMenuItem(32808);  // 修改信息
    EXPECT_EQ(Cell(1, 5), Q("Edited Registrar"));
    // Clearing the expiry empties cell 4; the store keeps the organization the editor did not
    // change.
    EXPECT_EQ(Cell(1, 4), QString());
    EXPECT_EQ(Stored(beta).sponsoring_registrar, u"Edited Registrar");
    EXPECT_EQ(Stored(beta).expiration_date, u"");
    EXPECT_EQ(Stored(beta).registrant_organization, u"O'Brien Org");
    // With no expiry date, beta.com no longer counts as expired, so counter 1136 falls to 0.
    EXPECT_EQ(StaticText(1136), Q("0"));
    EXPECT_TRUE(List()->SelectedRows() == std::vector<int>{1});

    // Viewing keeps nothing that was typed.
    AnswerNextModal([&](QWidget* dialog) {
      EXPECT_EQ(dialog->windowTitle(), Text(242));
      EXPECT_EQ(EditOf(dialog, 1171)->text(), Q("alpha.com"));
      test::TypeText(EditOf(dialog, 1129), Q(" typed"));
      QTest::mouseClick(AsDialog(dialog)->Control(3), Qt::LeftButton);
    });
    // Double-clicking a row's name cell opens the editor in view mode on that row, titled
    // Text(242).
    const QRect cell = List()->visualRect(List()->model()->index(0, 1));
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, cell.center());
    // What was typed while viewing reaches neither the store nor the list.
    EXPECT_EQ(Stored(alpha).sponsoring_registrar, u"Old Registrar Ltd.");
    EXPECT_EQ(Cell(0, 5), Q("Old Registrar Ltd."));

    // Viewing or editing from below the rows opens nothing.
    for (int id : {32802, 32808}) {
      OpenMenuAt(-1);
      ClickMenuItem(id);
      QApplication::processEvents();
      EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << id;
    }
    // No box of any kind was raised in the whole sequence.
    EXPECT_TRUE(host_.questions().empty());
  });
}

// A full last page gets a page of its own for the added row.
TEST_F(FollowedPageTest, AddingToTenThousandRowsOpensThePageTwoWithOnlyTheNewRow) {
  // 10000 rows fill exactly one page, so the label reads 1/1.
  FollowNumbered(10000);
  Run([&] {
    EXPECT_EQ(StaticText(1351), Q("1/1页"));
    AnswerNextModal([&](QWidget* dialog) {
      test::TypeText(EditOf(dialog, 1171), Q("a-new.com"));
      QTest::mouseClick(AsDialog(dialog)->Control(3), Qt::LeftButton);
    });
    OpenMenuAt(0);
    ClickMenuItem(32807);
    // The new row sits alone on page 2; the previous-page button is now enabled and the next-page
    // button is not.
    EXPECT_EQ(StaticText(1351), Q("2/2页"));
    EXPECT_EQ(Column(1), QStringList{Q("a-new.com")});
    EXPECT_TRUE(Button(1165)->isEnabled());
    EXPECT_FALSE(Button(1166)->isEnabled());
    EXPECT_EQ(StaticText(1134), Q("10001"));
    Click(1165);
    EXPECT_EQ(StaticText(1351), Q("1/2页"));
    EXPECT_EQ(List()->ItemCount(), 10000);
    EXPECT_EQ(Cell(0, 1), Q("a-new.com"));  // where the sort puts it
  });
}

TEST_F(FollowedPageTest, PagesThroughTenThousandAndOneRows) {
  // A page holds 10000 rows, so 10001 rows give a second page with one row. The names are numbered
  // with six zero-padded digits, so text order follows number order.
  FollowNumbered(10001);
  Run([&] {
    EXPECT_EQ(StaticText(1351), Q("1/2页"));
    ASSERT_EQ(List()->ItemCount(), 10000);
    EXPECT_EQ(Cell(0, 1), Q("n000001.com"));
    EXPECT_EQ(Cell(9999, 1), Q("n010000.com"));
    EXPECT_FALSE(Button(1165)->isEnabled());
    EXPECT_TRUE(Button(1166)->isEnabled());
    Click(1166);
    EXPECT_EQ(StaticText(1351), Q("2/2页"));
    EXPECT_EQ(Column(1), QStringList{Q("n010001.com")});
    EXPECT_FALSE(Button(1166)->isEnabled());
    Click(1165);
    EXPECT_EQ(StaticText(1351), Q("1/2页"));
    EXPECT_EQ(List()->ItemCount(), 10000);

    // The jump box: Enter goes to the page it names; anything else is ignored without a word.
    Jump(Q("2"));
    EXPECT_EQ(StaticText(1351), Q("2/2页"));
    // Zero, a page past the last, letters, a negative number and an empty box all leave page 2
    // shown with its one row.
    for (const char* ignored : {"0", "3", "abc", "-1", ""}) {
      Jump(Q(ignored));
      EXPECT_EQ(StaticText(1351), Q("2/2页")) << ignored;
      EXPECT_EQ(List()->ItemCount(), 1) << ignored;
    }
    // A number followed by other text is read as that number, so this goes to page 1.
    Jump(Q("1页"));
    EXPECT_EQ(StaticText(1351), Q("1/2页"));
    EXPECT_TRUE(host_.questions().empty());
    EXPECT_TRUE(Page()->isVisible());

    // Sorting goes back to page 1 of the new order.
    Click(1166);
    ClickHeader(1);
    EXPECT_EQ(List()->ColumnTitle(1), Text(151) + Q("▽"));
    EXPECT_EQ(StaticText(1351), Q("1/2页"));
    EXPECT_EQ(Cell(0, 1), Q("n010001.com"));
  });
}

// Deleting every row of the last page goes back to the new last page; the rows go in one
// transaction.
TEST_F(FollowedPageTest, DeletesSelectedRowsAndKeepsToTheLastPage) {
  // 10003 rows put three on page 2, which are then all selected and deleted.
  FollowNumbered(10003);
  Run([&] {
    Jump(Q("2"));
    ASSERT_EQ(List()->ItemCount(), 3);
    SelectAll();
    OpenMenuAt(0);
    EXPECT_EQ(List()->SelectedRows().size(), 3u);  // the right click kept the selection
    ClickMenuItem(32809);                          // 删除选中项
    // With page 2 emptied there is one page left, so page 1 is shown and keyboard focus goes back
    // to the list.
    EXPECT_EQ(StaticText(1351), Q("1/1页"));
    EXPECT_EQ(List()->ItemCount(), 10000);
    EXPECT_EQ(StaticText(1134), Q("10000"));
    EXPECT_EQ(window_.focusWidget(), List());

    // Ctrl-click selects rows 0 and 2, n000001 and n000003; once they are deleted, n000002 and
    // n000004 move up to the top.
    ClickRow(0);
    ClickRow(2, Qt::ControlModifier);
    OpenMenuAt(2);
    ClickMenuItem(32809);
    EXPECT_EQ(List()->ItemCount(), 9998);
    EXPECT_EQ(Cell(0, 1), Q("n000002.com"));
    EXPECT_EQ(Cell(1, 1), Q("n000004.com"));
    EXPECT_EQ(store_.GetTotalCount(), 9998);
    EXPECT_TRUE(host_.questions().empty());  // no confirmation
  });
}

TEST_F(FollowedPageTest, DeletingAllAsksFirst) {
  for (const char* name : {"a.com", "b.com", "c.com"}) Follow(Followed(Q(name)));
  Run([&] {
    // Answers are queued before the command: No leaves all three rows, then Yes empties the table
    // and resets the label to 1/1.
    host_.AnswerNextBox(kIdNo);
    OpenMenuAt(0);
    ClickMenuItem(32827);  // 删除全部域名
    ASSERT_EQ(host_.questions().size(), 1u);
    EXPECT_EQ(host_.questions()[0].caption, Text(721));
    EXPECT_EQ(host_.questions()[0].text, Text(720));
    EXPECT_EQ(host_.questions()[0].type, kQuestionBox);
    EXPECT_EQ(List()->ItemCount(), 3);
    host_.AnswerNextBox(kIdYes);
    OpenMenuAt(0);
    ClickMenuItem(32827);
    EXPECT_EQ(List()->ItemCount(), 0);
    EXPECT_EQ(StaticText(1134), Q("0"));
    EXPECT_EQ(StaticText(1351), Q("1/1页"));
    EXPECT_EQ(store_.GetTotalCount(), 0);
  });
}

// Another program holds the database's write lock past the wait: nothing is deleted, the user is
// told so and the rows stay.
TEST_F(FollowedPageTest, ADeleteTheDatabaseRefusesDeletesNothingAndSaysSo) {
  for (const char* name : {"a.com", "b.com"}) Follow(Followed(Q(name)));
  Run([&] {
    // BEGIN IMMEDIATE takes the database's write lock on a second connection, and the rollback
    // only runs after the delete command returns, so the lock is held for the whole delete.
    sqlite3* other_program = nullptr;
    ASSERT_EQ(sqlite3_open("sqlite.dll", &other_program), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other_program, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    SelectAll();
    OpenMenuAt(0);
    ClickMenuItem(32809);
    // Released before the ASSERTs below, so a failed check cannot leave the lock held or the
    // handle open.
    sqlite3_exec(other_program, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other_program);
    ASSERT_EQ(host_.questions().size(), 1u);
    EXPECT_EQ(host_.questions()[0].caption, Text(727));
    EXPECT_EQ(host_.questions()[0].text, Text(726));
    EXPECT_EQ(List()->ItemCount(), 2);
    EXPECT_EQ(store_.GetTotalCount(), 2);
  });
}

// The database refuses the new row: the user is told so and no empty page is left for it.
TEST_F(FollowedPageTest, AnAddTheDatabaseRefusesSaysSoAndLeavesNoEmptyPage) {
  // 20000 rows make two full pages; a successful add would need a third.
  FollowNumbered(20000);
  Run([&] {
    sqlite3* other_program = nullptr;
    ASSERT_EQ(sqlite3_open("sqlite.dll", &other_program), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other_program, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    AnswerNextModal([&](QWidget* dialog) {
      test::TypeText(EditOf(dialog, 1171), Q("refused.com"));
      QTest::mouseClick(AsDialog(dialog)->Control(3), Qt::LeftButton);
    });
    OpenMenuAt(0);
    ClickMenuItem(32807);
    sqlite3_exec(other_program, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other_program);
    ASSERT_EQ(host_.questions().size(), 1u);
    EXPECT_EQ(host_.questions()[0].caption, Text(245));
    EXPECT_EQ(host_.questions()[0].text, Text(245));
    // After the refused add, page 2, still the last page, is shown with its 10000 rows, and the
    // next-page button stays disabled.
    EXPECT_EQ(StaticText(1351), Q("2/2页"));
    EXPECT_EQ(List()->ItemCount(), 10000);
    EXPECT_EQ(Cell(9999, 1), Q("n020000.com"));
    EXPECT_FALSE(Button(1166)->isEnabled());
    EXPECT_EQ(store_.GetTotalCount(), 20000);
  });
}

// Five rows with mixed data: a date with a time, an empty expiry, an empty registration date and a
// fully Chinese name.
class FollowedFilterTest : public FollowedPageTest {
 protected:
  FollowedFilterTest() {
    const struct {
      const char* name;
      const char* registered;
      const char* expires;
    } kRows[] = {{"abc.com", "2010-01-15", "2027-03-01"},
                 {"xabcx.net", "2015-06-30 08:00:00", "2025-01-01"},
                 {"xyabc.cn", "2020-12-31", "2030-06-15"},
                 {"long-name.com", "2001-01-01", ""},
                 {"中文.中国", "", "2028-01-01"}};
    for (const auto& row : kRows) {
      // Followed sets the expiry; the registration date is then written over with the row's own
      // value.
      WhoisResult record = Followed(Q(row.name), Q(row.expires));
      record.registration_date = Q(row.registered).toStdU16String();
      Follow(record);
    }
  }

  // Puts every filter control back as the page starts.
  void ClearControls() {
    for (int id : {1170, 1169}) {
      if (Page()->Control<QCheckBox>(id)->isChecked()) {
        QTest::mouseClick(Page()->Control(id), Qt::LeftButton);
      }
    }
    TypeInto(1144, Q("0"));
    TypeInto(1145, Q("0"));
    TypeInto(1150, QString());
    Page()->Control<QComboBox>(1152)->setCurrentIndex(0);
    Page()->Control<QComboBox>(1154)->setCurrentIndex(0);
  }

  // Clicks the box, assuming it starts unchecked as after ClearControls, then sets both pickers
  // from ISO date strings.
  void CheckDateRange(int check, int from, int to, const char* first, const char* last) {
    QTest::mouseClick(Page()->Control(check), Qt::LeftButton);
    Page()->Control<QDateEdit>(from)->setDate(QDate::fromString(Q(first), Qt::ISODate));
    Page()->Control<QDateEdit>(to)->setDate(QDate::fromString(Q(last), Qt::ISODate));
  }
};

TEST_F(FollowedFilterTest, EveryFilterFindsItsRowsAndShowAllBringsEveryRowBack) {
  const QStringList all = {Q("abc.com"), Q("long-name.com"), Q("xabcx.net"), Q("xyabc.cn"),
                           Q("中文.中国")};
  const struct {
    const char* name;
    std::function<void()> set;
    QStringList expected;
  } kCases[] = {
      {"keyword anywhere",
       [this] { TypeInto(1150, Q("abc")); },
       {Q("abc.com"), Q("xabcx.net"), Q("xyabc.cn")}},
      {"keyword at the start",
       [this] {
         // The spaces around the keyword are trimmed. Position 1 matches at the start, so only
         // abc.com is found.
         TypeInto(1150, Q(" abc "));
         Page()->Control<QComboBox>(1152)->setCurrentIndex(1);
       },
       {Q("abc.com")}},
      {"keyword at the end",
       [this] {
         // The end is that of the name before its suffix: abc and xyabc end in "abc", xabcx does
         // not.
         TypeInto(1150, Q("abc"));
         Page()->Control<QComboBox>(1152)->setCurrentIndex(2);
       },
       {Q("abc.com"), Q("xyabc.cn")}},
      {"suffix",
       [this] { Page()->Control<QComboBox>(1154)->setCurrentIndex(1); },
       {Q("abc.com"), Q("long-name.com")}},
      {"Chinese suffix and keyword",
       [this] {
         Page()->Control<QComboBox>(1154)->setCurrentIndex(8);  // .中国
         TypeInto(1150, Q("中"));
       },
       {Q("中文.中国")}},
      {"minimum length, no maximum",
       [this] { TypeInto(1144, Q("5")); },
       {Q("long-name.com"), Q("xabcx.net"), Q("xyabc.cn")}},
      {"both lengths, 5 followed by letters",
       [this] {
         TypeInto(1144, Q("3"));
         // "5a" is read as 5, so prefixes of 3 to 5 characters match; long-name, with 9, does not.
         TypeInto(1145, Q("5a"));
       },
       {Q("abc.com"), Q("xabcx.net"), Q("xyabc.cn")}},
      {"registration dates, the end day whole",
       [this] { CheckDateRange(1170, 1140, 1141, "2010-01-01", "2015-06-30"); },
       {Q("abc.com"), Q("xabcx.net")}},
      {"expiration dates",
       [this] { CheckDateRange(1169, 1142, 1143, "2026-01-01", "2029-12-31"); },
       {Q("abc.com"), Q("中文.中国")}},
      {"all together",
       [this] {
         Page()->Control<QComboBox>(1154)->setCurrentIndex(1);
         TypeInto(1150, Q("a"));
         TypeInto(1145, Q("3"));
         CheckDateRange(1169, 1142, 1143, "2027-01-01", "2027-12-31");
       },
       {Q("abc.com")}},
  };
  Run([&] {
    const int searches = UsageCount(u"search_other_domain");
    int done = 0;
    for (const auto& c : kCases) {
      ClearControls();
      c.set();
      Click(1155);  // 搜    索
      EXPECT_EQ(Column(1), c.expected) << c.name;
      EXPECT_EQ(StaticText(1351), Q("1/1页")) << c.name;
      EXPECT_EQ(StaticText(1134), Q("5")) << c.name;  // the counters count every row
      // The ninth case, the expiration-date range, is the one captured in the screenshot.
      if (++done == 9) Screenshot("followed_page_filtered");
      // Show all (control 1156) brings back all five rows after every case.
      Click(1156);  // 显示全部
      EXPECT_EQ(Column(1), all) << c.name;
    }
    // Each successful search counts once.
    EXPECT_EQ(UsageCount(u"search_other_domain"), searches + static_cast<int>(std::size(kCases)));
    EXPECT_TRUE(host_.questions().empty());
  });
}

// Prefix lengths that do not read are refused with the message, and the rows shown stay those of
// the last search.
TEST_F(FollowedFilterTest, PrefixLengthsThatDoNotReadAreRefused) {
  const struct {
    const char* minimum;
    const char* maximum;
  } kRefused[] = {{"3", "2"}, {"-1", "0"}, {"", "0"}, {"0", "abc"}, {"0", "-2"}};
  Run([&] {
    TypeInto(1150, Q("abc"));
    Click(1155);
    const QStringList found = {Q("abc.com"), Q("xabcx.net"), Q("xyabc.cn")};
    ASSERT_EQ(Column(1), found);
    const int searches = UsageCount(u"search_other_domain");
    // The keyword is cleared, so only the lengths change; the store's filter keeping "abc" shows
    // each refused search was never applied.
    TypeInto(1150, QString());
    size_t asked = 0;
    for (const auto& c : kRefused) {
      TypeInto(1144, Q(c.minimum));
      TypeInto(1145, Q(c.maximum));
      Click(1155);
      ASSERT_EQ(host_.questions().size(), ++asked) << c.minimum << " " << c.maximum;
      EXPECT_EQ(host_.questions().back().caption, Text(121));
      EXPECT_EQ(host_.questions().back().text, Text(120));
      EXPECT_EQ(host_.questions().back().type, kNoticeBox);
      EXPECT_EQ(Column(1), found) << c.minimum << " " << c.maximum;
      EXPECT_EQ(store_.filter().keyword, u"abc");
    }
    // Refused searches count nothing.
    EXPECT_EQ(UsageCount(u"search_other_domain"), searches);
  });
}

TEST_F(FollowedFilterTest, SortsByAClickedColumnWithItsMark) {
  Run([&] {
    ClickHeader(4);  // 过期日期
    EXPECT_EQ(List()->ColumnTitle(4), Text(154) + Q("△"));
    EXPECT_EQ(List()->ColumnTitle(1), Text(151));
    EXPECT_EQ(List()->Header()->SortedItem(), 4);
    // By expiry ascending: the empty date of long-name.com comes first, then 2025, 2027, 2028 and
    // 2030.
    EXPECT_EQ(Column(1), (QStringList{Q("long-name.com"), Q("xabcx.net"), Q("abc.com"),
                                      Q("中文.中国"), Q("xyabc.cn")}));
    ClickHeader(4);
    EXPECT_EQ(List()->ColumnTitle(4), Text(154) + Q("▽"));
    EXPECT_EQ(Column(1), (QStringList{Q("xyabc.cn"), Q("中文.中国"), Q("abc.com"), Q("xabcx.net"),
                                      Q("long-name.com")}));
    // A search keeps the sort.
    TypeInto(1150, Q("abc"));
    Click(1155);
    // The descending expiry order stays for the matching rows: 2030, 2027, 2025.
    EXPECT_EQ(Column(1), (QStringList{Q("xyabc.cn"), Q("abc.com"), Q("xabcx.net")}));
    // Clicking another column sorts ascending on it and takes the mark off column 4.
    ClickHeader(1);
    EXPECT_EQ(List()->ColumnTitle(1), Text(151) + Q("△"));
    EXPECT_EQ(List()->ColumnTitle(4), Text(154));
    EXPECT_EQ(Column(1), (QStringList{Q("abc.com"), Q("xabcx.net"), Q("xyabc.cn")}));
  });
}

// The registry answers some names and drops others: each row shows its outcome as soon as it is
// done, the answered rows take the new data, the dropped ones keep what was stored.
TEST_F(FollowedPageTest, ReQueryRewritesAnsweredRowsAndKeepsTheStoredDataOfDroppedOnes) {
  // Each row gets its own stored expiry, so stored data can be told apart from newly written data.
  const int answered = Follow(Followed(Q("a-answered.com"), Q("2020-01-01")));
  const int dropped = Follow(Followed(Q("b-dropped.com"), Q("2021-02-02")));
  const int gone = Follow(Followed(Q("c-gone.com"), Q("2022-03-03")));
  const int slow = Follow(Followed(Q("d-slow.com"), Q("2023-04-04")));
  const int unselected = Follow(Followed(Q("e-unselected.com"), Q("2024-05-05")));
  server_.SetReply("=a-answered.com", Registered("a-answered.com", "2005-05-05", "2031-01-02"));
  server_.SetReply("=b-dropped.com", Reply::CloseAtOnce());
  server_.SetReply("=c-gone.com", Reply::Text("No match for \"C-GONE.COM\".\r\n"));
  // d-slow.com's reply comes in timed pieces, which keeps it in flight while the other three
  // finish.
  server_.SetReply("=d-slow.com",
                   Reply::Trickle({"   Domain Name: d-slow.com\r\n",
                                   "   Registry Expiry Date: 2033-03-03T00:00:00Z\r\n"},
                                  150ms, false));
  Run([&] {
    const int requeries = UsageCount(u"whois_research");
    ClickRow(0);
    // Rows 0 to 3 are selected; e-unselected.com is left out, keeps its status and is never sent.
    for (int row : {1, 2, 3}) ClickRow(row, Qt::ControlModifier);
    Click(1160);
    // While running, the button reads Text(664), the selected rows show Text(650), the bar's
    // maximum is the four selected rows and the label starts at 4/0/0.
    EXPECT_EQ(Button(1160)->text(), Text(664));
    EXPECT_EQ(Column(2), (QStringList{Text(650), Text(650), Text(650), Text(650), Q("已注册")}));
    auto* bar = Page()->Control<QProgressBar>(1225);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(Page()->Control(1240)->isVisible());
    EXPECT_EQ(bar->maximum(), 4);
    EXPECT_EQ(StaticText(1240), Q("4/0/0"));

    // While the slow name is on its way, the three before it show their outcome.
    ASSERT_TRUE(WaitUntil([&] { return bar->value() == 3; }));
    EXPECT_EQ(StaticText(1240), Q("4/3/1"));
    EXPECT_EQ(Column(2), (QStringList{Text(600), Text(184), Text(606), Text(650), Q("已注册")}));
    // The answered row shows the new expiry; the dropped row still shows its stored one.
    EXPECT_EQ(Cell(0, 4), Q("2031-01-02"));
    EXPECT_EQ(Cell(1, 4), Q("2021-02-02"));
    EXPECT_TRUE(store_.running());
    Screenshot("followed_page_requery_running");

    ASSERT_TRUE(WaitForRequeryIdle());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(Page()->Control(1240)->isVisible());
    EXPECT_EQ(UsageCount(u"whois_research"), requeries + 1);
    EXPECT_EQ(Column(2), (QStringList{Text(600), Text(184), Text(606), Text(600), Q("已注册")}));

    // The answered row takes the new registration date, expiry and registrar.
    const WhoisResult a = Stored(answered);
    EXPECT_EQ(a.expiration_date, u"2031-01-02");
    EXPECT_EQ(a.registration_date, u"2005-05-05");
    EXPECT_EQ(a.sponsoring_registrar, u"New Registrar, Inc.");
    // The dropped name keeps every stored field; only its status tells of the failure.
    WhoisResult b = Followed(Q("b-dropped.com"), Q("2021-02-02"));
    b.row_id = Utf8ToUtf16(std::to_string(dropped));
    b.registrant_status = Text(184).toStdU16String();
    EXPECT_EQ(Stored(dropped), b);
    EXPECT_EQ(Stored(gone).registrant_status, Text(606).toStdU16String());
    // The "No match" answer sets status Text(606) and clears the expiry.
    EXPECT_EQ(Stored(gone).expiration_date, u"");
    EXPECT_EQ(Stored(slow).expiration_date, u"2033-03-03");
    EXPECT_EQ(Stored(unselected).registrant_status, u"已注册");
    EXPECT_EQ(StaticText(1136), Q("2"));  // the counters follow what was written
    // None of the requests the server received named the unselected row.
    for (const std::string& request : server_.Received()) {
      EXPECT_EQ(request.find("e-unselected"), std::string::npos);
    }
    EXPECT_TRUE(host_.questions().empty());
  });
}

// Stopping drops the name in hand; what was done before is written, the rest stays as it was.
TEST_F(FollowedPageTest, StoppingAReQueryPartWayKeepsWhatWasDone) {
  const int first = Follow(Followed(Q("a.com"), Q("2020-01-01")));
  const int stuck = Follow(Followed(Q("b.com"), Q("2020-01-01")));
  const int never = Follow(Followed(Q("c.com"), Q("2020-01-01")));
  server_.SetReply("=a.com", Registered("a.com", "2005-05-05", "2031-01-02"));
  // b.com's server never answers, so the run stays on b.com and c.com is never reached.
  server_.SetReply("=b.com", Reply::Silence());
  server_.SetReply("=c.com", Registered("c.com", "2005-05-05", "2032-01-02"));
  Run([&] {
    SelectAll();
    Click(1160);
    // Waits for a.com to be done and for b.com's connection to be open before stopping.
    ASSERT_TRUE(WaitUntil([&] { return StaticText(1240) == Q("3/1/0"); }));
    ASSERT_TRUE(server_.WaitForConnections(2, 5s));
    // During the run the menu offers only viewing, and its other commands do nothing.
    QMenu* menu = OpenMenuAt(2);
    for (QAction* action : menu->actions()) {
      EXPECT_EQ(action->isEnabled(), action->data().toInt() == 32802) << action->data().toInt();
    }
    menu->hide();
    // The delete command, sent to the page directly, is ignored during the run: all three rows
    // remain.
    Page()->OnCommand(32809);
    EXPECT_EQ(List()->ItemCount(), 3);

    Click(1160);  // now the stop button
    // Until the run ends, the button reads Text(665) and is disabled.
    EXPECT_EQ(Button(1160)->text(), Text(665));
    EXPECT_FALSE(Button(1160)->isEnabled());
    ASSERT_TRUE(WaitForRequeryIdle());
    EXPECT_EQ(Stored(first).expiration_date, u"2031-01-02");
    // b.com, in hand when stopped, keeps its status and date; c.com was never requested.
    EXPECT_EQ(Stored(stuck).registrant_status, u"已注册");
    EXPECT_EQ(Stored(stuck).expiration_date, u"2020-01-01");
    EXPECT_EQ(Stored(never).expiration_date, u"2020-01-01");
    EXPECT_EQ(Column(2), (QStringList{Text(600), Q("已注册"), Q("已注册")}));
    for (const std::string& request : server_.Received()) {
      EXPECT_EQ(request.find("c.com"), std::string::npos);
    }
  });
}

// Sound behaviour: answers the database refused to store were shown as done. The page says how
// many were not stored; those rows keep their old data.
TEST_F(FollowedPageTest, AReQueryWhoseAnswersCouldNotBeStoredSaysSo) {
  const int first = Follow(Followed(Q("a.com"), Q("2020-01-01")));
  Follow(Followed(Q("b.com"), Q("2020-01-01")));
  server_.SetReply("=a.com", Registered("a.com", "2005-05-05", "2031-01-02"));
  server_.SetReply("=b.com", Registered("b.com", "2005-05-05", "2032-01-02"));
  // The trigger aborts every UPDATE on table other, so each answer's write fails.
  ASSERT_EQ(SqliteDb::Exec(SqliteDb::Handle(),
                           u"CREATE TRIGGER full BEFORE UPDATE ON other BEGIN SELECT "
                           u"RAISE(ABORT, 'database or disk is full'); END;"),
            0);
  Run([&] {
    SelectAll();
    Click(1160);
    ASSERT_TRUE(WaitForRequeryIdle());
    // The notice can come after the run goes idle, so it is waited for on its own; its text is
    // Text(728) formatted with a count of 2.
    ASSERT_TRUE(WaitUntil([&] { return !host_.questions().empty(); }));
    EXPECT_EQ(host_.questions().back().caption, Text(729));
    EXPECT_EQ(host_.questions().back().text,
              QString::fromStdU16String(FormatText(Text(728).toStdU16String(), {std::int64_t{2}})));
    EXPECT_EQ(host_.questions().back().type, kNoticeBox);
    EXPECT_EQ(Stored(first).expiration_date, u"2020-01-01");
    // Both rows keep their stored status.
    EXPECT_EQ(Column(2), (QStringList{Q("已注册"), Q("已注册")}));
  });
}

// One row exists, but none is selected.
TEST_F(FollowedPageTest, ReQueryWithoutASelectionSaysSoAndStartsNothing) {
  Follow(Followed(Q("a.com")));
  Run([&] {
    const int requeries = UsageCount(u"whois_research");
    Click(1160);
    ASSERT_EQ(host_.questions().size(), 1u);
    EXPECT_EQ(host_.questions()[0].caption, Text(596));
    EXPECT_EQ(host_.questions()[0].text, Text(595));
    EXPECT_FALSE(store_.running());
    EXPECT_EQ(Button(1160)->text(), Text(663));
    EXPECT_FALSE(Page()->Control(1240)->isVisible());
    EXPECT_EQ(UsageCount(u"whois_research"), requeries);
    // No connection reached the server.
    EXPECT_EQ(server_.Connections(), 0);
  });
}

TEST_F(FollowedPageTest, ExportsSelectedAndAllRowsToTxtAndWorkbooks) {
  Follow(Followed(Q("a.com"), Q("2030-01-01")));
  // A Chinese name tests the GB18030 text export.
  Follow(Followed(Q("域名交易.com"), Q("2031-01-01")));
  Follow(Followed(Q("c.com"), Q("2032-01-01")));
  Run([&] {
    // Nothing selected: the selected-row exports do nothing.
    for (int id : {32782, 32783}) {
      OpenMenuAt(-1);
      ClickMenuItem(id);
    }
    EXPECT_TRUE(host_.file_requests().empty());

    ClickRow(1);
    ClickRow(2, Qt::ControlModifier);
    // Queues the file the next export saves to and a No for the box raised after each export.
    const auto answer = [&](const char* name) {
      host_.AnswerNextFile(QString::fromStdString((program_.path() / name).string()));
      host_.AnswerNextBox(kIdNo);  // do not open it
    };
    // Given without an extension, "chosen" is saved as chosen.txt; "chosen.xls" comes out as
    // chosen.xlsx.
    answer("chosen");
    OpenMenuAt(2);
    ClickMenuItem(32782);
    answer("chosen.xls");
    OpenMenuAt(2);
    ClickMenuItem(32783);
    answer("all.txt");
    OpenMenuAt(2);
    ClickMenuItem(32784);
    answer("all.xlsx");
    OpenMenuAt(2);
    ClickMenuItem(32785);

    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(program_.path() / "chosen.txt", &bytes));
    // Rows 1 and 2 of the name-sorted list, c.com and 域名交易.com, are written in GB18030, one per
    // line, each ending in CRLF.
    EXPECT_EQ(bytes, "c.com\r\n" + Utf16ToGb18030(u"域名交易.com") + "\r\n");
    // Every row, in the table's own order.
    ASSERT_TRUE(ReadFileBytes(program_.path() / "all.txt", &bytes));
    // The final CRLF leaves an empty last element, which sorts first.
    QStringList lines = QString::fromStdU16String(Gb18030ToUtf16(bytes)).split(Q("\r\n"));
    lines.sort();
    EXPECT_EQ(lines, (QStringList{QString(), Q("a.com"), Q("c.com"), Q("域名交易.com")}));
    // A single sheet named "guanzhu": a header row, then one row per selected record, with the
    // expiry in column 3 and the organization in column 5.
    const auto chosen = test::ReadWorkbook(program_.path() / "chosen.xlsx");
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].name, "guanzhu");
    ASSERT_EQ(chosen[0].rows.size(), 3u);
    EXPECT_EQ(test::CellText(chosen[0].rows[0][0]), "域名");
    EXPECT_EQ(test::CellText(chosen[0].rows[1][0]), "c.com");
    EXPECT_EQ(test::CellText(chosen[0].rows[2][0]), "域名交易.com");
    EXPECT_EQ(test::CellText(chosen[0].rows[2][3]), "2031-01-01");
    EXPECT_EQ(test::CellText(chosen[0].rows[2][5]), "O'Brien Org");
    const auto all = test::ReadWorkbook(program_.path() / "all.xlsx");
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0].rows.size(), 4u);
    std::vector<std::string> names;
    for (size_t row = 1; row < all[0].rows.size(); ++row) {
      names.push_back(test::CellText(all[0].rows[row][0]));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.com", "c.com", "域名交易.com"}));

    ASSERT_EQ(host_.file_requests().size(), 4u);
    EXPECT_EQ(host_.file_requests()[0].default_name, Q("文档01"));
    EXPECT_EQ(host_.file_requests()[1].default_name, Q("表格01"));
    ASSERT_EQ(host_.questions().size(), 4u);
    for (const auto& question : host_.questions()) EXPECT_EQ(question.caption, Text(513));

    // Cancelling the file dialog writes nothing; with no row at all nothing is asked.
    OpenMenuAt(0);
    ClickMenuItem(32784);
    EXPECT_EQ(host_.questions().size(), 4u);
    // With no rows left, both all-row exports ask for nothing; the count of 5 is the four exports
    // plus the cancelled one.
    store_.DeleteAllFromOther();
    for (int id : {32784, 32785}) {
      OpenMenuAt(-1);
      ClickMenuItem(id);
    }
    EXPECT_EQ(host_.file_requests().size(), 5u);
  });
}

// The query page hands rows over: the main window shows this page, which forgets its filter and
// shows the first page with the new rows.
TEST_F(FollowedPageTest, RowsHandedOverByTheQueryPageShowAtOnce) {
  Follow(Followed(Q("kept.com")));
  QueryEngine& engine = QueryEngine::Instance();
  Run([&] {
    // A keyword that matches nothing is applied first, so the handover can be seen to clear it.
    TypeInto(1150, Q("nothing-like-it"));
    Click(1155);
    EXPECT_EQ(List()->ItemCount(), 0);

    engine.Add(u"handed.com");
    engine.Add(u"also-handed.com");
    // This message moves the main window to the query page.
    window_.OnMessage(msg::kAnalyzerToQuery, 0, 0);  // the query page shows the names
    ASSERT_EQ(window_.CurrentPage(), CMainDlg::kQueryPage);
    auto* query_page = static_cast<CDialogSearchDomainName*>(window_.Page(CMainDlg::kQueryPage));
    auto* query_list = query_page->Control<CSKListCtrl>(1088);
    query_list->setFocus();
    // Ctrl+A selects every query row; the context menu is asked for at a point inside the first
    // row and shows asynchronously, hence the wait.
    QTest::keyClick(query_list, Qt::Key_A, Qt::ControlModifier);
    const QPoint point(60, query_list->rowViewportPosition(0) + 5);
    QContextMenuEvent request(QContextMenuEvent::Mouse, point,
                              query_list->viewport()->mapToGlobal(point));
    QApplication::sendEvent(query_list->viewport(), &request);
    QMenu* menu = query_page->ContextMenu();
    ASSERT_TRUE(WaitUntil([menu] { return menu->isVisible(); }));
    for (QAction* action : menu->actions()) {
      if (action->data().toInt() == 32799) {  // 导出到我关注的域名
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
      }
    }
    EXPECT_EQ(window_.CurrentPage(), CMainDlg::kFollowedPage);
    EXPECT_TRUE(Page()->isVisible());
    // The handed-over names join kept.com in name order, with the keyword cleared and the counter
    // at 3.
    EXPECT_EQ(Column(1), (QStringList{Q("also-handed.com"), Q("handed.com"), Q("kept.com")}));
    EXPECT_EQ(store_.filter().keyword, u"");
    EXPECT_EQ(StaticText(1134), Q("3"));
    EXPECT_EQ(StaticText(1351), Q("1/1页"));
    // The engine is reached through Instance(), so its items are cleared before the test ends.
    engine.Clear();
  });
}

// Coming back to the page shows what another program wrote meanwhile; when nothing was written
// the page stays as it was, the selection too.
// A larger window: the list takes the room, paging keeps to the bottom right corner, the
// re-query button to the right, its progress to the bottom; the filters stay.
TEST_F(FollowedPageTest, ControlsFollowTheWindowsSize) {
  // 20 rows, so the list has content while the window is resized.
  FollowNumbered(20);
  Run([&] {
    test::ExpectControlsFollowTheSize(window_, Page(),
                                      {{1157, 0, 0, 1, 1},
                                       {1301, 0, 0, 1, 0},
                                       {1314, 0, 0, 1, 0},
                                       {1315, 0, 1, 1, 0},
                                       {1165, 1, 1, 0, 0},
                                       {1351, 1, 1, 0, 0},
                                       {1166, 1, 1, 0, 0},
                                       {1167, 1, 1, 0, 0},
                                       {1168, 1, 1, 0, 0},
                                       {1225, 0, 1, 0, 0},
                                       {1240, 0, 1, 0, 0},
                                       {1160, 1, 0, 0, 0},
                                       {1155, 0, 0, 0, 0},
                                       {1150, 0, 0, 0, 0}},
                                      "followed_page_larger");
  });
}

TEST_F(FollowedPageTest, ComingBackShowsWhatAnotherProgramWrote) {
  Follow(Followed(Q("first.com")));
  Run([&] {
    // Leaving and coming back with no change in the table keeps the selection on row 0.
    ClickRow(0);
    QTest::mouseClick(window_.Control<CSKImageButton>(1261), Qt::LeftButton);
    QTest::mouseClick(window_.Control<CSKImageButton>(1263), Qt::LeftButton);
    EXPECT_EQ(List()->SelectedRows(), std::vector<int>{0});

    // While the page is away, a second connection inserts a row with only a name, prefix and
    // suffix; on return the list reloads in name order and the counter reads 2.
    QTest::mouseClick(window_.Control<CSKImageButton>(1261), Qt::LeftButton);
    sqlite3* other_program = nullptr;
    ASSERT_EQ(sqlite3_open("sqlite.dll", &other_program), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other_program,
                           "INSERT INTO other(domain_name, prefix, suffix) VALUES "
                           "('added-elsewhere.com', 'added-elsewhere', '.com');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other_program);
    QTest::mouseClick(window_.Control<CSKImageButton>(1263), Qt::LeftButton);
    EXPECT_EQ(Column(1), (QStringList{Q("added-elsewhere.com"), Q("first.com")}));
    EXPECT_EQ(StaticText(1134), Q("2"));
  });
}

}  // namespace
}  // namespace tessaro
