// sync_fault_campaign: kills `tessaro-cli sync` with SIGKILL at evenly spread points of a first
// synchronisation and of a comparing one, and checks after every kill that the account holds
// either all of the registrar's domains or exactly what it held before, and after every rerun
// that it holds exactly the registrar's domains. Runs on demand, never under ctest; talks only to
// the reference registrar it starts on 127.0.0.1; exits 1 when any check failed.
//   sync_fault_campaign [--domains N] [--points K] [--changes C]
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "RegistrarServer.h"
#include "base/Text.h"
#include "registrar/DomainSync.h"
#include "support/CliProcess.h"
#include "support/TempProgramDir.h"

namespace tessaro::test {
namespace {

using Clock = std::chrono::steady_clock;
using Rows = std::map<std::string, MyDomainRecord>;  // by domain id

constexpr char kAccount[] = "campaign01";
constexpr char kPassword[] = "campaign-pw";
constexpr int kTimedRuns = 3;

struct Options {
  int domains = 20000;
  int points = 20;
  int changes = 300;  // per comparing round: changed; a third as many removed and added
};

// What one phase of the campaign counted.
struct Tally {
  int points = 0;
  int killed = 0;        // runs the kill reached before they ended
  int ended_first = 0;   // runs that had ended before the kill point
  int kept_before = 0;   // killed runs that had written nothing
  int complete = 0;      // killed runs that had written everything
  int half_written = 0;  // killed runs that left anything else: must stay 0
  int rerun_failed = 0;  // reruns that did not exit 0: must stay 0
  int mismatched = 0;    // reruns after which the table differed from the registrar: 0
};

std::string Field(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text == nullptr ? "" : text;
}

// The account's rows as the program stored them, read without writing anything.
Rows StoredRows() {
  Rows rows;
  sqlite3* db = nullptr;
  sqlite3_open_v2("sqlite.dll", &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT domain_name_id, domain_name, status, registrant_organization, "
                     "registrant_name, registration_date, expiration_date, template, my_group, "
                     "name_server, is_regist_remind, is_auto_renew, name_remarks, varnel_id, "
                     "record_update_time FROM my_domain_name;",
                     -1, &statement, nullptr);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    MyDomainRecord r;
    std::u16string* fields[] = {&r.domain_name_id,
                                &r.domain_name,
                                &r.status,
                                &r.registrant_organization,
                                &r.registrant_name,
                                &r.registration_date,
                                &r.expiration_date,
                                &r.template_name,
                                &r.my_group,
                                &r.name_server,
                                &r.is_regist_remind,
                                &r.is_auto_renew,
                                &r.name_remarks,
                                &r.varnel_id,
                                &r.record_update_time};
    for (int i = 0; i < 15; ++i) *fields[i] = Utf8ToUtf16(Field(statement, i));
    // A second row of one id shows as a row the registrar does not have.
    const std::string id = Field(statement, 0);
    if (!rows.emplace(id, r).second) rows.emplace(id + " again", r);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

class Campaign {
 public:
  explicit Campaign(const Options& options) : options_(options) {}

  bool Run() {
    if (!server_.Start()) return Fail("cannot start the reference registrar");
    setenv("TESSARO_API_BASE", server_.BaseUrl().c_str(), 1);
    Seed();
    if (Cli({"accounts", "add", kAccount}, std::string(kPassword) + "\n").exit_code != 0) {
      return Fail("cannot bind the account");
    }
    std::filesystem::copy_file("sqlite.dll", "bound.db");

    std::cout << "first synchronisation of " << options_.domains << " domains\n";
    const Tally first = FirstRuns();
    Report(first);
    std::cout << "comparing synchronisation, " << options_.changes << " changed, "
              << options_.changes / 3 << " removed and " << options_.changes / 3
              << " added a round\n";
    const Tally comparing = ComparingRuns();
    Report(comparing);
    return Sound(first) && Sound(comparing);
  }

 private:
  CliResult Cli(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {"--home", dir_.path().string()});
    return RunCli(args, input);
  }

  void Seed() {
    Json::Value seed;
    Json::Value& account = seed["accounts"][0];
    account["varnelId"] = kAccount;
    account["password"] = kPassword;
    for (int number = 1; number <= options_.domains; ++number) {
      account["domains"].append(Domain(number, "seeded"));
    }
    std::string error;
    server_.Seed(seed, &error);
    next_number_ = options_.domains + 1;
  }

  static Json::Value Domain(int number, const std::string& remark) {
    Json::Value record;
    record["DomainId"] = std::to_string(number);
    record["Tessaro"] = "campaign" + std::to_string(number) + ".com";
    record["RegDate"] = "2020-01-02 03:04:05";
    record["ExpDate"] = "2031-01-02 03:04:05";
    record["Remark"] = remark;
    record["Org"] = "组织";
    record["DnsType"] = "0";
    record["DomainMyStatus"] = "1";
    return record;
  }

  Rows RegistrarRows() {
    Rows rows;
    for (const Json::Value& item : server_.Domains(kAccount)) {
      const MyDomainRecord record = DomainSync::ToRecord(item, Utf8ToUtf16(kAccount));
      rows.emplace(Utf16ToUtf8(record.domain_name_id), record);
    }
    return rows;
  }

  // The registrar's own changes between two synchronisations.
  void ChangeRegistrar(int round) {
    const std::vector<Json::Value> domains = server_.Domains(kAccount);
    const int third = options_.changes / 3;
    for (int i = 0; i < options_.changes && i < static_cast<int>(domains.size()); ++i) {
      const Json::Value& picked = domains[(round * 997 + i * 61) % domains.size()];
      server_.PutDomain(kAccount, Domain(std::stoi(picked["DomainId"].asString()),
                                         "round " + std::to_string(round)));
    }
    for (int i = 0; i < third; ++i) {
      const Json::Value& picked = domains[(round * 389 + i * 127) % domains.size()];
      server_.RemoveDomain(std::stoll(picked["DomainId"].asString()));
    }
    for (int i = 0; i < third; ++i) server_.PutDomain(kAccount, Domain(next_number_++, "new"));
  }

  // Restores the database as it was just after binding: never synchronised.
  static void RestoreBound() {
    for (const char* leftover : {"sqlite.dll-wal", "sqlite.dll-shm"}) {
      std::filesystem::remove(leftover);
    }
    std::filesystem::copy_file("bound.db", "sqlite.dll",
                               std::filesystem::copy_options::overwrite_existing);
  }

  // Runs sync and kills it `delay` after its start; counts what the kill found and left.
  void KillAt(Clock::duration delay, const Rows& before, const Rows& after, Tally* tally) {
    ++tally->points;
    CliChild child({"--home", dir_.path().string(), "sync"}, "/dev/null", "/dev/null");
    std::this_thread::sleep_for(delay);
    child.Signal(SIGKILL);
    if (child.Wait() == 128 + SIGKILL) {
      ++tally->killed;
    } else {
      ++tally->ended_first;
    }
    const Rows left = StoredRows();
    if (left == before) {
      ++tally->kept_before;
    } else if (left == after) {
      ++tally->complete;
    } else {
      ++tally->half_written;
    }
    const CliResult rerun = Cli({"sync"});
    if (rerun.exit_code != 0) {
      ++tally->rerun_failed;
      std::cerr << "rerun exit " << rerun.exit_code << ": " << rerun.err;
    }
    if (StoredRows() != RegistrarRows()) ++tally->mismatched;
  }

  Clock::duration TimedSync(bool* ok) {
    const Clock::time_point start = Clock::now();
    *ok = Cli({"sync"}).exit_code == 0 && StoredRows() == RegistrarRows();
    return Clock::now() - start;
  }

  // The shortest of kTimedRuns whole runs, each after `prepare`: on a busy machine one run may
  // take twice as long as the next, and kill points spread over a slow one find most runs ended.
  Clock::duration ShortestRun(const std::function<void(int)>& prepare, Tally* tally) {
    Clock::duration shortest = Clock::duration::max();
    for (int run = 0; run < kTimedRuns; ++run) {
      prepare(run);
      bool ok = false;
      shortest = std::min(shortest, TimedSync(&ok));
      if (!ok) ++tally->mismatched;
    }
    std::cout << "  the shortest of " << kTimedRuns << " whole runs takes " << Ms(shortest) << " ms"
              << (tally->mismatched == 0 ? "" : "; A RUN FAILED") << "\n";
    return shortest;
  }

  Tally FirstRuns() {
    Tally tally;
    const Clock::duration whole = ShortestRun([](int) { RestoreBound(); }, &tally);
    const Rows after = RegistrarRows();
    for (int point = 1; point <= options_.points; ++point) {
      RestoreBound();
      KillAt(whole * point / (options_.points + 1), Rows(), after, &tally);
    }
    return tally;
  }

  Tally ComparingRuns() {
    Tally tally;
    // The timed rounds change other domains than the kill points' rounds 1 to points.
    const Clock::duration whole =
        ShortestRun([this](int run) { ChangeRegistrar(options_.points + 1 + run); }, &tally);
    for (int point = 1; point <= options_.points; ++point) {
      const Rows before = StoredRows();
      ChangeRegistrar(point);
      KillAt(whole * point / (options_.points + 1), before, RegistrarRows(), &tally);
    }
    return tally;
  }

  static long long Ms(Clock::duration duration) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
  }

