#pragma once

// Running the main window in a test exactly as the desktop program runs it.
//
// The program shows CMainDlg and runs the application's own event loop until the exit routine
// ends it (CMainDlg::Run). A test that only show()s the window misses what that loop does: the
// close box hiding instead of ending anything, the tray taking clicks while the window is
// hidden, modal boxes over a hidden window, the exit routine ending the loop. Page tests use the
// same helper: host the page in a CMainDlg built with a PageFactory, then drive it from `steps`.
//
//   CMainDlg window(factory, workers);
//   window.SetHidesOnClose(true);            // offscreen has no tray; act as if there were one
//   test::RunMainWindow(window, [&] {
//     QTest::mouseClick(window.Control<CSKImageButton>(1261), Qt::LeftButton);
//     test::AnswerNextModal([](QWidget* box) { ...click a button of the box... });
//     ...something that opens a modal box...
//     EXPECT_TRUE(test::WaitUntil([&] { return ...; }));
//   });
//
// `steps` runs inside the loop; modal dialogs it opens run their own loops on top, so answer
// them with AnswerNextModal before opening them. When `steps` returns and the window is still
// running, the helper uses the tray's exit command, so every test ends through the exit routine.

#include <chrono>
#include <functional>

class QWidget;

namespace tessaro {
class CMainDlg;
class CSKDialog;
}  // namespace tessaro

namespace tessaro::test {

// Runs `window` in the application's event loop with `steps` played inside it, and returns what
// CMainDlg::Run returned. A loop still running after `deadline` fails the test and is ended
// through the exit routine.
int RunMainWindow(CMainDlg& window, const std::function<void()>& steps,
                  std::chrono::milliseconds deadline = std::chrono::seconds(30));

// Runs `dialog` modally as the program does (DoModal, the dialog's own loop) with `steps`
// played inside that loop, and returns its end code. A dialog still open when `steps` returns
// is closed with its close box (kIdCancel). Fails the test when it still runs after `deadline`.
int RunModalDialog(CSKDialog& dialog, const std::function<void()>& steps,
                   std::chrono::milliseconds deadline = std::chrono::seconds(30));

// Calls `answer` with the next modal dialog once it is shown and runs its own loop (a message
// box, an add-account dialog, a file dialog). Fails the test when none comes within `deadline`.
void AnswerNextModal(std::function<void(QWidget* dialog)> answer,
                     std::chrono::milliseconds deadline = std::chrono::seconds(10));

// Processes events until `condition` holds; false when it still does not after `timeout`.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace tessaro::test
