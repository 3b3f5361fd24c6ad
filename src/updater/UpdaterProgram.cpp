/*
 * Runs the standalone updater. It checks the command line, sets up the application and the update
 * options, and runs RunUpdate on a worker thread while CUpdateWindow shows its progress on the UI
 * thread. It then prints the outcome and starts the program again. Progress and the final outcome
 * cross from the worker into the window only as queued calls, so every widget change happens on
 * the UI thread.
 */
#include "updater/UpdaterProgram.h"

#include <QApplication>
#include <QTimer>
#include <atomic>
#include <iostream>
#include <string>
#include <thread>

#include "base/ProgramDir.h"
#include "platform/Shell.h"
#include "skin/SkinLook.h"
#include "update/ReleaseManifest.h"
#include "update/UpdateInfo.h"
#include "updater/CUpdateWindow.h"
#include "updater/UpdateTexts.h"

namespace tessaro::UpdaterProgram {
namespace {

constexpr char kUsage[] =
    "usage: tessaro-update 1\n"
    "Installs the newest Tessaro from the update host (TESSARO_UPDATE_BASE) into this\n"
    "program's folder and starts the program again. The program starts it for you.\n";
// How long the finished window stays before the program takes over.
constexpr int kDoneShownMs = 800;

void StartTheProgram(const std::filesystem::path& dir) {
  int error = 0;
  // A failed start is only logged; the exit status reports the update, not the restart.
  if (!Shell::StartProgram(dir / ReleaseFormat::kProgram, {}, &error)) {
    std::cerr << "tessaro-update: cannot start " << (dir / ReleaseFormat::kProgram).string()
              << " (error " << error << ")\n";
  }
}

}  // namespace

UpdateOutcome InstallWithWindow(UpdaterOptions options) {
  // RunUpdate reads this flag through options.cancel; the window's cancel callback only sets it.
  std::atomic<bool> cancel{false};
  options.cancel = &cancel;
  CUpdateWindow window;
  window.OnCancel([&cancel] { cancel = true; });
  UpdateOutcome outcome;
  std::thread worker([&] {
    // progress is captured by value because the queued lambda runs later on the UI thread, after
    // this callback has returned.
    outcome = RunUpdate(options, [&window](const UpdateProgress& progress) {
      QMetaObject::invokeMethod(
          &window, [&window, progress] { window.ShowProgress(progress); }, Qt::QueuedConnection);
    });
    QMetaObject::invokeMethod(
        &window,
        [&window, &outcome] {
          window.ShowOutcome(outcome);
          // After a success the window accepts itself after kDoneShownMs; any other outcome waits
          // for the user's 关闭.
          if (outcome.ok()) QTimer::singleShot(kDoneShownMs, &window, &QDialog::accept);
        },
        Qt::QueuedConnection);
  });
  window.exec();
  // The window can end only after ShowOutcome, which is queued after RunUpdate returned, so join
  // waits only for the worker's last steps before outcome is read.
  worker.join();
  return outcome;
}

int Run(int argc, char** argv, const ReleasePublicKey& key) {
  // Exactly one argument, "1"; anything else prints the usage and exits with 2.
  if (argc != 2 || std::string(argv[1]) != "1") {
    std::cerr << kUsage;
    return 2;
  }
  QApplication application(argc, argv);
  SkinLook::InstallApplicationLook(application);
  UpdaterOptions options;
  options.program_dir = ProgramDir::Path();
  options.base_url = UpdateBase();
  options.key = key;
  const UpdateOutcome outcome = InstallWithWindow(options);
  std::cerr << "tessaro-update: " << UpdateTexts::Outcome(outcome).toStdString() << "\n";
  // Another updater at work starts the program itself when it is done.
  if (outcome.error != UpdateError::kBusy) StartTheProgram(options.program_dir);
  return outcome.ok() ? 0 : 1;
}

}  // namespace tessaro::UpdaterProgram
