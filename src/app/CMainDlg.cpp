/*
 * Hosts the program's main window. Page buttons switch among pages, made by the page factory,
 * inside one page area. A tray icon shows the window again or offers update, help and exit, and
 * worker messages reach their page through kRoutes. Run creates the window and runs the Qt event
 * loop, and closing the window only hides or minimises it. Exit hides every window, stops and
 * joins the workers, deletes the pages, destroys the reminder windows and leaves the loop; after
 * Exit, OnMessage ignores everything.
 */
#include "app/CMainDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <thread>

#include "app/AppTimings.h"
#include "app/ExpiryReminders.h"
#include "app/HelpFile.h"
#include "app/SingleInstance.h"
#include "app/UpdateOffer.h"
#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/TextFormat.h"
#include "pages/Pages.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKStatic.h"
#include "skin/DialogHost.h"
#include "skin/DialogResult.h"
#include "skin/MenuResource.h"
#include "skin/SkinLook.h"
#include "skin/SkinMenu.h"
#include "ui_102.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 102;
constexpr int kFirstPageButton = 1260;
constexpr int kPageArea = 1266;
constexpr int kBottomLine = 1267;
constexpr int kBreadcrumb = 1274;
constexpr unsigned kFirstPageTemplate = 130;
constexpr int kFirstBreadcrumbText = 11;
constexpr int kTrayTipText = 9;

// Which page a worker's message belongs to, and whether that page is shown first.
struct Route {
  int first_message;
  int last_message;
  int page;
  bool show_page;
};
// The first range that contains a message wins. With show_page set, the page is brought to the
// front before the message is relayed, so kGeneratorToQuery switches to the query page first.
constexpr Route kRoutes[] = {
    {msg::kQueryItemDone, msg::kQueryRunFinished, CMainDlg::kQueryPage, false},
    {msg::kQueryItemAttempt, msg::kQueryItemFailed, CMainDlg::kQueryPage, false},
    {msg::kGeneratorToQuery, msg::kGeneratorToQuery, CMainDlg::kQueryPage, true},
    {msg::kAnalyzerToQuery, msg::kAnalyzerToQuery, CMainDlg::kQueryPage, true},
    {msg::kFollowedExported, msg::kFollowedExported, CMainDlg::kFollowedPage, true},
    {msg::kFollowedRow, msg::kFollowedRow, CMainDlg::kFollowedPage, false},
    {msg::kRequeryFinished, msg::kRequeryFinished, CMainDlg::kFollowedPage, false},
    {msg::kRequeryDomainDone, msg::kRequeryDomainFailed, CMainDlg::kFollowedPage, false},
    {msg::kMyDomainRow, msg::kMyDomainRow, CMainDlg::kMyDomainsPage, false},
    {msg::kSyncFinished, msg::kSyncWriteChanges, CMainDlg::kMyDomainsPage, false},
};

QString Text(int number) { return QString::fromStdU16String(StrRes::Instance().Get(number)); }

}  // namespace

// Uses Pages::Create as the page factory.
CMainDlg::CMainDlg() : CMainDlg(Pages::Create) {}

CMainDlg::CMainDlg(PageFactory pages, std::vector<StoppableWorker> workers)
    : CSKDialog(kTemplateId),
      page_factory_(std::move(pages)),
      workers_(std::move(workers)),
      hides_on_close_(QSystemTrayIcon::isSystemTrayAvailable()) {
  Ui::Dialog102().setupUi(this);
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  for (int index = 0; index < kPageCount; ++index) {
    connect(Control<CSKImageButton>(kFirstPageButton + index), &QAbstractButton::clicked, this,
            [this, index] { OnCommand(kFirstPageButton + index); });
  }
}

CMainDlg::~CMainDlg() { DialogHost::SetMainWindow(nullptr); }

int CMainDlg::Run() {
  Create();
  // If the window was exited while it was being created, the event loop is never entered.
  if (exited_) return result();
  // Hidden in the tray, the window is no longer visible; a message box closing then must not
  // end the program: only the exit routine does.
  QApplication::setQuitOnLastWindowClosed(false);
  show();
  // running_ tells Exit whether there is an event loop to leave.
  running_ = true;
  QApplication::exec();
  running_ = false;
  return result();
}

