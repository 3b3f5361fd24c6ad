#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <QTimer>
#include <filesystem>
#include <sstream>
#include <tuple>

#include "app/AppStartFixture.h"
#include "app/CMainDlg.h"
#include "app/CTessaroApp.h"
#include "app/MainWindowLoop.h"
#include "base/StrRes.h"
#include "base/TextFile.h"
#include "platform/FileLock.h"
#include "skin/DialogResult.h"
#include "store/SetupStore.h"
#include "store/SqliteDb.h"
#include "support/CliProcess.h"
#include "update/Sha256.h"
#include "update/UpdateFixture.h"
#include "update/UpdateSwitch.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Every row of the user's tables, read with a connection of its own; the usage counters change
// with every start and are left out.
std::vector<std::string> UserRows(const fs::path& database) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (const char* table :
       {"my_domain_name", "other", "account_info", "system_setup", "statistics_id_info"}) {
    const std::string sql =
        std::string("SELECT '") + table + "', * FROM " + table + " ORDER BY rowid;";
    sqlite3_exec(
        db, sql.c_str(),
        [](void* user, int count, char** values, char**) {
          std::string row;
          for (int i = 0; i < count; ++i) row += std::string(values[i] ? values[i] : "NULL") + "|";
          static_cast<std::vector<std::string>*>(user)->push_back(row);
          return 0;
        },
        &rows, nullptr);
  }
  sqlite3_close(db);
  return rows;
}

std::string Log(const fs::path& dir) {
  std::string text;
  ReadFileBytes(dir / "Test.log", &text);
  return text;
}

// Version 1.0.0 in the test's program directory with its database; the update host on loopback
// offers 1.0.1 signed with the tests' key; the program's own updater is the tests' build of it.
class UpdateEndToEndTest : public test::AppStartFixture {
 protected:
  UpdateEndToEndTest() : update_(program_.path(), {.new_updater = true}) {}

  test::UpdateFixture update_;
};

TEST_F(UpdateEndToEndTest, TheTrayCheckAcceptedInstallsTheNewVersionAndKeepsTheUsersData) {
  // A user who keeps automatic checks off, with data of their own.
  SetupStore::SetSetupValue(u"auto_check_update", u"0");
  SqliteDb::Exec(SqliteDb::Handle(),
                 u"INSERT INTO other(domain_name, prefix, suffix) VALUES ('example.com', "
                 u"'example', '.com');");
  const fs::path database = program_.path() / "sqlite.dll";
  std::vector<std::string> rows;

  LogInWhenAsked();
  WhenMainWindowShows([&](CMainDlg* window) {
    rows = UserRows(database);  // the login wrote the account and its sign-in
    test::AnswerNextModal([](QWidget* box) { static_cast<CSKDialog*>(box)->done(kIdYes); });
    window->OnCommand(CMainDlg::kTrayUpdateCommand);
  });
  CTessaroApp program;
  EXPECT_EQ(program.InitInstance(), 0);  // ends through the exit routine after 是

  // The updater replaces the program, then starts it: the new version counts its first start.
  const fs::path dir = program_.path();
  ASSERT_TRUE(
      test::WaitUntil([&] { return test::ProcessesOf(dir / "tessaro-update").empty(); }, 60s));
  ASSERT_TRUE(test::WaitUntil(
      [&] { return Log(dir).find("no entry for version 1.0.1") != std::string::npos; }, 30s))
      << Log(dir);
  const std::vector<pid_t> restarted = test::ProcessesOf(dir / "tessaro");
  ASSERT_EQ(restarted.size(), 1u);
  kill(restarted.front(), SIGTERM);
  ASSERT_TRUE(test::WaitUntil([&] { return test::ProcessesOf(dir / "tessaro").empty(); }, 10s));

  EXPECT_EQ(update_.WholeVersion(), "1.0.1");
  EXPECT_EQ(update_.StartedVersion(), "1.0.1");
  // The new program put the updater's staged copy in place at its start.
  std::string updater;
  Sha256::OfFile(dir / "tessaro-update", &updater);
  EXPECT_EQ(updater, ReleaseFormat::Find(update_.new_manifest(), "tessaro-update")->sha256);
  EXPECT_FALSE(fs::exists(dir / "SelfUpdate_Template"));
  ASSERT_GE(rows.size(), 8u);  // the settings, the followed domain, the account
  EXPECT_EQ(UserRows(database), rows);
  EXPECT_EQ(Used(u"software_update"), 1);
}

// A start after an updater died part-way: before its first file is read, the program finds one
// whole version, undone before the program itself was replaced, completed after.
TEST_F(UpdateEndToEndTest, AStartAfterAnInterruptedUpdateRunsOneWholeVersion) {
  const std::string child = TESSARO_UPDATE_KILL_CHILD;
  const auto run_child = [&](int step) {
    return test::RunProgram(
        child, {program_.path().string(), update_.Options().base_url, std::to_string(step)});
  };
  std::istringstream counts(run_child(0).out);
  std::string word;
  int steps = 0;
  int journal_from = 0;
  counts >> word >> steps >> word >> journal_from;
  ASSERT_GT(journal_from, 0);
  SetupStore::SetSetupValue(u"auto_check_update", u"0");  // no offer before the login
  // The switch's last three steps remove the journal, new/ and old/: three steps before the end
  // the last rename is still to be made.
  for (const auto& [step, version, what] : {std::tuple{journal_from + 2, "1.0.0", "undone"},
                                            std::tuple{steps - 3, "1.0.1", "completed"}}) {
    update_.ReinstallOldVersion();
    ASSERT_EQ(run_child(step).exit_code, 128 + SIGKILL);
    ASSERT_TRUE(fs::exists(UpdateSwitch::JournalFile(program_.path())));
    test::AnswerNextModal([](QWidget* login) { static_cast<CSKDialog*>(login)->done(kIdCancel); });
    CTessaroApp program;
    EXPECT_EQ(program.InitInstance(), 0);
    EXPECT_EQ(update_.WholeVersion(), version) << step;
    EXPECT_NE(Log(program_.path()).find(std::string("an interrupted update was ") + what),
              std::string::npos);
  }
}

TEST_F(UpdateEndToEndTest, AStartWhileAnUpdaterWorksEndsAtOnce) {
  FileLock working(UpdateSwitch::LockFile(program_.path()));
  ASSERT_TRUE(working.held());
  CTessaroApp program;
  EXPECT_EQ(program.InitInstance(), 0);
  EXPECT_FALSE(fs::exists(program_.path() / "Test.log"));  // nothing was set up
}

}  // namespace
}  // namespace tessaro
