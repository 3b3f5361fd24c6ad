#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "app/CMainDlg.h"
#include "app/GuiMessageSink.h"
#include "app/LoginFixture.h"

class QAction;
class QMenu;

namespace tessaro {

class CDialogMyDomainName;
class CSKImageButton;
class CSKListCtrl;
class CSKStatic;

namespace test {

// The my-domains page as users meet it: in the program's main window, run in its real event
// loop, with the reference registrar on loopback holding the account tester01. Message boxes and
// file dialogs are answered by the host; the page's own dialogs by AnswerNextModal.
// Its helpers are public so that tables of cases can drive the page.
class MyDomainsPageTest : public LoginFixture {
 public:
  MyDomainsPageTest();
  ~MyDomainsPageTest() override;

  // A domain of the registrar's account, numbered: names, statuses, groups, templates, dates
  // and suffixes vary with the number.
  static Json::Value NumberedDomain(int number);
  // Puts the domains on the registrar's account, as its own systems would.
  void PutDomains(const std::vector<Json::Value>& domains);
  void PutNumberedDomains(int first, int count);
  // Binds tester01 to this installation, as the login dialog does.
  void BindAccount();

  // Runs the main window on the my-domains page and plays `steps` inside its loop.
  void Run(const std::function<void()>& steps);

  CDialogMyDomainName* Page() const;
  CSKListCtrl* List() const;
  CSKImageButton* Button(int id) const;
  CSKStatic* Static(int id) const;
  QString Cell(int row, int column) const;
  QStringList Column(int column) const;
  QString PageLabel() const;

  void Click(int id);
  // Clicks 同步域名 and waits for the log dialog; returns its text after closing it with 确定.
  QString SynchroniseAndReadLog(const QString& screenshot = {});
  // Waits until the page shows no synchronisation running.
  bool WaitForSyncIdle();
  void ClickHeader(int column);
  void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Right-clicks the row (or, for -1, the empty area below the rows) and waits for the menu.
  QMenu* OpenMenuAt(int row);
  QAction* MenuAction(int id) const;
  void ClickMenuItem(int id);
  // Replaces the text of an edit of the page as a user types it; Enter afterwards when asked.
  void TypeInto(int id, const QString& text, bool enter = false);
  // Picks an entry of a filter box, or types the text when no entry has it.
  void ChooseInBox(int id, const QString& text);
  // Turns a date range on with its check box and sets its two pickers.
  void SetDateRange(int check, int from, int to, const QDate& first, const QDate& last);
  void Screenshot(const QString& name);

  AnsweringDialogHost host_;
  CMainDlg window_;
  GuiMessageSink sink_{&window_};
};

}  // namespace test
}  // namespace tessaro