void CMainDlg::OnInitDialog() {
  CSKDialog::OnInitDialog();
  DialogHost::SetMainWindow(this);
  SetSystemButtons(true, true, true);
  setWindowIcon(QIcon(SkinLook::Value(u"dialog", u"logo_pic")));
  instance_ = new SingleInstance(this);
  instance_->Listen([this] { ShowFromTray(); });
  StretchPageArea();
  CreatePages();
  reminders_ = new ExpiryReminders(this);
  SetResizeRules(
      {{kPageArea, kGrowBoth, 100}, {kBottomLine, kMoveY, 100}, {kBottomLine, kMoveX, 50}});
  // The disabled button marks the shown page. SwitchToPage re-enables the button of current_page_
  // and disables the new one.
  pages_[kGeneratorPage]->show();
  Control<CSKImageButton>(kFirstPageButton)->setEnabled(false);
  FormatBottomLine();
  reminders_->RestartReminderTimer(true);
  CreateTrayIcon();
}

// The page area spans the client width, 2 pixels in, and one pixel more above and two below.
void CMainDlg::StretchPageArea() {
  QWidget* area = Control(kPageArea);
  const QRect old = area->geometry();
  // For example, an area at y 40 and 300 high in an 800 wide window becomes x 2, y 39, 796 wide
  // and 303 high.
  area->setGeometry(2, old.y() - 1, width() - 4, old.height() + 3);
}

void CMainDlg::CreatePages() {
  for (int index = 0; index < kPageCount; ++index) {
    // Page n is built from template kFirstPageTemplate + n, so page 2 comes from 132. Each page is
    // hidden before Create.
    pages_[index] = page_factory_(kFirstPageTemplate + index, this);
    pages_[index]->hide();
    pages_[index]->Create();
  }
  PlacePages();
}

void CMainDlg::PlacePages() {
  const QRect area = Control(kPageArea)->geometry();
  for (CSKDialog* page : pages_) {
    if (page) page->setGeometry(area);
  }
}

void CMainDlg::resizeEvent(QResizeEvent* event) {
  CSKDialog::resizeEvent(event);
  // Placing is skipped while the page area control is not there.
  if (Control(kPageArea)) PlacePages();
}

void CMainDlg::OnCommand(int id) {
  if (id >= kFirstPageButton && id < kFirstPageButton + kPageCount) {
    SwitchToPage(id - kFirstPageButton);
  } else if (id == kTrayShowCommand) {
    ShowFromTray();
  } else if (id == kTrayUpdateCommand) {
    CheckForUpdateOnRequest();
  } else if (id == kTrayHelpCommand) {
    OpenHelpFile();
  } else if (id == kTrayExitCommand) {
    Exit();
  }
}

void CMainDlg::SwitchToPage(int index) {
  // The old button is enabled before the new one is disabled, and the old page hidden before the
  // new one is shown. So switching to the current page leaves its button disabled and the page
  // shown.
  Control<CSKImageButton>(kFirstPageButton + current_page_)->setEnabled(true);
  Control<CSKImageButton>(kFirstPageButton + index)->setEnabled(false);
  pages_[current_page_]->hide();
  pages_[index]->show();
  current_page_ = index;
  // The breadcrumb text is string kFirstBreadcrumbText + index, so page 3 shows string 14.
  Control<CSKStatic>(kBreadcrumb)->setText(Text(kFirstBreadcrumbText + index));
}

std::intptr_t CMainDlg::OnMessage(int message, std::intptr_t wparam, std::intptr_t lparam) {
  // Messages still queued when the exit routine ran find no pages any more.
  if (exited_) return 0;
  if (message == msg::kTrayNotify) {
    OnTrayNotify(wparam, lparam);
    return 0;
  }
  if (message == msg::kExitProgram) {
    Exit();
    return 0;
  }
  if (message == msg::kRestartReminderTimer) {
    reminders_->RestartReminderTimer(false);
    return 0;
  }
  if (message == msg::kShowExpireList) {
    reminders_->ShowExpireList();
    return 0;
  }
  // A message that fits no route gets 0.
  for (const Route& route : kRoutes) {
    if (message < route.first_message || message > route.last_message) continue;
    if (route.show_page) SwitchToPage(route.page);
    return Relay(route.page, message, wparam, lparam);
  }
  return 0;
}

