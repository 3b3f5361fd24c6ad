#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "QueryPageFixture.h"

class QCheckBox;

namespace tessaro {

class CSKListEdit;

namespace test {

// The generator or the analyzer page in the program's main window, run in its real event loop,
// beside the query page (with its WHOIS server on loopback) that their names are handed to.
class ListToolPageTest : public QueryPageTest {
 protected:
  // Runs the main window on the page of that button (1260 generator, 1264 analyzer).
  void RunOn(int page_button, const std::function<void()>& steps);

  CSKDialog* ToolPage() const;
  QWidget* Control(int id) const;
  CSKListEdit* Box(int id) const;
  QCheckBox* Check(int id) const;
  // The box's text with its lines joined by LF, as tests write lists.
  QString BoxText(int id) const;
  void Click(int id);
  // Clicks the check box when it is not yet as wanted.
  void SetChecked(int id, bool checked);
  // Replaces the text of an edit as a user does: select all, then type.
  void TypeInto(int id, const QString& text);
  // The last message box shown had that caption and text (string numbers).
  void ExpectLastNotice(int caption, int text) const;
  // Starts a query run on the query page, on names the WHOIS server never answers, and comes back
  // to this page while it runs.
  void StartAQueryThatRunsOn();
  // While a run goes on, `fill` puts names on this page and a click on the hand-over button is
  // refused with strings 191/190: no message posted, the page still shown, the query list as it
  // was.
  void ExpectHandOverRefusedDuringARun(int button, const std::function<void()>& fill);
  // Records, each time `signal` of `sender` comes, whether the busy cursor was showing.
  template <typename Sender, typename Signal>
  void WatchBusyCursor(Sender* sender, Signal signal) {
    QObject::connect(sender, signal, &watch_context_,
                     [this] { busy_when_signalled_.push_back(BusyCursorShown()); });
  }
  static bool BusyCursorShown();
  // How often the usage item was counted.
  int Uses(const std::u16string& item) const;

  // The window as the user sees it once the events in the queue (scroll bars shown or hidden
  // after a change, repaints) have been handled.
  void Shoot(const QString& name);

  // Clicks the button with the real message box instead of the answering host: saves the window
  // with the question over it as a screenshot and answers it (kIdYes or kIdNo).
  void ClickAndShootTheQuestion(int id, const QString& screenshot, int answer);

  std::vector<bool> busy_when_signalled_;

 private:
  int page_button_ = 0;
  QObject watch_context_;
};

}  // namespace test
}  // namespace tessaro
