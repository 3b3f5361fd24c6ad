/*
 * Builds the query-page fixture from process-wide pieces. The constructor points .com WHOIS
 * queries at server_, shortens the shared engine's pause between attempts, and makes closing
 * window_ hide it. Run shows window_ on the query page, plays the steps and, if the engine is
 * still running, stops it and expects the page to reach idle. Each accessor starts from Page(), a
 * static_cast of window_'s query page, and finds its control by numeric id. The menu and click
 * helpers drive the list and its context menu with real mouse and key events.
 */
#include "QueryPageFixture.h"

#include <QMenu>
#include <QTest>
#include <chrono>

#include "ListPageDriving.h"
#include "WhoisOnLoopback.h"
#include "app/MainWindowLoop.h"
#include "base/StrRes.h"
#include "pages/CDialogSearchDomainName.h"
#include "query/QueryEngine.h"
#include "skin/CSKEdit.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKListEdit.h"
#include "skin/CSKStatic.h"

namespace tessaro::test {

using namespace std::chrono_literals;

// engine_ binds to the single QueryEngine::Instance(), so the 5 ms pause set here applies to the
// one engine every test uses.
QueryPageTest::QueryPageTest() : engine_(QueryEngine::Instance()) {
  SendComQueriesTo(server_);
  engine_.SetAttemptPause(5ms);
  window_.SetHidesOnClose(true);
}

QueryPageTest::~QueryPageTest() = default;

FakeWhoisServer::Reply QueryPageTest::Registered(const std::string& name,
                                                 const std::string& created,
                                                 const std::string& expires) {
  return FakeWhoisServer::Reply::Text(
      "   Domain Name: " + name + "\r\n   Creation Date: " + created +
      "T04:00:00Z\r\n   Registry Expiry Date: " + expires +
      "T04:00:00Z\r\n   Registrar: Example Registrar, Inc.\r\n"
      "   Name Server: NS1.EXAMPLE.COM\r\n   Name Server: NS2.EXAMPLE.COM\r\n");
}

void QueryPageTest::Run(const std::function<void()>& steps) {
  // The last lambda handles a run the steps left going: it asks the engine to stop and expects
  // WaitForIdle to succeed within its 20 s.
  RunOnPage(window_, CMainDlg::kQueryPage, steps, [&] {
    if (!engine_.IsRunning()) return;
    engine_.RequestStop();
    EXPECT_TRUE(WaitForIdle());
  });
}

CDialogSearchDomainName* QueryPageTest::Page() const {
  // The static_cast assumes the page stored at kQueryPage is a CDialogSearchDomainName.
  return static_cast<CDialogSearchDomainName*>(window_.Page(CMainDlg::kQueryPage));
}

CSKListCtrl* QueryPageTest::List() const { return Page()->Control<CSKListCtrl>(1088); }

CSKImageButton* QueryPageTest::StartButton() const { return Page()->Control<CSKImageButton>(1098); }

CSKStatic* QueryPageTest::ProgressText() const { return Page()->Control<CSKStatic>(1239); }

// The cell's display text is read through the list's model; an index outside the model is invalid,
// and its empty QVariant gives an empty string.
QString QueryPageTest::Cell(int row, int column) const {
  return List()->model()->index(row, column).data().toString();
}

QStringList QueryPageTest::Column(int column) const { return ColumnTexts(List(), column); }

QMenu* QueryPageTest::OpenMenuAt(int row) {
  return OpenContextMenu(List(), Page()->ContextMenu(), row);
}

QAction* QueryPageTest::MenuAction(int id) const {
  return test::MenuAction(Page()->ContextMenu(), id);
}

void QueryPageTest::ClickMenuItem(int id) { test::ClickMenuItem(Page()->ContextMenu(), id); }

void QueryPageTest::ClickRow(int row, Qt::KeyboardModifiers modifiers) {
  test::ClickRow(List(), row, modifiers);
}

void QueryPageTest::AddNames(const QStringList& lines) {
  // The answer is registered before the menu click because the add dialog opens modally from
  // ClickMenuItem and must find it waiting; joining with '\n' puts one name on each line of the
  // box.
  AnswerNextModal([lines](QWidget* dialog) {
    auto* box = static_cast<CSKDialog*>(dialog)->Control<CSKListEdit>(1235);
    box->SetText(lines.join(u'\n').toStdU16String());
    QTest::mouseClick(static_cast<CSKDialog*>(dialog)->Control(1236), Qt::LeftButton);
  });
  // -1 right-clicks below the rows, so the menu opens with no row under the pointer.
  OpenMenuAt(-1);
  ClickMenuItem(32815);
}

void QueryPageTest::SetThreads(const QString& text) {
  auto* edit = Page()->Control<CSKEdit>(1093);
  // Selecting all first makes the typed text replace the old count instead of being appended to
  // it.
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

void QueryPageTest::ClickStart() { QTest::mouseClick(StartButton(), Qt::LeftButton); }

bool QueryPageTest::WaitForIdle() {
  // Idle means three things at once: the engine has stopped, the start button is enabled, and its
  // text is back to the start label. The label check means a page that has not yet redrawn after
  // the engine stops does not count as idle.
  const QString start = QString::fromStdU16String(StrRes::Instance().Get(133));
  return WaitUntil(
      [&] {
        return !engine_.IsRunning() && StartButton()->isEnabled() && StartButton()->text() == start;
      },
      20s);
}

void QueryPageTest::Screenshot(const QString& name) {
  SaveWindowScreenshot(window_, Page()->ContextMenu(), name);
}

}  // namespace tessaro::test
