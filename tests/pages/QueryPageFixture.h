#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "app/CMainDlg.h"
#include "app/GuiMessageSink.h"
#include "skin/UiTestProgram.h"
#include "support/FakeWhoisServer.h"

class QAction;
class QMenu;

namespace tessaro {

class CDialogSearchDomainName;
class CSKImageButton;
class CSKListCtrl;
class CSKStatic;
class QueryEngine;

namespace test {

// The query page as users meet it: in the program's main window, run in its real event loop,
// with .com names answered by a WHOIS server on loopback. Modal boxes and file dialogs are
// answered by the host; the page's own dialogs by AnswerNextModal.
class QueryPageTest : public testing::Test {
 protected:
  QueryPageTest();
  ~QueryPageTest() override;

  // A reply of the .com registry for a registered name.
  static FakeWhoisServer::Reply Registered(const std::string& name, const std::string& created,
                                           const std::string& expires);

  // Runs the main window on the query page and plays `steps` inside its loop.
  void Run(const std::function<void()>& steps);

  CDialogSearchDomainName* Page() const;
  CSKListCtrl* List() const;
  CSKImageButton* StartButton() const;
  CSKStatic* ProgressText() const;
  QString Cell(int row, int column) const;
  QStringList Column(int column) const;

  // Right-clicks the row (or, for -1, the empty area below the rows) and waits for the menu.
  QMenu* OpenMenuAt(int row);
  QAction* MenuAction(int id) const;
  // Clicks the menu item as a user does.
  void ClickMenuItem(int id);
  // Clicks the row; with Ctrl held it is added to the selection.
  void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Types the names into the add dialog, opened from the menu, and presses 确定.
  void AddNames(const QStringList& lines);
  void SetThreads(const QString& text);
  void ClickStart();
  // Waits until the run has ended and the page shows it.
  bool WaitForIdle();
  void Screenshot(const QString& name);

  UiTestProgram program_;
  AnsweringDialogHost host_;
  FakeWhoisServer server_;
  QueryEngine& engine_;
  CMainDlg window_;
  GuiMessageSink sink_{&window_};
};

}  // namespace test
}  // namespace tessaro