std::intptr_t CMainDlg::Relay(int page, int message, std::intptr_t wparam, std::intptr_t lparam) {
  // A page already released by Exit gives 0.
  return pages_[page] ? pages_[page]->OnMessage(message, wparam, lparam) : 0;
}

void CMainDlg::FormatBottomLine() {
  auto* line = Control<CSKStatic>(kBottomLine);
  // The bottom line's template text is a format into which the version is filled.
  line->setText(QString::fromStdU16String(
      FormatText(line->text().toStdU16String(), {StrRes::Instance().Version()})));
}

void CMainDlg::CreateTrayIcon() {
  tray_menu_ = SkinMenu::CreatePopup(MenuResource::kTrayPopup, this);
  connect(tray_menu_, &QMenu::triggered, this,
          [this](QAction* action) { OnCommand(action->data().toInt()); });
  tray_ = new QSystemTrayIcon(windowIcon(), this);
  tray_->setToolTip(Text(kTrayTipText).left(127));
  tray_->setContextMenu(tray_menu_);
  // Only a plain click (Trigger) is passed on, as a left-button notification. Qt shows the context
  // menu itself, so the right-button branch of OnTrayNotify is not reached from here.
  connect(tray_, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger) {
              OnMessage(msg::kTrayNotify, kTrayIconId, kTrayLeftButtonDown);
            }
          });
  // Without a tray the icon stays hidden; hides_on_close_ is then false and closing minimises
  // instead.
  if (QSystemTrayIcon::isSystemTrayAvailable()) tray_->show();
}

void CMainDlg::OnTrayNotify(std::intptr_t wparam, std::intptr_t lparam) {
  if (wparam != kTrayIconId) return;
  if (lparam == kTrayLeftButtonDown) ShowFromTray();
  if (lparam == kTrayRightButtonDown) tray_menu_->popup(QCursor::pos());
}

void CMainDlg::ShowFromTray() {
  if (isMinimized()) showNormal();
  // Where it was: without a position of its own the window manager would place it anew.
  if (isHidden()) move(pos());
  show();
  raise();
  activateWindow();
}

void CMainDlg::closeEvent(QCloseEvent* event) {
  // The close is always refused; only Exit ends the program.
  event->ignore();
  if (hides_on_close_) {
    hide();
  } else {
    showMinimized();
  }
}

void CMainDlg::Exit() {
  // A second call, such as the tray's exit after a kExitProgram message, returns at once.
  if (exited_) return;
  exited_ = true;
  if (tray_) tray_->hide();
  if (instance_) instance_->Close();
  // Every visible top-level window, dialogs and pop-ups included, is hidden before the workers are
  // waited on.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) window->hide();
  }
  StopWorkers();
  // deleteLater releases each page once control is back in the event loop. The null entries make
  // Relay and PlacePages skip it.
  for (CSKDialog*& page : pages_) {
    if (page) page->deleteLater();
    page = nullptr;
  }
  if (reminders_) reminders_->DestroyWindows();
  done(kIdOk);
  // Without a running loop there is nothing to leave, and Run returns result() itself.
  if (running_) QCoreApplication::exit(0);
}

// Workers never wait for this thread while they stop, so polling here cannot deadlock.
void CMainDlg::StopWorkers() {
  // All workers are asked to stop before any is waited on, so they wind down together.
  for (const StoppableWorker& worker : workers_) worker.request_stop();
  const auto any_running = [this] {
    for (const StoppableWorker& worker : workers_) {
      if (worker.is_running()) return true;
    }
    return false;
  };
  while (any_running()) std::this_thread::sleep_for(AppTimings::Instance().exit_poll);
  // Each has posted its last message; its thread is only ending now.
  for (const StoppableWorker& worker : workers_) {
    // join is optional for each worker; a worker without it is only polled.
    if (worker.join) worker.join();
  }
}

}  // namespace tessaro
