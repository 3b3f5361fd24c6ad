#pragma once

namespace tessaro {

// The desktop program's life, in a fixed order: the program directory as the current
// directory; an interrupted update finished or undone; the data directory made ready (DataDir);
// the shared services (a box tells when one cannot be set up, and start-up goes on
// with the others); the single-instance test (another running program shows its main window and
// this one ends); a staged update of the updater; the first-run count; the login dialog; the
// main window in the application's event loop until its exit routine; the updater hand-over.
// Needs a QApplication. UI thread.
class CTessaroApp {
 public:
  // Runs the program to its end and returns its exit status: 0, also when another running
  // program was shown instead or an updater is at work in the directory; 1 when the program
  // directory cannot be entered.
  int InitInstance();

  // Whether this user's current program version starts for the first time here; the answer
  // stays true until RegistSoftwareInfo wrote the marker.
  static bool IsFirstRun();
  static bool RegistSoftwareInfo();

 private:
  bool FinishInterruptedUpdate();
  void SetUpServices();
  void ApplyStagedUpdate();
  void CountFirstRun();
  bool Login();
  void RunMainWindow();
  void WaitForAccountChecks();
  void LaunchUpdater();

  // Set by an accepted update offer: the updater starts when the program ends.
  int launch_updater_ = 0;
};

}  // namespace tessaro
