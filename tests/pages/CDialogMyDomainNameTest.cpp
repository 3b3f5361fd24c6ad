/*
 * Exercises the my-domains page through MyDomainsPageTest. Each case fills a fake registrar with
 * domains, binds the account, and then, inside Run, synchronises into the local store before
 * checking the list, pager, counters, filters and exports. SynchroniseAndReadLog runs one
 * synchronisation and returns the text of its log, and most cases use it to load data before
 * acting. host_ records question boxes and file requests and must be primed with answers before
 * the click that asks. Slow and UnexpectedDialogs serve the cases that watch or stop a run in
 * progress, and two parameterised suites cover each search filter and each refused prefix-length
 * pair.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <thread>

#include "ListPageDriving.h"
#include "MyDomainsPageFixture.h"
#include "app/MainWindowLoop.h"
#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "base/TextFormat.h"
#include "export/WorkbookReader.h"
#include "pages/CDialogMyDomainName.h"
#include "platform/FileLock.h"
#include "registrar/AccountStore.h"
#include "registrar/DomainSync.h"
#include "skin/CSKEdit.h"
#include "skin/CSKHeaderCtrl.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKMultiLineEdit.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "store/MyDomainStore.h"
#include "support/CliProcess.h"
#include "support/UsageCount.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;
using test::AnswerNextModal;
using test::MyDomainsPageTest;
using test::SaveScreenshot;
using test::Text;
using test::UsageCount;
using test::WaitUntil;
using Fault = registrar::RegistrarServer::Fault;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// The controls of the page.
constexpr int kStatusBox = 1131, kTemplateBox = 1130, kGroupBox = 1128, kSuffixBox = 1202;
// Filter, pager, synchronisation and counter controls, by the role each plays in these cases.
constexpr int kPositionBox = 1201, kKeyword = 1193, kPrefixMin = 1192, kPrefixMax = 1200;
constexpr int kRegistrationCheck = 1186, kExpirationCheck = 1187;
constexpr int kSearch = 1203, kShowAll = 1204, kPrevious = 1176, kNext = 1178, kJump = 1180;
constexpr int kSync = 1116, kProgressBar = 1161, kProgressText = 1214;
constexpr int kTotal = 1183, kExpiring = 1184, kExpired = 1185;

// The log line for the bound account: the account name followed by resource text 449.
QString SignedIn() { return Q("tester01") + Text(449); }

// Slows one endpoint of the registrar down, so that a run can be watched and stopped.
registrar::RegistrarServer::FaultPlan Slow(const std::string& endpoint) {
  // The plan sleeps 400 ms only for requests whose target begins with "/clientapi/<endpoint>?"
  // (find returning 0 means a prefix match), and it never injects a fault, so a run is slowed
  // without failing.
  return [endpoint](const std::string& target) {
    if (target.find("/clientapi/" + endpoint + "?") == 0) std::this_thread::sleep_for(400ms);
    return Fault::kNone;
  };
}

// Closes every modal dialog that shows up and remembers its title; the page must not open one.
class UnexpectedDialogs {
 public:
  UnexpectedDialogs() {
    // Every 5 ms, if a QDialog is the active modal window, its title is recorded and the dialog is
    // closed with kIdCancel, so a stray dialog cannot block the test.
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        shown_ << modal->windowTitle();
        modal->done(kIdCancel);
      }
    });
    poll_.start(5);
  }
  const QStringList& shown() const { return shown_; }

 private:
  // The timer is a member, so polling lasts exactly as long as the object; block scope bounds the
  // watch.
  QTimer poll_;
  QStringList shown_;
};

TEST_F(MyDomainsPageTest, AnEmptyTableShowsOnePageWithItsControlsReady) {
  Run([&] {
    EXPECT_EQ(List()->ItemCount(), 0);
    ASSERT_EQ(List()->ColumnCount(), 12);
    const int titles[] = {261, 262, 263, 264, 265, 266, 267, 268, 269, 271, 275, 276};
    const int widths[] = {100, 100, 100, 100, 120, 120, 100, 100, 150, 100, 100, 100};
    for (int column = 0; column < 12; ++column) {
      // Only column 0 carries the ascending sort mark from the start.
      EXPECT_EQ(List()->ColumnTitle(column), Text(titles[column]) + (column == 0 ? Q("△") : Q("")));
      // Columns 4 and 5 hold dates and may grow past their default width to fit a full date-time
      // with a trailing space.
      if (column == 4 || column == 5) {
        // A whole date-time fits.
        const QFontMetrics metrics = List()->fontMetrics();
        EXPECT_GE(List()->columnWidth(column),
                  std::max(widths[column], metrics.horizontalAdvance(Q("2026-09-17 12:00:00 "))));
      } else {
        EXPECT_EQ(List()->columnWidth(column), widths[column]) << column;
      }
    }
    EXPECT_EQ(List()->Header()->SortedItem(), 0);
    // An empty table still shows one page, and both paging buttons are disabled.
    EXPECT_EQ(PageLabel(), Q("1/1页"));
    EXPECT_FALSE(Button(kPrevious)->isEnabled());
    EXPECT_FALSE(Button(kNext)->isEnabled());
    for (int counter : {kTotal, kExpiring, kExpired}) EXPECT_EQ(Static(counter)->text(), Q("0"));
    EXPECT_EQ(Button(kSync)->text(), Q("同步域名"));
    EXPECT_FALSE(Page()->Control(kProgressBar)->isVisible());
    EXPECT_FALSE(Page()->Control(kProgressText)->isVisible());

    const auto entries = [&](int id) {
      QStringList texts;
      auto* box = Page()->Control<QComboBox>(id);
      for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
      return texts;
    };
    QStringList statuses;
    // The status box lists resource texts 300 to 309 in order.
    for (int text = 300; text <= 309; ++text) statuses << Text(text);
    EXPECT_EQ(entries(kStatusBox), statuses);
    EXPECT_EQ(entries(kGroupBox), (QStringList{Text(400), Text(401)}));
    EXPECT_EQ(entries(kTemplateBox), QStringList{Text(403)});
    EXPECT_EQ(entries(kPositionBox), (QStringList{Text(222), Text(223), Text(224)}));
    const QStringList suffixes = entries(kSuffixBox);
    // 21 entries, with Text(221) first and ".网络" last.
    ASSERT_EQ(suffixes.size(), 21);
    EXPECT_EQ(suffixes.front(), Text(221));
    EXPECT_EQ(suffixes.back(), Q(".网络"));
    for (int id : {kStatusBox, kGroupBox, kTemplateBox, kPositionBox, kSuffixBox}) {
      EXPECT_EQ(Page()->Control<QComboBox>(id)->currentIndex(), 0) << id;
    }
    for (int check : {kRegistrationCheck, kExpirationCheck}) {
      EXPECT_FALSE(Page()->Control<QCheckBox>(check)->isChecked());
    }
    // The four date pickers stay disabled while their check boxes are clear.
    for (int picker : {1190, 1198, 1191, 1199}) EXPECT_FALSE(Page()->Control(picker)->isEnabled());
    EXPECT_EQ(Page()->Control<QLineEdit>(kPrefixMin)->text(), Q("0"));
    EXPECT_EQ(Page()->Control<QLineEdit>(kPrefixMax)->text(), Q("0"));
    EXPECT_EQ(Page()->Control<QLineEdit>(kJump)->text(), Q("1"));
    Screenshot("my_domains_page_empty");

    // Every showing of the page counts; the window coming back from the tray is none.
    EXPECT_EQ(UsageCount(u"see_my_domain"), 1);
    // Hiding and showing the window does not count again; clicking window button 1261 and then
    // 1262 shows the page again and does.
    window_.hide();
    window_.show();
    EXPECT_EQ(UsageCount(u"see_my_domain"), 1);
    QTest::mouseClick(window_.Control<CSKImageButton>(1261), Qt::LeftButton);
    QTest::mouseClick(window_.Control<CSKImageButton>(1262), Qt::LeftButton);
    EXPECT_EQ(UsageCount(u"see_my_domain"), 2);

    // Nothing to export: no file is asked for.
    for (int id : {32784, 32785, 32782, 32783}) {
      // -1 opens the context menu below the rows rather than on a row.
      OpenMenuAt(-1);
      ClickMenuItem(id);
    }
    EXPECT_TRUE(host_.file_requests().empty());
    EXPECT_TRUE(host_.questions().empty());
  });
}

TEST_F(MyDomainsPageTest, SynchronisingWithoutABoundAccountSaysSo) {
  Run([&] {
    // Without a bound account the run does not start and a message says so, though the usage
    // counter still goes up.
    Click(kSync);
    ASSERT_EQ(host_.questions().size(), 1u);
    EXPECT_EQ(host_.questions()[0].caption, Text(431));
    EXPECT_EQ(host_.questions()[0].text, Text(430));
    EXPECT_FALSE(DomainSync::Instance().running());
    EXPECT_EQ(Button(kSync)->text(), Q("同步域名"));
    EXPECT_FALSE(Page()->Control(kProgressBar)->isVisible());
    EXPECT_EQ(UsageCount(u"syn_my_domain"), 1);
  });
}

// 120 domains: the first run downloads them into three pages and says so; the second finds
// nothing changed.
TEST_F(MyDomainsPageTest, TheFirstSynchronisationFillsThreePagesAndTheSecondReportsNoChange) {
  PutNumberedDomains(1, 120);
  BindAccount();
  Run([&] {
    const QString log = SynchroniseAndReadLog("my_domains_update_log");
    // The first run logs the signed-in line, then text 437, then text 444 formatted with the 120
    // domains it downloaded.
    EXPECT_EQ(log, SignedIn() + u'\n' + Text(437) + u'\n' +
                       QString::fromStdU16String(FormatText(StrRes::Instance().Get(444), {120})));
    EXPECT_EQ(PageLabel(), Q("1/3页"));
    // Pages hold 50 rows, so 120 domains make pages of 50, 50 and 20.
    EXPECT_EQ(List()->ItemCount(), 50);
    EXPECT_EQ(Static(kTotal)->text(), Q("120"));
    EXPECT_FALSE(Button(kPrevious)->isEnabled());
    QStringList names = Column(0);
    Click(kNext);
    EXPECT_EQ(PageLabel(), Q("2/3页"));
    EXPECT_EQ(List()->ItemCount(), 50);
    names += Column(0);
    Click(kNext);
    EXPECT_EQ(PageLabel(), Q("3/3页"));
    EXPECT_EQ(List()->ItemCount(), 20);
    EXPECT_FALSE(Button(kNext)->isEnabled());
    EXPECT_TRUE(Button(kPrevious)->isEnabled());
    names += Column(0);
    // Every domain once, in the order of their names.
    QStringList expected;
    for (int number = 1; number <= 120; ++number) {
      expected << QString::fromStdString(NumberedDomain(number)["Tessaro"].asString());
    }
    // The expected order compares UTF-8 bytes, the same order the page's name column is checked
    // against.
    std::sort(expected.begin(), expected.end(),
              [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    EXPECT_EQ(names, expected);
    // Column 11 names the owning account on each of the 20 rows of the last page.
    EXPECT_EQ(Column(11), QStringList(QList<QString>(20, Q("tester01"))));

    // The second run logs only the signed-in line and text 445, and the page goes back to page 1
    // of 3.
    EXPECT_EQ(SynchroniseAndReadLog(), SignedIn() + u'\n' + Text(445));
    EXPECT_EQ(PageLabel(), Q("1/3页"));
    EXPECT_EQ(UsageCount(u"syn_my_domain"), 2);
    EXPECT_TRUE(host_.questions().empty());
  });
}

// A changed, a new and a removed domain at the registrar: the run shows its progress, the menu
// offers only viewing while it runs, and the log names the three domains.
TEST_F(MyDomainsPageTest, AComparisonShowsItsProgressAndItsLogNamesWhatChanged) {
  PutNumberedDomains(1, 120);
  BindAccount();
  Run([&] {
    SynchroniseAndReadLog();
    Json::Value changed = NumberedDomain(5);
    changed["Remark"] = "新的备注";
    // At the registrar, domain 5 now has a new remark, 121 is new and 7 is removed. Slowing the
    // per-domain endpoint keeps the run going long enough to look at it.
    PutDomains({changed, NumberedDomain(121)});
    registrar_.RemoveDomain(7);
    registrar_.SetFaultPlan(Slow("getDomainInfoByvarnelId"));

    QString log;
    // The log dialog opens when the run ends. The handler copies the text of edit 1221 and closes
    // the dialog with button 1237, and it waits up to 20 s for the dialog to appear.
    AnswerNextModal(
        [&](QWidget* dialog) {
          log = static_cast<CSKDialog*>(dialog)->Control<CSKMultiLineEdit>(1221)->toPlainText();
          QTest::mouseClick(static_cast<CSKDialog*>(dialog)->Control(1237), Qt::LeftButton);
        },
        20s);
    Click(kSync);
    // While the run goes on, the sync button shows text 661 and stays enabled so that it can stop
    // the run.
    EXPECT_EQ(Button(kSync)->text(), Text(661));
    EXPECT_TRUE(Button(kSync)->isEnabled());
    auto* bar = Page()->Control<QProgressBar>(kProgressBar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(Static(kProgressText)->isVisible());
    // The name list is one fifth of the bar; the changed domains begin the second.
    ASSERT_TRUE(WaitUntil([&] { return bar->value() == bar->maximum() * 2 / 5; }));
    EXPECT_EQ(bar->maximum(), 5 * 120);
    EXPECT_EQ(Static(kProgressText)->text(), Q("IDtester01") + Text(532));
    Screenshot("my_domains_page_synchronising");
    QMenu* menu = OpenMenuAt(0);
    // During a run only the view item, 32802, stays enabled in the row's menu.
    for (QAction* action : menu->actions()) {
      EXPECT_EQ(action->isEnabled(), action->data().toInt() == 32802) << action->data().toInt();
    }
    menu->hide();
    // Waits first for the log the modal handler captured, then for the synchronisation to go idle.
    ASSERT_TRUE(WaitUntil([&] { return !log.isEmpty(); }, 20s));
    ASSERT_TRUE(WaitForSyncIdle());

    const QStringList lines = log.split(u'\n');
    const auto name = [](int number) {
      return QString::fromStdString(NumberedDomain(number)["Tessaro"].asString());
    };
    // Each heading line is followed by its domain: changed 5 after 441, new 121 after 442, removed
    // 7 after 443.
    EXPECT_EQ(lines, (QStringList{SignedIn(), Text(436), Text(441), name(5), Text(442), name(121),
                                  Text(443), name(7)}));
    // One domain added and one removed keeps the total at 120.
    EXPECT_EQ(Static(kTotal)->text(), Q("120"));
    // Searches for domain 5's name up to its first dot, with the same position choice the
    // KeywordAtTheEnd case uses, to reach that one row and read its new remark.
    TypeInto(kKeyword, name(5).section(u'.', 0, 0));
    ChooseInBox(kPositionBox, Text(224));
    Click(kSearch);
    ASSERT_EQ(List()->ItemCount(), 1);
    EXPECT_EQ(Cell(0, 10), Q("新的备注"));
  });
}

TEST_F(MyDomainsPageTest, StoppingPartWayRestoresTheButtonAndChangesNothing) {
  PutNumberedDomains(1, 120);
  BindAccount();
  // Slowing the list endpoint holds the run in its first stage, where the bar's maximum is 120.
  registrar_.SetFaultPlan(Slow("getDomainListByvarnelId"));
  Run([&] {
    Click(kSync);
    ASSERT_TRUE(
        WaitUntil([&] { return Static(kProgressText)->text() == Q("IDtester01") + Text(531); }));
    EXPECT_EQ(Page()->Control<QProgressBar>(kProgressBar)->maximum(), 120);
    {
      UnexpectedDialogs dialogs;
      // The second click asks for a stop: the button shows text 662 and is disabled until the run
      // ends.
      Click(kSync);  // now the stop button
      EXPECT_EQ(Button(kSync)->text(), Text(662));
      EXPECT_FALSE(Button(kSync)->isEnabled());
      QMenu* menu = OpenMenuAt(-1);
      // Export all is disabled in the menu below the rows while the run is stopping.
      EXPECT_FALSE(MenuAction(32784)->isEnabled());
      menu->hide();
      ASSERT_TRUE(WaitForSyncIdle());
      // A stopped run opens no dialog; the titles of any dialogs that did appear are printed in
      // the failure.
      EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u',').toStdString();
    }
    EXPECT_FALSE(Static(kProgressText)->isVisible());
    EXPECT_EQ(Page()->Control<QProgressBar>(kProgressBar)->value(), 0);
    EXPECT_EQ(List()->ItemCount(), 0);
    // Nothing was written: the store holds no domains and the account's update time is still
    // empty.
    EXPECT_EQ(MyDomainStore::Instance().GetTotalCount(), 0);
    EXPECT_EQ(AccountStore::Get(0, false)->update_time, u"");

    // The next run goes through.
    registrar_.SetFaultPlan({});
    SynchroniseAndReadLog();
    EXPECT_EQ(PageLabel(), Q("1/3页"));
  });
}

// The command line synchronises the same program directory: the page's run is refused, and its
// log says why.
TEST_F(MyDomainsPageTest, ASynchronisationWhileAnotherRunsIsRefusedAndSaysSo) {
  PutNumberedDomains(1, 10);
  BindAccount();
  Run([&] {
    {
      // Holding sync.lock plays another process synchronising the same directory; once other_run
      // leaves scope, the page's next run succeeds.
      const FileLock other_run("sync.lock");
      ASSERT_TRUE(other_run.held());
      // While the lock is held, the page's run logs only text 438 and loads nothing.
      EXPECT_EQ(SynchroniseAndReadLog(), Text(438));
      EXPECT_EQ(List()->ItemCount(), 0);
    }
    SynchroniseAndReadLog();
    EXPECT_EQ(List()->ItemCount(), 10);
  });
}

// The domains of the filter cases, with the fields the filters look at.
std::vector<Json::Value> FilterDomains() {
  // Each row overrides a numbered domain's name, status, group, template and dates, so the filter
  // cases can predict exactly which domains match.
  struct Row {
    const char* name;
    const char* status;
    const char* group;
    const char* templ;
    const char* registered;
    const char* expires;
  };
  const Row rows[] = {
      {"alpha.com", "1", "核心", "企业模板", "2018-05-01 09:00:00", "2027-03-05 10:20:30"},
      {"alphabet.net", "1", "投资", "个人模板", "2019-06-01 09:00:00", "2027-03-06 00:00:00"},
      {"betaalpha.cn", "2", "", "企业模板", "2020-01-01 09:00:00", "2024-01-01 09:00:00"},
      {"go.com", "1", "核心", "个人模板", "2021-02-02 09:00:00", "2027-02-28 23:59:59"},
      {"mall88.net", "3", "", "企业模板", "2018-05-31 23:00:00", "2025-01-01 09:00:00"},
      {"shop.cn", "1", "投资", "个人模板", "2022-07-07 09:00:00", "2028-08-08 09:00:00"},
  };
  std::vector<Json::Value> domains;
  for (const Row& row : rows) {
    // Row order gives the domains numbers 1 to 6.
    Json::Value domain = MyDomainsPageTest::NumberedDomain(static_cast<int>(domains.size()) + 1);
    domain["Tessaro"] = row.name;
    domain["DomainMyStatus"] = row.status;
    domain["GroupName"] = row.group;
    domain["TempUserName"] = row.templ;
    domain["RegDate"] = row.registered;
    domain["ExpDate"] = row.expires;
    domains.push_back(domain);
  }
  return domains;
}

// One filter case: a printable name, the steps that set the filter, and the names expected in list
// order.
struct FilterCase {
  const char* name;
  std::function<void(MyDomainsPageTest&)> set;
  QStringList expected;
};

// Lets gtest print a case by its name rather than by the raw bytes of the struct.
void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }

class MyDomainsFilterTest : public MyDomainsPageTest,
                            public testing::WithParamInterface<FilterCase> {};

TEST_P(MyDomainsFilterTest, SearchShowsTheMatchingDomains) {
  PutDomains(FilterDomains());
  BindAccount();
  Run([&] {
    SynchroniseAndReadLog();
    ASSERT_EQ(List()->ItemCount(), 6);
    // The case's steps only fill the boxes; nothing is filtered until kSearch is clicked.
    GetParam().set(*this);
    Click(kSearch);
    EXPECT_TRUE(host_.questions().empty());
    EXPECT_EQ(Column(0), GetParam().expected);
    EXPECT_EQ(PageLabel(), Q("1/1页"));
    EXPECT_EQ(UsageCount(u"search_my_domain"), 1);
    // The counters count the whole table.
    EXPECT_EQ(Static(kTotal)->text(), Q("6"));
  });
}

// All six names in the list's order, expected when a filter excludes nothing.
const QStringList kAll = {Q("alpha.com"), Q("alphabet.net"), Q("betaalpha.cn"),
                          Q("go.com"),    Q("mall88.net"),   Q("shop.cn")};

// The last argument names each instance after its case, so a failure reports the filter by name.
INSTANTIATE_TEST_SUITE_P(
    Filters, MyDomainsFilterTest,
    testing::Values(
        FilterCase{
            "Status", [](auto& t) { t.ChooseInBox(kStatusBox, Q("已过期")); }, {Q("betaalpha.cn")}},
        FilterCase{"EveryStatus", [](auto& t) { t.ChooseInBox(kStatusBox, Text(300)); }, kAll},
        FilterCase{"Group",
                   [](auto& t) { t.ChooseInBox(kGroupBox, Q("核心")); },
                   {Q("alpha.com"), Q("go.com")}},
        FilterCase{"NoGroup",
                   [](auto& t) { t.ChooseInBox(kGroupBox, Text(401)); },
                   {Q("betaalpha.cn"), Q("mall88.net")}},
        FilterCase{"TypedGroupOfNoDomain",
                   [](auto& t) { t.ChooseInBox(kGroupBox, Q("不存在的分组")); },
                   {}},
        FilterCase{"Template",
                   [](auto& t) { t.ChooseInBox(kTemplateBox, Q("企业模板")); },
                   {Q("alpha.com"), Q("betaalpha.cn"), Q("mall88.net")}},
        FilterCase{"Suffix",
                   [](auto& t) { t.ChooseInBox(kSuffixBox, Q(".net")); },
                   {Q("alphabet.net"), Q("mall88.net")}},
        FilterCase{"KeywordAnywhere",
                   [](auto& t) { t.TypeInto(kKeyword, Q("alpha")); },
                   {Q("alpha.com"), Q("alphabet.net"), Q("betaalpha.cn")}},
        FilterCase{"KeywordAtTheStart",
                   [](auto& t) {
                     // Keyword "alpha" anywhere matches three names, and the start position keeps
                     // only the two that begin with it.
                     t.TypeInto(kKeyword, Q("alpha"));
                     t.ChooseInBox(kPositionBox, Text(223));
                   },
                   {Q("alpha.com"), Q("alphabet.net")}},
        FilterCase{"KeywordAtTheEnd",
                   [](auto& t) {
                     t.TypeInto(kKeyword, Q("alpha"));
                     t.ChooseInBox(kPositionBox, Text(224));
                   },
                   {Q("alpha.com"), Q("betaalpha.cn")}},
        FilterCase{"RegistrationRange",
                   [](auto& t) {
                     // The range ends on 2018-05-31 yet still takes mall88.net, registered at
                     // 23:00 that day, so the end day counts in full.
                     t.SetDateRange(kRegistrationCheck, 1190, 1198, QDate(2018, 5, 1),
                                    QDate(2018, 5, 31));
                   },
                   {Q("alpha.com"), Q("mall88.net")}},
        // "2027-03-05 10:20:30" lies within a range that ends on 2027-03-05.
        FilterCase{"ExpirationRangeHoldsItsWholeEndDay",
                   [](auto& t) {
                     // alpha.com expires at 10:20:30 on the range's last day; alphabet.net, at
                     // midnight the next day, falls outside.
                     t.SetDateRange(kExpirationCheck, 1191, 1199, QDate(2027, 3, 1),
                                    QDate(2027, 3, 5));
                   },
                   {Q("alpha.com")}},
        FilterCase{"ExpirationRangeFromItsFirstDay",
                   [](auto& t) {
                     // go.com expires at 23:59:59 on 2027-02-28, the range's first day, and is
                     // included.
                     t.SetDateRange(kExpirationCheck, 1191, 1199, QDate(2027, 2, 28),
                                    QDate(2027, 3, 5));
                   },
                   {Q("alpha.com"), Q("go.com")}},
        FilterCase{"DatesWithoutTheirCheckBoxFilterNothing",
                   [](auto& t) {
                     // The dates are set without checking kExpirationCheck, so the search ignores
                     // them and shows everything.
                     t.Page()->template Control<QDateEdit>(1191)->setDate(QDate(2030, 1, 1));
                     t.Page()->template Control<QDateEdit>(1199)->setDate(QDate(2030, 1, 2));
                   },
                   kAll},
        FilterCase{"PrefixFromFiveWithoutMaximum",
                   [](auto& t) { t.TypeInto(kPrefixMin, Q("5")); },
                   {Q("alpha.com"), Q("alphabet.net"), Q("betaalpha.cn"), Q("mall88.net")}},
        FilterCase{"PrefixFromTwoToFour",
                   [](auto& t) {
                     // Lengths before the dot are alpha 5, alphabet 8, betaalpha 9, go 2, mall88 6
                     // and shop 4; from 2 to 4 keeps go and shop, while the previous case's
                     // untouched maximum of 0 sets no upper bound.
                     t.TypeInto(kPrefixMin, Q("2"));
                     t.TypeInto(kPrefixMax, Q("4"));
                   },
                   {Q("go.com"), Q("shop.cn")}},
        FilterCase{"SeveralAtOnce",
                   [](auto& t) {
                     // Every criterion must hold at once, and only go.com meets the suffix, group,
                     // status and keyword together.
                     t.ChooseInBox(kSuffixBox, Q(".com"));
                     t.ChooseInBox(kGroupBox, Q("核心"));
                     t.ChooseInBox(kStatusBox, Q("正常"));
                     t.TypeInto(kKeyword, Q("go"));
                   },
                   {Q("go.com")}}),
    [](const testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

// A pair of typed prefix lengths that the search must refuse.
struct LengthsCase {
  const char* minimum;
  const char* maximum;
};

void PrintTo(const LengthsCase& c, std::ostream* out) {
  *out << '"' << c.minimum << "\" to \"" << c.maximum << '"';
}

class MyDomainsPrefixRefusalTest : public MyDomainsPageTest,
                                   public testing::WithParamInterface<LengthsCase> {};

// Lengths that do not read, or a minimum above the maximum, are refused with the message, and
// the list and the store's filter stay as they were.
TEST_P(MyDomainsPrefixRefusalTest, RefusesTheLengthsAndKeepsTheList) {
  PutDomains(FilterDomains());
  BindAccount();
  Run([&] {
    SynchroniseAndReadLog();
    // A first search narrows the list to three rows, so the case can show that a refused search
    // leaves the list alone.
    TypeInto(kKeyword, Q("alpha"));
    Click(kSearch);
    ASSERT_EQ(List()->ItemCount(), 3);
    // The keyword box is cleared, so the store still holding "alpha" afterwards proves the refused
    // search changed nothing.
    TypeInto(kKeyword, Q(""));
    TypeInto(kPrefixMin, Q(GetParam().minimum));
    TypeInto(kPrefixMax, Q(GetParam().maximum));
    Click(kSearch);
    ASSERT_EQ(host_.questions().size(), 1u);
    EXPECT_EQ(host_.questions()[0].caption, Text(121));
    EXPECT_EQ(host_.questions()[0].text, Text(120));
    EXPECT_EQ(List()->ItemCount(), 3);
    EXPECT_EQ(MyDomainStore::Instance().filter().keyword, u"alpha");
    // Only the first search counted; a refused one is not a use.
    EXPECT_EQ(UsageCount(u"search_my_domain"), 1);
  });
}

// Refused pairs: minimum above maximum, a minimum that is not a number, a negative minimum, a
// maximum that is not a number, and an empty minimum.
INSTANTIATE_TEST_SUITE_P(Lengths, MyDomainsPrefixRefusalTest,
                         testing::Values(LengthsCase{"3", "2"}, LengthsCase{"abc", "0"},
                                         LengthsCase{"-1", "0"}, LengthsCase{"0", "x"},
                                         LengthsCase{"", "0"}),
                         [](const testing::TestParamInfo<LengthsCase>& info) {
                           // Instances are named from their index, since the values include empty
                           // and signed text.
                           return "Case" + std::to_string(info.index);
                         });

TEST_F(MyDomainsPageTest, PagingAndTheJumpBoxGoOnlyToPagesThatExist) {
  PutNumberedDomains(1, 120);
  BindAccount();
  Run([&] {
    SynchroniseAndReadLog();
    TypeInto(kJump, Q("3"), true);
    EXPECT_EQ(PageLabel(), Q("3/3页"));
    EXPECT_EQ(List()->ItemCount(), 20);
    // Each of these is out of range or not a number, so the page stays at 3 of 3.
    for (const char* refused : {"0", "4", "abc", "", "-2"}) {
      TypeInto(kJump, Q(refused), true);
      EXPECT_EQ(PageLabel(), Q("3/3页")) << refused;
    }
    TypeInto(kJump, Q("2"), true);
    EXPECT_EQ(PageLabel(), Q("2/3页"));
    EXPECT_TRUE(Page()->isVisible());  // Enter closes nothing
    Click(kPrevious);
    EXPECT_EQ(PageLabel(), Q("1/3页"));
    EXPECT_FALSE(Button(kPrevious)->isEnabled());
    // A search starts again on its first page.
    Click(kNext);
    TypeInto(kKeyword, Q("mall"));
    Click(kSearch);
    EXPECT_EQ(PageLabel(), Q("1/1页"));
    // The 40 names containing "mall" fit on one page of 50, so Next is disabled.
    EXPECT_EQ(List()->ItemCount(), 40);
    EXPECT_FALSE(Button(kNext)->isEnabled());
    // Show all forgets the criteria in the store, while the boxes keep them.
    Click(kShowAll);
    EXPECT_EQ(PageLabel(), Q("1/3页"));
    EXPECT_EQ(Page()->Control<QLineEdit>(kKeyword)->text(), Q("mall"));
    EXPECT_EQ(MyDomainStore::Instance().filter().keyword, u"");
    // Escape and Enter leave the page as it is.
    QTest::keyClick(List(), Qt::Key_Escape);
    QTest::keyClick(Page()->Control(kKeyword), Qt::Key_Return);
    EXPECT_TRUE(Page()->isVisible());
    EXPECT_TRUE(window_.isVisible());
    // Neither Show all nor Enter in the keyword box counts as a search use.
    EXPECT_EQ(UsageCount(u"search_my_domain"), 1);
  });
}

TEST_F(MyDomainsPageTest, AHeaderClickSortsByItsColumnWithTheMarkOnItsTitle) {
  PutNumberedDomains(1, 120);
  BindAccount();
  Run([&] {
    SynchroniseAndReadLog();
    Click(kNext);
    // The sort starts from page 2 but returns to page 1; clicking the column already sorted flips
    // it to descending and moves the mark.
    ClickHeader(0);
    EXPECT_EQ(List()->ColumnTitle(0), Text(261) + Q("▽"));
    EXPECT_EQ(PageLabel(), Q("1/3页"));
    QStringList names = Column(0);
    // Reading the column from its end checks that it is in descending UTF-8 byte order.
    EXPECT_TRUE(std::is_sorted(names.rbegin(), names.rend(),
                               [](auto& a, auto& b) { return a.toUtf8() < b.toUtf8(); }));
    ClickHeader(5);
    // Sorting by column 5 takes the mark off column 0 and starts the new column ascending.
    EXPECT_EQ(List()->ColumnTitle(0), Text(261));
    EXPECT_EQ(List()->ColumnTitle(5), Text(266) + Q("△"));
    EXPECT_EQ(List()->Header()->SortedItem(), 5);
    // The first page holds the 50 earliest of all 120 expiration dates, in order.
    QStringList all;
    for (int number = 1; number <= 120; ++number) {
      all << QString::fromStdString(NumberedDomain(number)["ExpDate"].asString());
    }
    std::sort(all.begin(), all.end());
    // The sort covers all 120 rows, not just the page shown, so page 1 holds the 50 earliest
    // expiration dates.
    EXPECT_EQ(Column(5), all.mid(0, 50));
    Screenshot("my_domains_page_sorted_by_expiration");
    ClickHeader(5);
    EXPECT_EQ(List()->ColumnTitle(5), Text(266) + Q("▽"));
    // A second click reverses the order, so the latest of all 120 dates comes first.
    EXPECT_EQ(Column(5).front(), all.back());
  });
}

TEST_F(MyDomainsPageTest, ExportsSelectedAndAllDomainsToTxtAndWorkbooks) {
  PutNumberedDomains(1, 120);
  BindAccount();
  Run([&] {
    SynchroniseAndReadLog();
    ClickRow(1);
    // Ctrl-click adds row 3 to row 1, giving a two-row selection.
    ClickRow(3, Qt::ControlModifier);
    const QString first = Cell(1, 0);
    const QString second = Cell(3, 0);

    host_.AnswerNextFile(QString::fromStdString((program_.path() / "chosen").string()));
    host_.AnswerNextBox(kIdNo);  // do not open it
    OpenMenuAt(3);
    // 32782 exports the selected names, one per line, each ending in CR LF.
    ClickMenuItem(32782);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(program_.path() / "chosen.txt", &bytes));
    EXPECT_EQ(QString::fromStdString(bytes), first + Q("\r\n") + second + Q("\r\n"));

    host_.AnswerNextFile(QString::fromStdString((program_.path() / "chosen.xls").string()));
    host_.AnswerNextBox(kIdNo);
    OpenMenuAt(3);
    ClickMenuItem(32783);
    // Given "chosen.xls", the workbook is written as chosen.xlsx.
    auto sheets = test::ReadWorkbook(program_.path() / "chosen.xlsx");
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, "myname");
    // One title row plus the two selected rows.
    ASSERT_EQ(sheets[0].rows.size(), 3u);
    const std::vector<std::string> titles = {
        "域名", "状态",      "注册者",       "联系人",       "注册日期", "过期日期",  "域名模板",
        "分组", "DNS服务器", "是否过期提醒", "是否自动续费", "域名备注", "所属禾鸥ID"};
    // The sheet has 13 columns to the list's 12. Sheet columns 0–8 match list columns 0–8, and
    // sheet columns 10 and 11 match list columns 9 and 10. Sheet columns 9 and 12 are not
    // compared.
    ASSERT_EQ(sheets[0].rows[0].size(), titles.size());
    for (size_t i = 0; i < titles.size(); ++i) {
      EXPECT_EQ(test::CellText(sheets[0].rows[0][i]), titles[i]);
    }
    for (int row = 1; row <= 2; ++row) {
      const int list_row = row == 1 ? 1 : 3;
      const std::vector<int> list_columns = {0, 1, 2, 3, 4, 5, 6, 7, 8};
      for (int column : list_columns) {
        EXPECT_EQ(test::CellText(sheets[0].rows[row][column]),
                  Cell(list_row, column).toStdString());
      }
      EXPECT_EQ(test::CellText(sheets[0].rows[row][10]), Cell(list_row, 9).toStdString());
      EXPECT_EQ(test::CellText(sheets[0].rows[row][11]), Cell(list_row, 10).toStdString());
    }

    host_.AnswerNextFile(QString::fromStdString((program_.path() / "all.txt").string()));
    host_.AnswerNextBox(kIdNo);
    OpenMenuAt(0);
    ClickMenuItem(32784);
    ASSERT_TRUE(ReadFileBytes(program_.path() / "all.txt", &bytes));
    QStringList lines = QString::fromStdString(bytes).split(Q("\r\n"));
    // Every line ends in CR LF, so splitting leaves one empty piece at the end.
    EXPECT_EQ(lines.takeLast(), Q(""));
    // Export all writes every one of the 120 domains, not only the current page.
    EXPECT_EQ(lines.size(), 120);
    EXPECT_TRUE(lines.contains(first));

    host_.AnswerNextFile(QString::fromStdString((program_.path() / "all.xlsx").string()));
    host_.AnswerNextBox(kIdNo);
    OpenMenuAt(0);
    ClickMenuItem(32785);
    sheets = test::ReadWorkbook(program_.path() / "all.xlsx");
    ASSERT_EQ(sheets.size(), 1u);
    // 121 rows: the title row plus 120 domains.
    EXPECT_EQ(sheets[0].rows.size(), 121u);

    // Ctrl+A in the list selects the whole page.
    QTest::keyClick(List(), Qt::Key_A, Qt::ControlModifier);
    host_.AnswerNextFile(QString::fromStdString((program_.path() / "page.txt").string()));
    host_.AnswerNextBox(kIdNo);
    OpenMenuAt(0);
    ClickMenuItem(32782);
    ASSERT_TRUE(ReadFileBytes(program_.path() / "page.txt", &bytes));
    // With the whole page selected, the export matches column 0 of the current page, in order.
    EXPECT_EQ(QString::fromStdString(bytes), Column(0).join(Q("\r\n")) + Q("\r\n"));

    // Five exports make five file requests and five questions, each question captioned with text
    // 513.
    ASSERT_EQ(host_.file_requests().size(), 5u);
    EXPECT_EQ(host_.file_requests()[0].default_name, Q("文档01"));
    EXPECT_EQ(host_.file_requests()[1].default_name, Q("表格01"));
    ASSERT_EQ(host_.questions().size(), 5u);
    for (const auto& question : host_.questions()) EXPECT_EQ(question.caption, Text(513));
  });
}

TEST_F(MyDomainsPageTest, TheViewDialogShowsEveryFieldOfTheRow) {
  Json::Value domain = NumberedDomain(3);  // shop3.com
  domain["Remark"] = "续费前联系客户";
  PutDomains({domain, NumberedDomain(4)});
  BindAccount();
  Run([&] {
    SynchroniseAndReadLog();
    ASSERT_EQ(Cell(1, 0), Q("shop3.com"));
    AnswerNextModal([&](QWidget* dialog) {
      auto* info = static_cast<CSKDialog*>(dialog);
      // The view dialog uses template 143, and every field is a read-only edit holding the row's
      // value.
      EXPECT_EQ(info->TemplateId(), 143u);
      const std::pair<int, QString> fields[] = {
          {1227, Q("shop3.com")},
          {1228, Text(301)},
          {1229, Q("组织3")},
          {1230, Q("联系人3")},
          {1231, Q("2018-04-10 09:30:00")},
          {1232, QString::fromStdString(domain["ExpDate"].asString())},
          {1135, Q("企业模板")},
          {1134, Q("投资")},
          {1233, Q("ns1.example.cn;ns2.example.cn")},
          {1137, Text(500)},
          {1136, Text(500)},
          {1140, Q("续费前联系客户")},
          {1141, Q("tester01")},
      };
      for (const auto& [id, text] : fields) {
        auto* edit = info->Control<CSKEdit>(id);
        EXPECT_EQ(edit->text(), text) << id;
        EXPECT_TRUE(edit->isReadOnly()) << id;
      }
      // Controls 1137 and 1342 stay hidden in this view, even though 1137's text is checked above.
      EXPECT_FALSE(info->Control(1137)->isVisible());
      EXPECT_FALSE(info->Control(1342)->isVisible());
      SaveScreenshot(*dialog, "my_domain_info");
      // Button 1347 closes the first view dialog.
      QTest::mouseClick(info->Control(1347), Qt::LeftButton);
    });
    // A double-click is a click and then the double-click event at the same place.
    const QRect cell = List()->visualRect(List()->model()->index(1, 2));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, cell.center());

    AnswerNextModal([&](QWidget* dialog) {
      auto* info = static_cast<CSKDialog*>(dialog);
      // The menu's view item opens the dialog for the row under the menu, row 0 here, and button
      // 1348 closes it.
      EXPECT_EQ(info->Control<CSKEdit>(1227)->text(), Cell(0, 0));
      QTest::mouseClick(info->Control(1348), Qt::LeftButton);
    });
    OpenMenuAt(0);
    ClickMenuItem(32802);
    // Below the rows there is nothing to view.
    UnexpectedDialogs dialogs;
    // -1 opens the menu below the rows; viewing from there must show no dialog within the 50 ms
    // wait.
    OpenMenuAt(-1);
    ClickMenuItem(32802);
    QTest::qWait(50);
    EXPECT_TRUE(dialogs.shown().isEmpty());
  });
}

TEST_F(MyDomainsPageTest, AfterASynchronisationTheBoxesKeepTheirFilterWhileTheListShowsAll) {
  PutNumberedDomains(1, 120);
  BindAccount();
  Run([&] {
    SynchroniseAndReadLog();
    TypeInto(kKeyword, Q("shop"));
    ChooseInBox(kGroupBox, Q("核心"));
    ChooseInBox(kTemplateBox, Q("企业模板"));
    Click(kSearch);
    EXPECT_EQ(PageLabel(), Q("1/1页"));
    // shopN.com with N a multiple of 3 in group 核心 (N % 4 == 1) with an odd N.
    EXPECT_EQ(List()->ItemCount(), 10);
    Screenshot("my_domains_page_filtered");
    // A new synchronisation shows all domains again and clears the store's filter, while the boxes
    // keep showing what was typed and chosen.
    SynchroniseAndReadLog();
    EXPECT_EQ(PageLabel(), Q("1/3页"));
    EXPECT_EQ(List()->ItemCount(), 50);
    EXPECT_EQ(Page()->Control<QLineEdit>(kKeyword)->text(), Q("shop"));
    EXPECT_EQ(Page()->Control<QComboBox>(kGroupBox)->currentText(), Q("核心"));
    EXPECT_EQ(Page()->Control<QComboBox>(kTemplateBox)->currentText(), Q("企业模板"));
    const DomainFilter& filter = MyDomainStore::Instance().filter();
    EXPECT_EQ(filter.keyword, u"");
    EXPECT_EQ(filter.group, u"");
    EXPECT_EQ(filter.template_name, u"");
  });
}

TEST_F(MyDomainsPageTest, TheCountersCountExpiringAndExpiredDomains) {
  // Expiration dates are set relative to now. -400 and -3 days count as expired, 10 and 29 days
  // fall within the 30-day reminder window, and 45 and 700 days count in neither.
  const QDateTime now = QDateTime::currentDateTime();
  const auto at = [&](int days) {
    return now.addDays(days).toString(Q("yyyy-MM-dd HH:mm:ss")).toStdString();
  };
  std::vector<Json::Value> domains;
  for (int days : {-400, -3, 10, 29, 45, 700}) {
    Json::Value domain = NumberedDomain(static_cast<int>(domains.size()) + 1);
    domain["ExpDate"] = at(days);
    domains.push_back(domain);
  }
  PutDomains(domains);
  BindAccount();
  Run([&] {
    SynchroniseAndReadLog();
    EXPECT_EQ(Static(kTotal)->text(), Q("6"));
    EXPECT_EQ(Static(kExpiring)->text(), Q("2"));  // within "remind_begin_days" (30)
    EXPECT_EQ(Static(kExpired)->text(), Q("2"));
  });
}

// The command line synchronised the same program directory while the user was on another page:
// coming back shows the domains it wrote; a page shown again without a change elsewhere stays as
// the user left it.
TEST_F(MyDomainsPageTest, ComingBackShowsWhatTheCommandLineSynchronised) {
  PutNumberedDomains(1, 60);
  BindAccount();
  Run([&] {
    ASSERT_EQ(List()->ItemCount(), 0);
    // Button 1261 leaves this page. The command-line sync then writes into the same program
    // directory, and button 1262 returns to the page.
    QTest::mouseClick(window_.Control<CSKImageButton>(1261), Qt::LeftButton);
    const test::CliResult sync = test::RunCli({"--home", program_.path().string(), "sync"});
    ASSERT_EQ(sync.exit_code, 0) << sync.err;
    QTest::mouseClick(window_.Control<CSKImageButton>(1262), Qt::LeftButton);
    // 60 domains make pages of 50 and 10.
    EXPECT_EQ(PageLabel(), Q("1/2页"));
    EXPECT_EQ(List()->ItemCount(), 50);
    EXPECT_EQ(Static(kTotal)->text(), Q("60"));

    Click(kNext);
    ClickRow(3);
    QTest::mouseClick(window_.Control<CSKImageButton>(1261), Qt::LeftButton);
    QTest::mouseClick(window_.Control<CSKImageButton>(1262), Qt::LeftButton);
    EXPECT_EQ(PageLabel(), Q("2/2页"));
    // With nothing changed elsewhere, the page keeps its position and the selected row.
    EXPECT_EQ(List()->SelectedRows(), std::vector<int>{3});
  });
}

// A larger window: the list takes the room, paging keeps to the bottom right corner, the
// synchronisation button to the right, its progress to the bottom; the filters stay.
TEST_F(MyDomainsPageTest, ControlsFollowTheWindowsSize) {
  PutNumberedDomains(1, 60);
  BindAccount();
  Run([&] {
    SynchroniseAndReadLog();
    // Each entry is a control id followed by four 0/1 flags for the helper, which enlarges the
    // window and checks each control against its flags.
    test::ExpectControlsFollowTheSize(window_, Page(),
                                      {{1182, 0, 0, 1, 1},
                                       {1302, 0, 0, 1, 0},
                                       {1313, 0, 0, 1, 0},
                                       {1316, 0, 1, 1, 0},
                                       {kPrevious, 1, 1, 0, 0},
                                       {1352, 1, 1, 0, 0},
                                       {kNext, 1, 1, 0, 0},
                                       {1181, 1, 1, 0, 0},
                                       {kJump, 1, 1, 0, 0},
                                       {kProgressText, 0, 1, 0, 0},
                                       {kProgressBar, 0, 1, 0, 0},
                                       {kSync, 1, 0, 0, 0},
                                       {kSearch, 0, 0, 0, 0},
                                       {kKeyword, 0, 0, 0, 0}},
                                      "my_domains_page_larger");
  });
}

// The settings page removed the account: the page shows what is left.
TEST_F(MyDomainsPageTest, MessageAfterRemovingAnAccountReloadsEverything) {
  PutNumberedDomains(1, 60);
  BindAccount();
  Run([&] {
    SynchroniseAndReadLog();
    Click(kNext);
    EXPECT_EQ(PageLabel(), Q("2/2页"));
    ASSERT_TRUE(AccountStore::Remove(kAccount));
    // Removing the account and sending kMyDomainsReload reloads everything from the store: no
    // rows, page 1 of 1, and the group and template boxes back to their fixed entries.
    window_.OnMessage(msg::kMyDomainsReload, 0, 0);
    EXPECT_EQ(PageLabel(), Q("1/1页"));
    EXPECT_EQ(List()->ItemCount(), 0);
    EXPECT_EQ(Static(kTotal)->text(), Q("0"));
    EXPECT_EQ(Page()->Control<QComboBox>(kGroupBox)->count(), 2);
    EXPECT_EQ(Page()->Control<QComboBox>(kTemplateBox)->count(), 1);
  });
}

}  // namespace
}  // namespace tessaro
