#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/StoppableWorker.h"
#include "skin/CSKDialog.h"

class QMenu;
class QSystemTrayIcon;

namespace tessaro {

class ExpiryReminders;
class SingleInstance;

// The main window (dialog 102): six page buttons over the page area, a breadcrumb, the bottom
// line with the version, the tray icon and its menu. It relays the workers' messages to the
// page concerned, only hides when closed, and ends the program through Exit.
//
// It runs in the application's own event loop (Run), not in a modal exec(): a modal loop would
// end when the window hides and would keep the tray icon from taking clicks.
class CMainDlg : public CSKDialog {
  Q_OBJECT

 public:
  using PageFactory = std::function<CSKDialog*(unsigned template_id, QWidget* parent)>;
  enum PageIndex {
    kGeneratorPage,
    kQueryPage,
    kMyDomainsPage,
    kFollowedPage,
    kAnalyzerPage,
    kSettingsPage,
    kPageCount
  };
  static constexpr int kTrayIconId = 128;
  // lParam of the tray callback (message 1232): the mouse message that happened on the icon.
  static constexpr std::intptr_t kTrayLeftButtonDown = 0x0201;
  static constexpr std::intptr_t kTrayRightButtonDown = 0x0204;

  explicit CMainDlg(PageFactory pages, std::vector<StoppableWorker> workers = BackgroundWorkers());
  CMainDlg();
  ~CMainDlg() override;

  static constexpr int kTrayShowCommand = 32820;
  static constexpr int kTrayUpdateCommand = 32821;
  static constexpr int kTrayHelpCommand = 32822;
  static constexpr int kTrayExitCommand = 32823;

  // Shows the window and runs the application's event loop until Exit ends it; returns the
  // window's end code (kIdOk). Returns at once when Exit already ran.
  int Run();

  std::intptr_t OnMessage(int message, std::intptr_t wparam, std::intptr_t lparam) override;
  // A page button (1260 to 1265) or a tray menu item (32820 to 32823).
  void OnCommand(int id);
  // The exit routine: hides every window, stops the background workers and waits until none
  // runs, so that none posts any more once it returns; then lets the pages go and ends Run's
  // loop (also the loops of modal dialogs still open) with kIdOk. The pages are deleted once
  // the code on the stack has returned to the loop: a page may ask for the exit from its own
  // handler.
  void Exit();
  bool HasExited() const { return exited_; }

  CSKDialog* Page(int index) const { return pages_[index]; }
  int CurrentPage() const { return current_page_; }
  QMenu* TrayMenu() const { return tray_menu_; }
  QSystemTrayIcon* TrayIcon() const { return tray_; }
  // The reminder timer and windows, from initialisation to the exit routine.
  ExpiryReminders* Reminders() const { return reminders_; }
  // Answers later starts of the program (the single-instance marker), from initialisation to
  // the exit routine.
  const SingleInstance* InstanceMarker() const { return instance_; }
  // Closing hides the window while a tray icon can bring it back, else it minimises.
  void SetHidesOnClose(bool hides) { hides_on_close_ = hides; }

 protected:
  void OnInitDialog() override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void StretchPageArea();
  void CreatePages();
  void PlacePages();
  void SwitchToPage(int index);
  std::intptr_t Relay(int page, int message, std::intptr_t wparam, std::intptr_t lparam);
  void FormatBottomLine();
  void CreateTrayIcon();
  void OnTrayNotify(std::intptr_t wparam, std::intptr_t lparam);
  void ShowFromTray();
  void StopWorkers();

  PageFactory page_factory_;
  std::vector<StoppableWorker> workers_;
  std::array<CSKDialog*, kPageCount> pages_{};
  int current_page_ = kGeneratorPage;
  QSystemTrayIcon* tray_ = nullptr;
  QMenu* tray_menu_ = nullptr;
  SingleInstance* instance_ = nullptr;
  ExpiryReminders* reminders_ = nullptr;
  bool hides_on_close_;
  bool running_ = false;
  bool exited_ = false;
};

}  // namespace tessaro
