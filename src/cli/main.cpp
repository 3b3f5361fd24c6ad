#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/DataDir.h"
#include "base/ProgramDir.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "cli/Commands.h"
#include "cli/StoreCli.h"
#include "cli/UserFiles.h"
#include "platform/RdapServerOverrides.h"
#include "platform/WhoisServerOverrides.h"
#include "startup/ResourceLoaders.h"
#include "store/SqliteDb.h"
#include "update/UpdateSwitch.h"

namespace {

using tessaro::cli::AllCommands;
using tessaro::cli::Command;
using tessaro::cli::kExitFailure;
using tessaro::cli::kExitOk;
using tessaro::cli::UsageError;

// The resource files every command reads, with what they hold.
constexpr std::pair<const char*, const char*> kResourceFiles[] = {
    {"res/strres.str", "the texts of messages and states"},
    {"res/whoisparse.str", "the WHOIS parsing rules"},
    {"res/pin.str", "the pinyin syllables"},
    {"res/version.str", "the program version"},
};

const Command* FindCommand(const std::string& name) {
  for (const Command& command : AllCommands()) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

// Whether the words ask for help before a "--" that ends the options.
bool AsksForHelp(const std::vector<std::string>& words) {
  const auto end = std::find(words.begin(), words.end(), "--");
  return std::find(words.begin(), end, "--help") != end ||
         std::find(words.begin(), end, "-h") != end;
}

// A program directory without its resource files would run with empty texts and rules; say
// what is missing instead.
bool HasResources() {
  const std::filesystem::path dir = tessaro::ProgramDir::Path();
  std::error_code error;
  if (!std::filesystem::is_directory(dir / "res", error)) {
    std::cerr << "tessaro-cli: the program directory " << dir.string()
              << " has no res/ folder (texts, WHOIS rules, pinyin, version); give the program "
                 "directory with --home DIR\n";
    return false;
  }
  bool complete = true;
  for (const auto& [file, holds] : kResourceFiles) {
    if (!std::filesystem::is_regular_file(dir / file, error)) {
      std::cerr << "tessaro-cli: " << (dir / file).string() << " is missing (" << holds << ")\n";
      complete = false;
    }
  }
  return complete;
}

// A redirection the user meant but mistyped would silently send queries to the real servers.
void WarnAboutIgnoredRedirections() {
  for (const std::string& entry : tessaro::WhoisServerOverrides::IgnoredEntries()) {
    std::cerr << "tessaro-cli: warning: TESSARO_WHOIS_SERVERS entry \"" << entry
              << "\" is not NAME=HOST[:PORT] with a port from 1 to 65535; ignored\n";
  }
  for (const std::string& entry : tessaro::RdapServerOverrides::IgnoredEntries()) {
    std::cerr << "tessaro-cli: warning: TESSARO_RDAP_SERVERS entry \"" << entry
              << "\" is not NAME=http[s]://HOST[:PORT]; ignored\n";
  }
}

// Damage that SQLite found only while the command read (a damaged page among the rows) would
// otherwise pass for fewer rows, or for a failure without its cause: it fails the command, named.
int ReportLateDamage(int status) {
  if (!tessaro::SqliteDb::DamageSeen()) return status;
  const std::string file = (tessaro::DataDir::Path() / tessaro::DataDir::kDatabaseFile).string();
  std::cerr << "tessaro-cli: "
            << tessaro::cli::StoreCli::DamagedDatabaseText(file,
                                                           "SQLite found damage while reading it")
            << "\n";
  return kExitFailure;
}

int PrintVersion() {
  const std::u16string& version = tessaro::StrRes::Instance().Version();
  std::cout << "Tessaro " << tessaro::Utf16ToUtf8(version) << "\n"
            << "program directory: " << tessaro::ProgramDir::Path().string() << "\n"
            << "data directory: " << tessaro::DataDir::Path().string() << "\n";
  return version.empty() ? kExitFailure : kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "--home") {
    tessaro::ProgramDir::Set(args[1]);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty() || args[0] == "--help" || args[0] == "-h" ||
      (args[0] == "help" && args.size() == 1)) {
    std::cout << tessaro::cli::OverviewHelp();
    return args.empty() ? tessaro::cli::kExitUsage : kExitOk;
  }
  if (args[0] == "help") args = {args[1], "--help"};
  const Command* command = FindCommand(args[0]);
  if (command == nullptr && args[0] != "--version") {
    return UsageError("unknown command \"" + args[0] + "\" (see tessaro-cli --help)");
  }
  const std::vector<std::string> words(args.begin() + 1, args.end());
  if (command != nullptr && AsksForHelp(words)) {
    std::cout << command->help();
    return kExitOk;
  }
  tessaro::cli::RememberInvocationDirectory();
  if (!tessaro::ProgramDir::Enter()) {
    std::cerr << "tessaro-cli: cannot enter the program directory "
              << tessaro::ProgramDir::Path().string() << "\n";
    return kExitFailure;
  }
  // An update interrupted part-way is finished or undone before any file is read.
  if (tessaro::UpdateSwitch::RecoverAtStart(tessaro::ProgramDir::Path()) ==
      tessaro::UpdateSwitch::Recovery::kBusy) {
    std::cerr << "tessaro-cli: an update is being installed in "
              << tessaro::ProgramDir::Path().string() << "; try again when it is done\n";
    return kExitFailure;
  }
  if (!HasResources()) return kExitFailure;
  std::string problem;
  if (!tessaro::DataDir::Prepare(&problem)) {
    std::cerr << "tessaro-cli: cannot keep the database and the log in " << problem << "\n";
    return kExitFailure;
  }
  WarnAboutIgnoredRedirections();
  tessaro::RegisterResourceLoaders();
  if (command == nullptr) return PrintVersion();
  return ReportLateDamage(command->run(words));
}
