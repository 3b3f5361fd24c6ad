/*
 * Drives the query page through its list, settings edits, header, context menu and dialogs. The
 * fixture supplies engine_, which holds the names and runs the queries, and server_, whose replies
 * are set per name or by default. It also supplies host_, which records every question and file
 * request and plays back queued answers, plus window_ and a program_ directory for files. Replies
 * are configured before Run, and answers for host_ or AnswerNextModal are queued before the click
 * that needs them. Runs are asynchronous, so tests wait with WaitUntil or WaitForIdle before
 * reading results.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <chrono>

#include "QueryPageFixture.h"
#include "app/MainWindowLoop.h"
#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "export/WorkbookReader.h"
#include "listtools/DomainGenerator.h"
#include "pages/CDialogSearchDomainName.h"
#include "query/QueryEngine.h"
#include "skin/CSKEdit.h"
#include "skin/CSKHeaderCtrl.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "store/OtherDomainStore.h"
#include "support/UsageCount.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;
using Reply = test::FakeWhoisServer::Reply;
using test::AnswerNextModal;
using test::WaitUntil;

// String-table lookup by number, so expected captions and titles match the resources.
QString Text(int number) { return QString::fromStdU16String(StrRes::Instance().Get(number)); }
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Local alias so the TEST_F names read as the query page's tests inside this namespace.
class QueryPageTest : public test::QueryPageTest {};

TEST_F(QueryPageTest, StartsIdleAndEmptyWithTheRunSettingsAndTheTip) {
  Run([&] {
    CDialogSearchDomainName* page = Page();
    EXPECT_EQ(List()->ItemCount(), 0);
    ASSERT_EQ(List()->ColumnCount(), 11);
    // Expected width of each of the 11 columns; column titles are the consecutive strings 150 to
    // 160.
    const int widths[] = {50, 100, 100, 100, 100, 100, 100, 100, 100, 150, 200};
    for (int column = 0; column < 11; ++column) {
      EXPECT_EQ(List()->ColumnTitle(column), Text(150 + column)) << column;
      EXPECT_EQ(List()->columnWidth(column), widths[column]) << column;
    }
    // Defaults: threads edit 1093 shows 10, attempts edit 1097 shows 10, delay edit 1095 shows 0.
    EXPECT_EQ(page->Control<CSKEdit>(1093)->text(), Q("10"));
    EXPECT_EQ(page->Control<CSKEdit>(1097)->text(), Q("10"));
    EXPECT_EQ(page->Control<CSKEdit>(1095)->text(), Q("0"));
    EXPECT_FALSE(page->Control<QCheckBox>(1162)->isChecked());
    // Checkbox 1162 and control 1356 carry the same tooltip.
    const QString tip = Q("勾选后查询com/net/cc/tv的注册单位/联系人/邮箱，不勾选查询会更快");
    EXPECT_EQ(page->Control<QCheckBox>(1162)->toolTip(), tip);
    EXPECT_EQ(page->Control(1356)->toolTip(), tip);
    // While idle, the progress text and bar 1224 are hidden and the start button shows Text(133).
    EXPECT_FALSE(ProgressText()->isVisible());
    EXPECT_FALSE(page->Control(1224)->isVisible());
    EXPECT_EQ(StartButton()->text(), Text(133));
    Screenshot("query_page_idle_empty");
  });
}

TEST_F(QueryPageTest, TheAddDialogTakesNamesOnceAndTheMenuCanRemoveThem) {
  Run([&] {
    AddNames({Q("Tessaro.com"), Q(""), Q("  shuju88.com "), Q("www.tessaro.com"), Q("   "),
              Q("lanmao.com"), Q("kuaiche.com")});
    EXPECT_EQ(Column(1),
              (QStringList{Q("tessaro.com"), Q("shuju88.com"), Q("lanmao.com"), Q("kuaiche.com")}));
    EXPECT_EQ(Column(0), (QStringList{Q("1"), Q("2"), Q("3"), Q("4")}));
    // Rows 1 and 3 are selected by a click and a Ctrl-click, so the delete item removes
    // shuju88.com and kuaiche.com.
    ClickRow(1);
    ClickRow(3, Qt::ControlModifier);
    OpenMenuAt(3);
    ClickMenuItem(32801);  // 删除选中项
    EXPECT_EQ(Column(1), (QStringList{Q("tessaro.com"), Q("lanmao.com")}));
    // Deleting clears the selection and renumbers the rows.
    EXPECT_TRUE(List()->SelectedRows().empty());
    QTest::keyClick(List(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(List()->SelectedRows(), (std::vector<int>{0, 1}));
    OpenMenuAt(0);
    ClickMenuItem(32800);  // 清空列表
    EXPECT_EQ(List()->ItemCount(), 0);
    // Clearing empties the engine as well as the view.
    EXPECT_EQ(engine_.Count(), 0);
  });
}

// Three workers to the end: progress while it runs, every row answered, the run's end shown.
TEST_F(QueryPageTest, ARunOfThreeWorkersAnswersEveryRowAndShowsItsProgress) {
  const std::vector<std::string> names = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot"};
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string name = names[i] + ".com";
    if (i % 2 == 0) {
      // Slow answers, so the run can be seen going on.
      server_.SetReply("=" + name, Reply::Trickle({"   Domain Name: " + name + "\r\n",
                                                   "   Registry Expiry Date: 203" +
                                                       std::to_string(i) + "-01-01T00:00:00Z\r\n"},
                                                  150ms, false));
    }
  }
  Run([&] {
    QStringList lines;
    for (const std::string& name : names) lines << QString::fromStdString(name + ".com");
    AddNames(lines);
    const int searches = test::UsageCount(u"whois_search");
    SetThreads(Q("3"));
    ClickStart();
    // Starting applies the typed thread count to the engine and turns the button into Text(134).
    EXPECT_EQ(engine_.threads(), 3);
    EXPECT_EQ(StartButton()->text(), Text(134));
    EXPECT_TRUE(ProgressText()->isVisible());
    // The first field is the total of 6 names; the second follows the bar's value as answers
    // arrive.
    EXPECT_EQ(ProgressText()->text(), Q("6/0/0"));
    auto* bar = Page()->Control<QProgressBar>(1224);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 6);
    // With two answers in and fewer than six, the run is seen part-way through.
    ASSERT_TRUE(WaitUntil([&] { return bar->value() >= 2; }));
    EXPECT_LT(bar->value(), 6);
    EXPECT_EQ(ProgressText()->text(), QStringLiteral("6/%1/0").arg(bar->value()));
    Screenshot("query_page_running");
    ASSERT_TRUE(WaitForIdle());
    EXPECT_FALSE(ProgressText()->isVisible());
    EXPECT_FALSE(bar->isVisible());
    // One run counts one search, not one per name.
    EXPECT_EQ(test::UsageCount(u"whois_search"), searches + 1);
    const QStringList states = Column(2);
    for (int row = 0; row < 6; ++row) {
      // Even rows, the trickled replies, end as Text(600); odd rows, the default reply, as
      // Text(606).
      EXPECT_EQ(states[row], row % 2 == 0 ? Text(600) : Text(606)) << row;
    }
    EXPECT_EQ(Cell(2, 4), Q("2032-01-01"));
    EXPECT_TRUE(host_.questions().empty());  // every name answered: no 718
  });
}

TEST_F(QueryPageTest, StoppingPartWayShowsStoppingAndASecondStartResumes) {
  // Silence means no name is ever answered, so the run only ends when it is stopped.
  server_.SetDefaultReply(Reply::Silence());
  Run([&] {
    QStringList lines;
    for (int i = 0; i < 20; ++i) lines << QStringLiteral("name%1.com").arg(i);
    AddNames(lines);
    SetThreads(Q("2"));
    // 30 attempts keep each name busy long enough for the stop to catch the run.
    Page()->Control<CSKEdit>(1097)->setText(Q("30"));
    ClickStart();
    // Waits until row 0's state shows the Text(183) prefix, the sign that querying has begun.
    ASSERT_TRUE(WaitUntil([&] { return Cell(0, 2).startsWith(Text(183)); }));
    ClickStart();  // now the stop button
    // While stopping, the button shows Text(139) and is disabled until the workers finish.
    EXPECT_EQ(StartButton()->text(), Text(139));
    EXPECT_FALSE(StartButton()->isEnabled());
    ASSERT_TRUE(WaitForIdle());
    // The stop ends with one 719/718 question because names were left unanswered.
    ASSERT_EQ(host_.questions().size(), 1u);
    EXPECT_EQ(host_.questions()[0].caption, Text(719));
    EXPECT_EQ(host_.questions()[0].text, Text(718));
    // The interrupted row's state is emptied, and all 20 names count as pending again.
    EXPECT_EQ(Cell(0, 2), QString());  // put back to not queried
    EXPECT_EQ(engine_.CountPending(), 20);

    // The registry answers again: the next start queries the pending names, all of them.
    server_.SetDefaultReply(Reply::Text("No match for domain.\r\n"));
    const size_t asked_before = server_.Received().size();
    SetThreads(Q("5"));
    ClickStart();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(Column(2), QStringList(QList<QString>(20, Text(606))));
    // The second start re-asks every one of the 20 names, with 5 threads, and all come back
    // Text(606).
    EXPECT_EQ(server_.Received().size() - asked_before, 20u);
    // A run that answers everything adds no question.
    EXPECT_EQ(host_.questions().size(), 1u);
  });
}

TEST_F(QueryPageTest, StartingWithNothingPendingSaysSoAndCountsNoUse) {
  Run([&] {
    const int searches = test::UsageCount(u"whois_search");
    // With an empty list the start raises 175/176 and no run begins.
    ClickStart();
    ASSERT_EQ(host_.questions().size(), 1u);
    EXPECT_EQ(host_.questions()[0].caption, Text(175));
    EXPECT_EQ(host_.questions()[0].text, Text(176));
    EXPECT_FALSE(engine_.IsRunning());
    AddNames({Q("free.com")});
    ClickStart();
    ASSERT_TRUE(WaitForIdle());
    // Once every row has a final state, a start raises the same 176 text, and only the real run
    // was counted.
    ClickStart();  // every row final now
    EXPECT_EQ(host_.questions().size(), 2u);
    EXPECT_EQ(host_.questions()[1].text, Text(176));
    EXPECT_EQ(test::UsageCount(u"whois_search"), searches + 1);
  });
}

// One refused setting: the edit's control id, the text typed into it and the exact message
// expected.
struct RangeCase {
  int edit;
  const char* typed;
  const char* message;
};

class QueryPageRangeTest : public test::QueryPageTest,
                           public testing::WithParamInterface<RangeCase> {};

// A setting typed out of its range is refused with its message, and the run still starts with
// the settings of the run before.
TEST_P(QueryPageRangeTest, RefusesTheSettingAndRunsWithThePreviousOnes) {
  const RangeCase& c = GetParam();
  Run([&] {
    AddNames({Q("one.com"), Q("two.com")});
    ASSERT_EQ(List()->ItemCount(), 2);
    // Sets the previous run's settings directly on the engine: 4 threads, 3 attempts, 1 second of
    // delay.
    engine_.Configure(4, 3, 1, false);
    Page()->Control<CSKEdit>(c.edit)->setText(Q(c.typed));
    ClickStart();
    ASSERT_EQ(host_.questions().size(), 1u);
    EXPECT_EQ(host_.questions()[0].caption, Text(170));
    EXPECT_EQ(host_.questions()[0].text, Q(c.message));
    // After the refusal the engine keeps 4/3/1 unchanged.
    EXPECT_EQ(engine_.threads(), 4);
    EXPECT_EQ(engine_.attempts(), 3);
    EXPECT_EQ(engine_.delay_seconds(), 1);
    ASSERT_TRUE(WaitForIdle());
    // The run still goes ahead and answers both names.
    EXPECT_EQ(engine_.CountPending(), 0);  // the run went on
  });
}

// Messages are compared character for character with what the page shows.
constexpr char kThreadsRange[] = "同时查询数应在1到15之间，本次查询沿用上次的设置。";
constexpr char kAttemptsRange[] = "失败尝试数应在1到30之间，本次查询沿用上次的设置。";
constexpr char kDelayRange[] = "增加延时应在0到10秒之间，本次查询沿用上次的设置。";

INSTANTIATE_TEST_SUITE_P(
    Settings, QueryPageRangeTest,
    testing::Values(RangeCase{1093, "20", kThreadsRange}, RangeCase{1093, "0", kThreadsRange},
                    RangeCase{1097, "31", kAttemptsRange}, RangeCase{1097, "abc", kAttemptsRange},
                    RangeCase{1095, "11", kDelayRange}, RangeCase{1095, "", kDelayRange}),
    [](const testing::TestParamInfo<RangeCase>& info) {
      // Test names are built from the control id and case index, giving e.g. Control1093_0, since
      // the parameters print no readable name.
      return "Control" + std::to_string(info.param.edit) + "_" + std::to_string(info.index);
    });

TEST_F(QueryPageTest, SortsByAColumnWithItsMarkAndRefusesDuringARun) {
  // Only b, c and d answer as registered, with expiries 2030, 2026 and 2028; a.com stays
  // unregistered.
  server_.SetReply("=b.com", Registered("b.com", "2001-01-01", "2030-05-01"));
  server_.SetReply("=c.com", Registered("c.com", "2002-01-01", "2026-05-01"));
  server_.SetReply("=d.com", Registered("d.com", "2003-01-01", "2028-05-01"));
  Run([&] {
    AddNames({Q("a.com"), Q("b.com"), Q("c.com"), Q("d.com")});
    ClickStart();
    ASSERT_TRUE(WaitForIdle());
    CSKHeaderCtrl* header = List()->Header();
    const auto click_header = [&](int column) {
      // Clicks 10 px inside the section, wherever it has scrolled to in the header's viewport.
      const int x = header->sectionViewportPosition(column) + 10;
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 10));
    };
    click_header(4);
    EXPECT_EQ(List()->ColumnTitle(4), Text(154) + Q("△"));
    EXPECT_EQ(header->SortedItem(), 4);
    // The first click on column 4 gives b (2030), d (2028), c (2026), then a.com with no date, and
    // adds △ to the title. The row numbers stay 1 to 4.
    EXPECT_EQ(Column(1), (QStringList{Q("b.com"), Q("d.com"), Q("c.com"), Q("a.com")}));
    EXPECT_EQ(Column(0), (QStringList{Q("1"), Q("2"), Q("3"), Q("4")}));
    click_header(4);
    EXPECT_EQ(List()->ColumnTitle(4), Text(154) + Q("▽"));
    // A second click reverses the order and switches the mark to ▽.
    EXPECT_EQ(Column(1), (QStringList{Q("a.com"), Q("c.com"), Q("d.com"), Q("b.com")}));
    Screenshot("query_page_sorted_by_expiration");
    click_header(1);
    // Sorting by another column removes column 4's mark; column 1 sorts d, c, b, a under △.
    EXPECT_EQ(List()->ColumnTitle(4), Text(154));
    EXPECT_EQ(List()->ColumnTitle(1), Text(151) + Q("△"));
    EXPECT_EQ(Column(1), (QStringList{Q("d.com"), Q("c.com"), Q("b.com"), Q("a.com")}));
    click_header(0);  // the row numbers sort nothing
    EXPECT_EQ(List()->ColumnTitle(1), Text(151) + Q("△"));

    server_.SetDefaultReply(Reply::Silence());
    AddNames({Q("slow.com")});
    ClickStart();
    // A header click while slow.com is being queried raises 190/191. The mark and the order stay,
    // and slow.com remains the appended fifth row.
    click_header(4);
    ASSERT_EQ(host_.questions().size(), 1u);
    EXPECT_EQ(host_.questions()[0].caption, Text(190));
    EXPECT_EQ(host_.questions()[0].text, Text(191));
    EXPECT_EQ(List()->ColumnTitle(1), Text(151) + Q("△"));
    EXPECT_EQ(Cell(4, 1), Q("slow.com"));
  });
}

TEST_F(QueryPageTest, DuringARunTheMenuOffersOnlyViewing) {
  server_.SetDefaultReply(Reply::Silence());
  Run([&] {
    AddNames({Q("one.com"), Q("two.com"), Q("three.com")});
    QMenu* menu = OpenMenuAt(0);
    // While idle, every menu item is enabled.
    for (QAction* action : menu->actions()) EXPECT_TRUE(action->isEnabled());
    menu->hide();
    ClickStart();
    menu = OpenMenuAt(1);
    for (QAction* action : menu->actions()) {
      // During a run only item 32802 stays enabled.
      EXPECT_EQ(action->isEnabled(), action->data().toInt() == 32802) << action->data().toInt();
    }
    // What is disabled looks it: its text is drawn lighter than the one item left.
    const QImage drawn = menu->grab().toImage();
    // Finds the darkest gray level drawn inside one item's area; 255 is the lightest possible.
    const auto darkest = [&](int id) {
      const QRect area = menu->actionGeometry(MenuAction(id));
      int value = 255;
      for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
          value = std::min(value, qGray(drawn.pixel(x, y)));
        }
      }
      return value;
    };
    // A disabled item's darkest pixel must be more than 60 gray levels lighter than the enabled
    // one's.
    EXPECT_GT(darkest(32815), darkest(32802) + 60);
    Screenshot("query_page_menu_during_run");
    // The handler is queued before the click that opens the modal dialog. It checks that the
    // dialog shows row 1's name, then closes it with control 3.
    AnswerNextModal([&](QWidget* dialog) {
      EXPECT_EQ(static_cast<CSKDialog*>(dialog)->Control<CSKEdit>(1171)->text(), Q("two.com"));
      QTest::mouseClick(static_cast<CSKDialog*>(dialog)->Control(3), Qt::LeftButton);
    });
    ClickMenuItem(32802);  // 查看信息 of the right-clicked row
    // Viewing leaves all three rows in place.
    EXPECT_EQ(engine_.Count(), 3);
  });
}

TEST_F(QueryPageTest, MenuScreenshotAndDoubleClickViewsARow) {
  server_.SetReply("=tessaro.com", Registered("tessaro.com", "2009-03-18", "2027-03-18"));
  Run([&] {
    AddNames({Q("tessaro.com"), Q("shuju88.com")});
    ClickStart();
    ASSERT_TRUE(WaitForIdle());
    OpenMenuAt(1);
    Screenshot("query_page_context_menu");
    // The menu is hidden, so the double click reaches the list.
    Page()->ContextMenu()->hide();
    AnswerNextModal([&](QWidget* dialog) {
      auto* editor = static_cast<CSKDialog*>(dialog);
      EXPECT_EQ(editor->Control<CSKEdit>(1171)->text(), Q("tessaro.com"));
      // The registrar field is filled from the registered reply for tessaro.com.
      EXPECT_EQ(editor->Control<CSKEdit>(1129)->text(), Q("Example Registrar, Inc."));
      QTest::mouseClick(editor->Control(1332), Qt::LeftButton);
    });
    const QRect cell = List()->visualRect(List()->model()->index(0, 1));
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, cell.center());
  });
}

TEST_F(QueryPageTest, ExportsSelectedRowsToTxtAndToAWorkbook) {
  server_.SetReply("=b.com", Registered("b.com", "2001-01-01", "2030-05-01"));
  Run([&] {
    AddNames({Q("a.com"), Q("b.com"), Q("c.com"), Q("域名交易.com")});
    ClickStart();
    ASSERT_TRUE(WaitForIdle());
    ClickRow(1);
    ClickRow(3, Qt::ControlModifier);

    // Chosen without an extension, the list is written to chosen.txt.
    const std::filesystem::path txt = program_.path() / "chosen";
    host_.AnswerNextFile(QString::fromStdString(txt.string()));
    host_.AnswerNextBox(kIdNo);  // do not open it
    OpenMenuAt(3);
    ClickMenuItem(32782);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(program_.path() / "chosen.txt", &bytes));
    // Only the selected rows 1 and 3 are written, each encoded in GB18030 and followed by CRLF.
    EXPECT_EQ(bytes, "b.com\r\n" + Utf16ToGb18030(u"域名交易.com") + "\r\n");

    // An .xls choice is written as results.xlsx, and nothing is created under the .xls name.
    const std::filesystem::path old_name = program_.path() / "results.xls";
    host_.AnswerNextFile(QString::fromStdString(old_name.string()));
    host_.AnswerNextBox(kIdNo);
    OpenMenuAt(3);
    ClickMenuItem(32783);
    ASSERT_EQ(host_.file_requests().size(), 2u);
    EXPECT_EQ(host_.file_requests()[0].extension, Q("txt"));
    EXPECT_EQ(host_.file_requests()[0].default_name, Q("文档01"));
    EXPECT_EQ(host_.file_requests()[1].extension, Q("xlsx"));
    EXPECT_EQ(host_.file_requests()[1].default_name, Q("表格01"));
    EXPECT_EQ(host_.file_requests()[1].filter, Q("Worksheet Files (*.xlsx)|*.xlsx|"));
    EXPECT_FALSE(std::filesystem::exists(old_name));
    const auto sheets = test::ReadWorkbook(program_.path() / "results.xlsx");
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, "chaxun");
    // A header row plus the two selected rows. Columns 0, 1 and 3 hold the name, the status text
    // and the expiry.
    ASSERT_EQ(sheets[0].rows.size(), 3u);
    EXPECT_EQ(test::CellText(sheets[0].rows[1][0]), "b.com");
    EXPECT_EQ(test::CellText(sheets[0].rows[1][1]), "已注册");
    EXPECT_EQ(test::CellText(sheets[0].rows[1][3]), "2030-05-01");
    EXPECT_EQ(test::CellText(sheets[0].rows[2][0]), "域名交易.com");
    // Each export ends with one Text(513) question box, answered No above.
    ASSERT_EQ(host_.questions().size(), 2u);
    for (const auto& question : host_.questions()) {
      EXPECT_EQ(question.caption, Text(513));
      EXPECT_EQ(question.type, kQuestionBox);
    }
  });
}

TEST_F(QueryPageTest, ExportingUnregisteredNamesWhenNoneIsSaysSoBeforeAskingForAFile) {
  // Every name answers registered, so there is nothing unregistered to write.
  server_.SetDefaultReply(Registered("x.com", "2001-01-01", "2030-05-01"));
  Run([&] {
    AddNames({Q("a.com"), Q("b.com")});
    ClickStart();
    ASSERT_TRUE(WaitForIdle());
    // Both items report that there are no unregistered names before any file is asked for.
    for (int id : {32824, 32825}) {
      OpenMenuAt(0);
      ClickMenuItem(id);
    }
    ASSERT_EQ(host_.questions().size(), 2u);
    for (const auto& question : host_.questions()) {
      EXPECT_EQ(question.caption, Text(514));
      EXPECT_EQ(question.text, Q("不存在未注册域名"));
    }
    EXPECT_TRUE(host_.file_requests().empty());
  });
}

TEST_F(QueryPageTest, ExportingUnregisteredNamesWritesOnlyThoseAndAllWritesEvery) {
  server_.SetReply("=b.com", Registered("b.com", "2001-01-01", "2030-05-01"));
  Run([&] {
    AddNames({Q("a.com"), Q("b.com"), Q("c.com")});
    ClickStart();
    ASSERT_TRUE(WaitForIdle());
    host_.AnswerNextFile(QString::fromStdString((program_.path() / "free.txt").string()));
    host_.AnswerNextBox(kIdNo);
    OpenMenuAt(0);
    ClickMenuItem(32824);
    host_.AnswerNextFile(QString::fromStdString((program_.path() / "all.txt").string()));
    host_.AnswerNextBox(kIdNo);
    OpenMenuAt(0);
    ClickMenuItem(32784);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(program_.path() / "free.txt", &bytes));
    // Only the unregistered a.com and c.com are written.
    EXPECT_EQ(bytes, "a.com\r\nc.com\r\n");
    ASSERT_TRUE(ReadFileBytes(program_.path() / "all.txt", &bytes));
    // Item 32784 writes every row in list order, registered or not.
    EXPECT_EQ(bytes, "a.com\r\nb.com\r\nc.com\r\n");
  });
}

TEST_F(QueryPageTest, AWorkbookOfMoreThan65535RowsIsAskedForFirst) {
  // 65,536 names go straight into the engine before the page opens, one more than the limit in the
  // test name.
  for (int i = 0; i < 65'536; ++i) engine_.Add(QStringLiteral("n%1.com").arg(i).toStdU16String());
  Run([&] {
    EXPECT_EQ(List()->ItemCount(), 65'536);
    // Answering No to the first question stops the export before a file is chosen.
    host_.AnswerNextBox(kIdNo);
    OpenMenuAt(0);
    ClickMenuItem(32785);
    ASSERT_EQ(host_.questions().size(), 1u);
    EXPECT_EQ(host_.questions()[0].caption, Text(571));
    EXPECT_EQ(host_.questions()[0].text, Text(724));
    EXPECT_EQ(host_.questions()[0].type, kQuestionBox);
    EXPECT_TRUE(host_.file_requests().empty());
  });
}

TEST_F(QueryPageTest, ExportToFollowedStoresTheSelectedRowsAndShowsTheFollowedPage) {
  server_.SetReply("=b.com", Registered("b.com", "2001-01-01", "2030-05-01"));
  OtherDomainStore& store = OtherDomainStore::Instance();
  WhoisResult already;
  already.domain = u"d.com";
  // d.com is stored first, so the export must add after it and also store d.com again.
  ASSERT_TRUE(store.InsertToOther(already));
  Run([&] {
    AddNames({Q("a.com"), Q("b.com"), Q("c.com"), Q("d.com")});
    ClickStart();
    ASSERT_TRUE(WaitForIdle());
    // Nothing is selected, so the export raises 203/202 and the page stays.
    OpenMenuAt(-1);  // below the rows: nothing selected
    ClickMenuItem(32799);
    ASSERT_EQ(host_.questions().size(), 1u);
    EXPECT_EQ(host_.questions()[0].caption, Text(203));
    EXPECT_EQ(host_.questions()[0].text, Text(202));
    EXPECT_EQ(window_.CurrentPage(), CMainDlg::kQueryPage);

    // The click order is 3, 1, 2, but the names are stored in row order.
    ClickRow(3);
    ClickRow(1, Qt::ControlModifier);
    ClickRow(2, Qt::ControlModifier);
    OpenMenuAt(2);
    ClickMenuItem(32799);
    EXPECT_EQ(host_.questions().size(), 1u);
    EXPECT_EQ(window_.CurrentPage(), CMainDlg::kFollowedPage);
    // In row order, after the one followed before; a name already followed is stored again.
    std::vector<int> row_ids;
    store.GetAllRowIDs(&row_ids);
    std::sort(row_ids.begin(), row_ids.end());
    std::vector<std::u16string> names;
    for (int row_id : row_ids) names.push_back(store.GetNameByRowID(row_id));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"d.com", u"b.com", u"c.com", u"d.com"}));
    ASSERT_EQ(row_ids.size(), 4u);
    WhoisResult stored;
    // After sorting by row id, row_ids[1] is b.com; it is stored with its status, expiry and
    // registrar.
    ASSERT_TRUE(store.GetInfoByRowID(&stored, row_ids[1]));
    EXPECT_EQ(stored.registrant_status, Text(600).toStdU16String());
    EXPECT_EQ(stored.expiration_date, u"2030-05-01");
    EXPECT_EQ(stored.sponsoring_registrar, u"Example Registrar, Inc.");
  });
}

// Another program holds the database's write lock past the wait: nothing is stored, the user is
// told so and stays on the query page.
TEST_F(QueryPageTest, ExportToFollowedThatCannotBeStoredStoresNothingAndSaysSo) {
  Run([&] {
    AddNames({Q("a.com"), Q("b.com")});
    sqlite3* other_program = nullptr;
    // A second connection takes the write lock with BEGIN IMMEDIATE and holds it until after the
    // click returns.
    ASSERT_EQ(sqlite3_open("sqlite.dll", &other_program), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other_program, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    QTest::keyClick(List(), Qt::Key_A, Qt::ControlModifier);
    OpenMenuAt(0);
    ClickMenuItem(32799);
    sqlite3_exec(other_program, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other_program);
    ASSERT_EQ(host_.questions().size(), 1u);
    EXPECT_EQ(host_.questions()[0].caption, Text(245));
    EXPECT_EQ(host_.questions()[0].text, Text(725));
    EXPECT_EQ(window_.CurrentPage(), CMainDlg::kQueryPage);
    // The failed export raises 245/725 and stores no row.
    EXPECT_EQ(OtherDomainStore::Instance().GetTotalCount(), 0);
  });
}

TEST_F(QueryPageTest, NamesFromTheGeneratorArriveOnTheQueryPage) {
  Run([&] {
    // Control 1260 of the main window is clicked before the generator hands its names over.
    QTest::mouseClick(window_.Control<CSKImageButton>(1260), Qt::LeftButton);
    SuffixChoice choice;
    choice.Check(u".com");
    ASSERT_TRUE(
        DomainGenerator::Instance().RequestAddToQuery(u"abc\r\nabd\r\n", choice, engine_).IsNone());
    ASSERT_TRUE(WaitUntil([&] { return List()->ItemCount() == 2; }));
    EXPECT_EQ(window_.CurrentPage(), CMainDlg::kQueryPage);
    EXPECT_EQ(Column(1), (QStringList{Q("abc.com"), Q("abd.com")}));
    engine_.Add(u"from-analyzer.com");
    // A name added to the engine directly shows in the list only once kAnalyzerToQuery reaches the
    // window.
    window_.OnMessage(msg::kAnalyzerToQuery, 0, 0);
    EXPECT_EQ(List()->ItemCount(), 3);
  });
}

}  // namespace
}  // namespace tessaro
