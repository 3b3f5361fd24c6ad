#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "app/CMainDlg.h"
#include "app/GuiMessageSink.h"
#include "query/WhoisResult.h"
#include "skin/UiTestProgram.h"
#include "support/FakeWhoisServer.h"

class QAction;
class QMenu;

namespace tessaro {

class CDialogOtherDomainName;
class CSKImageButton;
class CSKListCtrl;
class CSKStatic;
class OtherDomainStore;

namespace test {

// The followed-domains page as users meet it: in the program's main window, run in its real event
// loop, with .com names re-queried at a WHOIS server on loopback. Modal boxes and file dialogs
// are answered by the host; the editor by AnswerNextModal.
class FollowedPageTest : public testing::Test {
 protected:
  FollowedPageTest();
  ~FollowedPageTest() override;

  // A reply of the .com registry for a registered name.
  static FakeWhoisServer::Reply Registered(const std::string& name, const std::string& created,
                                           const std::string& expires);
  // A followed row as a query would have stored it.
  static WhoisResult Followed(const QString& name, const QString& expires = {});
  // Stores the row before the window runs; returns its rowid.
  int Follow(const WhoisResult& record);
  // Stores `count` rows n000001.com, n000002.com, ... in one statement.
  static void FollowNumbered(int count);

  // Runs the main window on the followed page and plays `steps` inside its loop.
  void Run(const std::function<void()>& steps);

  CDialogOtherDomainName* Page() const;
  CSKListCtrl* List() const;
  CSKImageButton* Button(int id) const;
  QString StaticText(int id) const;
  QString Cell(int row, int column) const;
  QStringList Column(int column) const;
  WhoisResult Stored(int row_id) const;

  // Clicks a button of the page as a user does.
  void Click(int id);
  void ClickHeader(int column);
  // Clicks the row; with Ctrl held it is added to the selection.
  void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void SelectAll();
  // Right-clicks the row (or, for -1, the empty area below the rows) and waits for the menu.
  QMenu* OpenMenuAt(int row);
  QAction* MenuAction(int id) const;
  void ClickMenuItem(int id);
  // Types the text into the page's edit, replacing what it held.
  void TypeInto(int id, const QString& text);
  // Types the page number into the jump box and presses Enter.
  void Jump(const QString& text);
  bool WaitForRequeryIdle();
  void Screenshot(const QString& name, QWidget* dialog = nullptr);

  UiTestProgram program_;
  AnsweringDialogHost host_;
  FakeWhoisServer server_;
  OtherDomainStore& store_;
  CMainDlg window_;
  GuiMessageSink sink_{&window_};
};

}  // namespace test
}  // namespace tessaro