  static void Report(const Tally& t) {
    std::cout << "  " << t.points << " kill points: " << t.killed << " runs killed, "
              << t.ended_first << " ended before the kill; left behind: " << t.kept_before
              << " as before, " << t.complete << " complete, " << t.half_written
              << " half-written; reruns: " << t.rerun_failed << " failed, " << t.mismatched
              << " not equal to the registrar\n";
  }

  static bool Sound(const Tally& t) {
    return t.half_written == 0 && t.rerun_failed == 0 && t.mismatched == 0;
  }

  bool Fail(const std::string& why) {
    std::cerr << "sync_fault_campaign: " << why << "\n";
    return false;
  }

  Options options_;
  TempProgramDir dir_{TempProgramDir::Contents::kInstalledResources};
  registrar::RegistrarServer server_{registrar::RegistrarServer::Options{}};
  int next_number_ = 0;
};

bool ReadOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const int value = std::atoi(argv[i + 1]);
    if (value <= 0) return false;
    if (name == "--domains") {
      options->domains = value;
    } else if (name == "--points") {
      options->points = value;
    } else if (name == "--changes") {
      options->changes = value;
    } else {
      return false;
    }
  }
  return argc % 2 == 1;
}

}  // namespace
}  // namespace tessaro::test

int main(int argc, char** argv) {
  tessaro::test::Options options;
  if (!tessaro::test::ReadOptions(argc, argv, &options)) {
    std::cerr << "usage: sync_fault_campaign [--domains N] [--points K] [--changes C]\n";
    return 2;
  }
  setenv("TESSARO_BIN_DIR", TESSARO_CAMPAIGN_BIN_DIR, 0);
  tessaro::test::Campaign campaign(options);
  const bool sound = campaign.Run();
  std::cout << (sound ? "nothing lost" : "FAULTS FOUND") << "\n";
  return sound ? 0 : 1;
}
