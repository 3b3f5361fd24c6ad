#include "app/CTessaroApp.h"

#include <QApplication>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/AccountCheck.h"
#include "app/AppTimings.h"
#include "app/CDialogLogin.h"
#include "app/CMainDlg.h"
#include "app/GuiMessageSink.h"
#include "app/SingleInstance.h"
#include "app/StartupTrace.h"
#include "app/UpdateOffer.h"
#include "base/DataDir.h"
#include "base/Log.h"
#include "base/ProgramDir.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFormat.h"
#include "platform/FirstRunMarker.h"
#include "platform/Shell.h"
#include "query/QueryEngine.h"
#include "registrar/AccountStore.h"
#include "registrar/DomainSync.h"
#include "skin/CSKMessagebox.h"
#include "skin/DialogResult.h"
#include "skin/SkinLook.h"
#include "skin/UiConfig.h"
#include "startup/ResourceLoaders.h"
#include "store/MyDomainStore.h"
#include "store/OtherDomainStore.h"
#include "store/SqliteDb.h"
#include "store/UsageStats.h"
#include "update/ReleaseManifest.h"
#include "update/StagedUpdate.h"
#include "update/UpdateSwitch.h"

namespace tessaro {
namespace {

constexpr int kStartFailedText = 200;
constexpr int kStartFailedCaption = 201;
constexpr int kUpdaterFailedText = 716;
constexpr int kUpdaterFailedCaption = 717;
constexpr int kDamagedDatabaseText = 205;
constexpr unsigned kErrorBox = 0x10;

// A text of the string table; `fallback` when the table could not be read, so that the box
// telling of that still says something.
std::u16string TextOr(int number, std::u16string_view fallback) {
  const std::u16string& text = StrRes::Instance().Get(number);
  return text.empty() ? std::u16string(fallback) : text;
}

// Runs one set-up step; false when it threw.
template <class Step>
bool SetUp(const char* name, const Step& step) {
  try {
    step();
    return true;
  } catch (const std::exception& error) {
    Log::Error(std::string(name) + "() error! " + error.what());
  } catch (...) {
    Log::Error(std::string(name) + "() error!");
  }
  return false;
}

}  // namespace

int CTessaroApp::InitInstance() {
  if (!ProgramDir::Enter()) {
    std::fprintf(stderr, "tessaro: cannot enter the program directory %s\n",
                 ProgramDir::Path().c_str());
    return 1;
  }
  if (!FinishInterruptedUpdate()) return 0;
  SetUpServices();
  if (SingleInstance::ShowRunningInstance()) return 0;
  ApplyStagedUpdate();
  CountFirstRun();
  if (Login()) RunMainWindow();
  WaitForAccountChecks();
  if (UpdaterRequested()) launch_updater_ = 1;
  if (launch_updater_ == 1) LaunchUpdater();
  return 0;
}

// Before any file of the program is read: an update interrupted part-way (the updater killed,
// the machine off) is finished or undone, so that one whole version starts. While an updater is
// at work here, this start ends: the updater starts the program when it is done.
bool CTessaroApp::FinishInterruptedUpdate() {
  switch (UpdateSwitch::RecoverAtStart(ProgramDir::Path())) {
    case UpdateSwitch::Recovery::kNothing:
      return true;
    case UpdateSwitch::Recovery::kUndone:
      Log::Info("FinishInterruptedUpdate() - an interrupted update was undone");
      return true;
    case UpdateSwitch::Recovery::kCompleted:
      Log::Info("FinishInterruptedUpdate() - an interrupted update was completed");
      return true;
    case UpdateSwitch::Recovery::kFailed:
      Log::Error("FinishInterruptedUpdate() error!");
      return true;
    case UpdateSwitch::Recovery::kBusy:
      std::fprintf(stderr,
                   "tessaro: an update is being installed in %s; it starts the program "
                   "when it is done\n",
                   ProgramDir::Path().c_str());
      return false;
  }
  return true;
}

// Each service on its own, so that one that fails leaves the others working; one box tells of
// any failure once the look is loaded.
void CTessaroApp::SetUpServices() {
  // An installed copy keeps each user's database and log in the user's own folder.
  bool all_set_up = SetUp("DataDir::Prepare", [] {
    std::string problem;
    if (DataDir::Prepare(&problem)) return;
    std::fprintf(stderr, "tessaro: cannot keep the database and the log in %s\n", problem.c_str());
    throw std::runtime_error(problem);
  });
  all_set_up &= SetUp("StrRes", [] {
    RegisterResourceLoaders();
    if (StrRes::Instance().Get(kStartFailedText).empty()) {
      throw std::runtime_error("res\\strres.str");
    }
  });
  std::optional<std::string> damaged_database;
  all_set_up &= SetUp("SqliteDb::Handle", [&damaged_database] {
    try {
      SqliteDb::Handle();
    } catch (const SqliteDb::DamagedDatabase& damaged) {
      damaged_database = damaged.what();
      throw;
    }
  });
  all_set_up &= SetUp("AccountStore::Accounts", [] { AccountStore::Accounts(); });
  all_set_up &= SetUp("PageStates", [] {
    MyDomainStore::Instance();
    DomainSync::Instance();
    OtherDomainStore::Instance();
    QueryEngine::Instance();
  });
  SkinLook::InstallApplicationLook(*qApp);
  if (!UiConfig::Instance().Load()) Log::Error("Can't open file res\\uiconfigure.str!");
  if (all_set_up) return;
  // A damaged database is named, so that the user can restore or move away that very file.
  if (damaged_database) {
    const std::u16string format =
        TextOr(kDamagedDatabaseText, u"%s 已损坏或不是本软件的数据库，文件已原样保留。");
    ShowMessageBox(TextOr(kStartFailedCaption, u"启动错误"),
                   FormatText(format, {Utf8ToUtf16(*damaged_database)}), kErrorBox);
    return;
  }
  ShowMessageBox(TextOr(kStartFailedCaption, u"启动错误"),
                 TextOr(kStartFailedText, u"程序初始化失败，部分功能可能无法使用。"), kErrorBox);
}

// A new copy of the updater, staged by the updater itself; a failed copy tries again next start.
void CTessaroApp::ApplyStagedUpdate() {
  if (!StagedUpdate::ApplyStagedUpdate(ProgramDir::Path()))
    Log::Error("ApplyStagedUpdate() error!");
}

void CTessaroApp::CountFirstRun() {
  if (!IsFirstRun()) return;
  RegistSoftwareInfo();
  UsageStats::Bump(u"setup_times");
}

bool CTessaroApp::IsFirstRun() {
  if (FirstRunMarker::Exists(StrRes::Instance().Version())) return false;
  Log::Info(u"IsFirstRun() - no entry for version " + StrRes::Instance().Version() + u" in " +
            FirstRunMarker::File().u16string());
  return true;
}

bool CTessaroApp::RegistSoftwareInfo() {
  int error = 0;
  if (FirstRunMarker::Create(StrRes::Instance().Version(), &error)) return true;
  Log::Error("RegistSoftwareInfo() - FirstRunMarker::Create() return: " + std::to_string(error));
  return false;
}

bool CTessaroApp::Login() {
  CDialogLogin login(OfferUpdateAtLogin);
  StartupTrace::WatchFirstPaint(&login, "login dialog");
  const int result = login.DoModal();
  if (login.UpdateAccepted()) launch_updater_ = 1;
  return result == kIdOk;
}

// The window receives the workers' messages from before its pages initialise (pages deliver
// rows by Send while they load) until after the exit routine has stopped every worker.
void CTessaroApp::RunMainWindow() {
  CMainDlg main_window;
  GuiMessageSink sink(&main_window);
  main_window.Create();
  UsageStats::Bump(u"use_times");
  StartupTrace::WatchFirstPaint(&main_window, "main window");
  main_window.Run();
}

// A login cancelled while the registrar still checked a password: its thread ends within the
// HTTP time-outs.
void CTessaroApp::WaitForAccountChecks() {
  while (AccountCheck::AnyRunning()) std::this_thread::sleep_for(AppTimings::Instance().exit_poll);
}

// The updater outlives this process, which ends without waiting for it.
void CTessaroApp::LaunchUpdater() {
  UsageStats::Bump(u"software_update");
  int error = 0;
  if (Shell::StartProgram(ProgramDir::Path() / ReleaseFormat::kUpdater, {"1"}, &error)) return;
  Log::Error("LaunchUpdater() - posix_spawn() return: " + std::to_string(error));
  ShowMessageBox(TextOr(kUpdaterFailedCaption, u"更新失败"),
                 TextOr(kUpdaterFailedText, u"无法启动升级程序。"), kErrorBox);
}

}  // namespace tessaro
