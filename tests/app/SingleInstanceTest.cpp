// One running program per user: a second start shows the first one's main window and ends; it
// is turned away only once the first program's main window exists.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <future>

#include "app/CDialogLogin.h"
#include "app/CMainDlg.h"
#include "app/LoginFixture.h"
#include "app/MainWindowLoop.h"
#include "app/SingleInstance.h"
#include "skin/UiTestProgram.h"
#include "support/TempProgramDir.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;

// The desktop program installed in the test's program directory, started as a user starts it.
class SecondStart {
 public:
  explicit SecondStart(const test::UiTestProgram& program) {
    const std::filesystem::path installed = program.path() / "tessaro";
    std::error_code linked;
    std::filesystem::create_hard_link(test::InstalledBinDir() / "tessaro", installed, linked);
    if (linked) std::filesystem::copy_file(test::InstalledBinDir() / "tessaro", installed);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TESSARO_TRACE_STARTUP", "1");
    process_.setProcessEnvironment(environment);
    process_.setProgram(QString::fromStdString(installed.string()));
  }
  ~SecondStart() {
    process_.kill();
    process_.waitForFinished();
  }

  void Start() { process_.start(); }
  // Waits, handling this program's events meanwhile (its main window must answer).
  bool Ended(std::chrono::milliseconds timeout = 10s) {
    return test::WaitUntil([&] { return process_.state() == QProcess::NotRunning; }, timeout);
  }
  bool Printed(const QByteArray& text, std::chrono::milliseconds timeout = 10s) {
    return test::WaitUntil(
        [&] {
          errors_ += process_.readAllStandardError();
          return errors_.contains(text);
        },
        timeout);
  }
  int ExitCode() const { return process_.exitCode(); }
  QProcess::ExitStatus ExitStatus() const { return process_.exitStatus(); }
  const QByteArray& Errors() {
    errors_ += process_.readAllStandardError();
    return errors_;
  }

 private:
  QProcess process_;
  QByteArray errors_;
};

TEST(SingleInstanceTest, ASecondStartShowsTheWindowHiddenInTheTrayAndEndsWithZero) {
  test::UiTestProgram program;
  CMainDlg window([](unsigned id, QWidget* parent) -> CSKDialog* {
    return new CSKDialog(id, parent, CSKDialog::Kind::kChild);
  });
  window.SetHidesOnClose(true);
  SecondStart second(program);
  bool ended = false;
  bool shown = false;
  test::RunMainWindow(window, [&] {
    window.close();
    ASSERT_FALSE(window.isVisible());
    second.Start();
    ended = second.Ended();
    shown = window.isVisible();
  });
  ASSERT_TRUE(ended);
  EXPECT_EQ(second.ExitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.ExitCode(), 0);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(second.Errors().contains("painted")) << second.Errors().toStdString();
}

class FirstAtItsLoginTest : public test::LoginFixture {};

TEST_F(FirstAtItsLoginTest, ASecondStartRunsNormallyToItsOwnLogin) {
  CDialogLogin login;
  SecondStart second(program_);
  bool second_logs_in = false;
  test::RunModalDialog(login, [&] {
    second.Start();
    second_logs_in = second.Printed("tessaro: login dialog painted");
  });
  EXPECT_TRUE(second_logs_in) << second.Errors().toStdString();
}

// What a program that ended abnormally leaves behind does not keep the next one from answering.
TEST(SingleInstanceTest, ALeftoverSocketIsReplacedAndTheProtocolShowsTheWindow) {
  test::UiTestProgram program;
  const std::filesystem::path leftover = SingleInstance::ServerName().toStdString();
  FILE* file = std::fopen(leftover.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  SingleInstance instance;
  int shows = 0;
  ASSERT_TRUE(instance.Listen([&] { ++shows; }));
  auto asked = std::async(std::launch::async, [] { return SingleInstance::ShowRunningInstance(); });
  ASSERT_TRUE(test::WaitUntil([&] { return asked.wait_for(0s) == std::future_status::ready; }));
  EXPECT_TRUE(asked.get());
  EXPECT_EQ(shows, 1);
  instance.Close();
  EXPECT_FALSE(SingleInstance::ShowRunningInstance());  // the exit routine's state: no one runs
}

// Two programs past their login dialogs (started at the same time): the later one does not take
// the socket of the earlier one, which keeps answering also after the later one ended.
TEST(SingleInstanceTest, ALaterListenerLeavesTheRunningOnesSocketAlone) {
  test::UiTestProgram program;
  SingleInstance running;
  int shows = 0;
  ASSERT_TRUE(running.Listen([&] { ++shows; }));
  {
    SingleInstance later;
    EXPECT_FALSE(later.Listen([] {}));
  }
  auto asked = std::async(std::launch::async, [] { return SingleInstance::ShowRunningInstance(); });
  ASSERT_TRUE(test::WaitUntil([&] { return asked.wait_for(0s) == std::future_status::ready; }));
  EXPECT_TRUE(asked.get());
  EXPECT_EQ(shows, 1);
}

TEST(SingleInstanceTest, TheSocketIsPrivateToTheUser) {
  test::UiTestProgram program;
  const QString name = SingleInstance::ServerName();
  EXPECT_TRUE(name.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/")) << name.toStdString();
  SingleInstance instance;
  ASSERT_TRUE(instance.Listen([] {}));
  const auto permissions = std::filesystem::status(name.toStdString()).permissions();
  EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

}  // namespace
}  // namespace tessaro
