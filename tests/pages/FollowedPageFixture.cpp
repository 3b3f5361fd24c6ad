/*
 * Sets up and drives the followed-domains page for tests. The constructor sends .com queries to
 * the loopback WHOIS server, shortens the retries of the shared store and fixes its sort order;
 * the destructor restores the retry settings. Rows are seeded before the window runs, either one
 * at a time through the store or in bulk with one SQL statement. Run then opens the page inside
 * the main window's loop and stops any requery that is still going. The accessors find controls by
 * their numeric id on the page, and the driving helpers pass the page's list or menu on to the
 * ListPageDriving functions.
 */
#include "FollowedPageFixture.h"

#include <QMenu>
#include <QTest>
#include <chrono>

#include "ListPageDriving.h"
#include "WhoisOnLoopback.h"
#include "app/MainWindowLoop.h"
#include "base/StrRes.h"
#include "base/TextFormat.h"
#include "pages/CDialogOtherDomainName.h"
#include "skin/CSKEdit.h"
#include "skin/CSKHeaderCtrl.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKStatic.h"
#include "store/OtherDomainStore.h"
#include "store/SqliteDb.h"

namespace tessaro::test {

using namespace std::chrono_literals;

// store_ refers to the store's single instance, so every setting changed here outlives the test
// unless the destructor puts it back.
FollowedPageTest::FollowedPageTest() : store_(OtherDomainStore::Instance()) {
  SendComQueriesTo(server_);
  // Two attempts with a 1 ms pause let a requery that fails reach its end quickly instead of
  // waiting out the store's normal pauses.
  store_.set_attempt_limit(2);
  store_.set_attempt_pause(1ms);
  // The filter lives in the shared store, so it is reset and set to column 1 ascending. Each test
  // then starts from the same row order, whatever an earlier test sorted by.
  store_.ResetFilter();
  store_.filter().sort_column = 1;
  store_.filter().ascending = true;
  window_.SetHidesOnClose(true);
}

FollowedPageTest::~FollowedPageTest() {
  // Puts back the class constants so the shortened retries do not leak into later tests that use
  // the same store.
  store_.set_attempt_limit(OtherDomainStore::kAttemptLimit);
  store_.set_attempt_pause(OtherDomainStore::kAttemptPause);
}

FakeWhoisServer::Reply FollowedPageTest::Registered(const std::string& name,
                                                    const std::string& created,
                                                    const std::string& expires) {
  // Each line ends in CRLF and starts with three spaces. Both dates get a fixed time appended, so
  // "2020-05-06" becomes "2020-05-06T04:00:00Z".
  return FakeWhoisServer::Reply::Text("   Domain Name: " + name +
                                      "\r\n   Creation Date: " + created +
                                      "T04:00:00Z\r\n   Registry Expiry Date: " + expires +
                                      "T04:00:00Z\r\n   Registrar: New Registrar, Inc.\r\n"
                                      "   Name Server: NS1.EXAMPLE.COM\r\n");
}

WhoisResult FollowedPageTest::Followed(const QString& name, const QString& expires) {
  WhoisResult record;
  record.domain = name.toStdU16String();
  record.registrant_status = u"已注册";
  record.registration_date = u"2001-02-03";
  record.expiration_date = expires.toStdU16String();
  record.sponsoring_registrar = u"Old Registrar Ltd.";
  record.registrant_organization = u"O'Brien Org";
  record.registrant_name = u"Name";
  record.administrative_email = u"admin@example.org";
  record.status = u"ok;";
  record.name_server = u"ns1.example.org;";
  return record;
}

int FollowedPageTest::Follow(const WhoisResult& record) {
  int row_id = 0;
  // When the insert fails, the failure is only recorded, the test goes on and the returned rowid
  // stays 0.
  EXPECT_TRUE(store_.InsertToOther(record, &row_id));
  return row_id;
}

void FollowedPageTest::FollowNumbered(int count) {
  // The recursive CTE counts i from 1 up to count. SQLite's printf pads i to six digits, so count
  // 3 inserts n000001.com, n000002.com and n000003.com, each with suffix .com. The %% pairs pass a
  // literal % through FormatText, and %d takes the count.
  const std::u16string sql = FormatText(
      u"WITH RECURSIVE seq(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM seq WHERE i < %d) "
      u"INSERT INTO other(domain_name, prefix, suffix, registrant_status, registration_date, "
      u"expiration_date, sponsoring_registrar, registrant_organization, registrant_name, "
      u"administrative_email, status, name_server) SELECT printf('n%%06d.com', i), "
      u"printf('n%%06d', i), '.com', '已注册', '2001-01-01', '2030-01-01', '', '', '', '', '', '' "
      u"FROM seq;",
      {std::int64_t{count}});
  // A failing ASSERT here returns only from this function, so the calling test keeps running
  // unless it checks for fatal failures.
  ASSERT_EQ(SqliteDb::Exec(SqliteDb::Handle(), sql), SQLITE_OK);
}

void FollowedPageTest::Run(const std::function<void()>& steps) {
  RunOnPage(window_, CMainDlg::kFollowedPage, steps, [&] {
    // This runs after the steps. It acts only while the store still runs a requery: it asks the
    // requery to stop and waits for the page to show idle, so no worker posts to a window that has
    // gone.
    if (!store_.running()) return;
    store_.RequestStop();
    EXPECT_TRUE(WaitForRequeryIdle());
  });
}

CDialogOtherDomainName* FollowedPageTest::Page() const {
  return static_cast<CDialogOtherDomainName*>(window_.Page(CMainDlg::kFollowedPage));
}

CSKListCtrl* FollowedPageTest::List() const { return Page()->Control<CSKListCtrl>(1157); }

CSKImageButton* FollowedPageTest::Button(int id) const {
  return Page()->Control<CSKImageButton>(id);
}

QString FollowedPageTest::StaticText(int id) const {
  return Page()->Control<CSKStatic>(id)->text();
}

QString FollowedPageTest::Cell(int row, int column) const {
  // Reads the model's display data rather than what the list paints.
  return List()->model()->index(row, column).data().toString();
}

QStringList FollowedPageTest::Column(int column) const { return ColumnTexts(List(), column); }

WhoisResult FollowedPageTest::Stored(int row_id) const {
  WhoisResult record;
  store_.GetInfoByRowID(&record, row_id);
  return record;
}

void FollowedPageTest::Click(int id) { QTest::mouseClick(Page()->Control(id), Qt::LeftButton); }

void FollowedPageTest::ClickHeader(int column) { test::ClickHeader(List(), column); }

void FollowedPageTest::ClickRow(int row, Qt::KeyboardModifiers modifiers) {
  test::ClickRow(List(), row, modifiers);
}

void FollowedPageTest::SelectAll() {
  // The list takes focus first, so Ctrl+A reaches the list's own key handling instead of whichever
  // widget held focus.
  List()->setFocus();
  QTest::keyClick(List(), Qt::Key_A, Qt::ControlModifier);
}

QMenu* FollowedPageTest::OpenMenuAt(int row) {
  return OpenContextMenu(List(), Page()->ContextMenu(), row);
}

QAction* FollowedPageTest::MenuAction(int id) const {
  return test::MenuAction(Page()->ContextMenu(), id);
}

void FollowedPageTest::ClickMenuItem(int id) { test::ClickMenuItem(Page()->ContextMenu(), id); }

void FollowedPageTest::TypeInto(int id, const QString& text) {
  ReplaceText(Page()->Control<CSKEdit>(id), text);
}

void FollowedPageTest::Jump(const QString& text) {
  TypeInto(1167, text);
  // Return in the jump box makes the page act on the typed page number.
  QTest::keyClick(Page()->Control(1167), Qt::Key_Return);
}

bool FollowedPageTest::WaitForRequeryIdle() {
  const QString idle = QString::fromStdU16String(StrRes::Instance().Get(663));
  return WaitUntil(
      [&] {
        // Idle needs all three at once: the store has stopped, and button 1160 is enabled and
        // shows string 663 again. Checking the button as well waits until the page has shown the
        // end of the run, not only until the worker stops. It waits up to 20 s.
        return !store_.running() && Button(1160)->isEnabled() && Button(1160)->text() == idle;
      },
      20s);
}

// The window as the user sees it, with the context menu or a dialog drawn over it where they
// stand.
void FollowedPageTest::Screenshot(const QString& name, QWidget* dialog) {
  SaveWindowScreenshot(window_, Page()->ContextMenu(), name, dialog);
}

}  // namespace tessaro::test
