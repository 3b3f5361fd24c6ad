#pragma once

#include <string>
#include <vector>

// The subcommands of tessaro-cli. Each takes the words after its name and returns an exit
// status of the one table every command follows (the README has it too):
//   0        done: every name answered, every account synchronised
//   1        error: a file, the database or the registrar failed; nothing or part was done
//   2        bad usage: nothing was done
//   3        done, but some names or accounts failed (no answer, refused input lines)
//   128 + N  stopped by signal N (SIGINT, SIGTERM, SIGHUP); what finished is kept
namespace tessaro::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitSomeFailed = 3;

struct Command {
  const char* name;
  const char* summary;    // one line for the list of commands
  std::string (*help)();  // what `tessaro-cli COMMAND --help` prints
  int (*run)(const std::vector<std::string>& args);
};

// Every command, in the order the help lists them.
const std::vector<Command>& AllCommands();

// The help of `tessaro-cli --help`: usage, commands, result keys and states, exit statuses.
std::string OverviewHelp();

// Write "tessaro-cli: <message>" to standard error and return kExitUsage or kExitFailure.
int UsageError(const std::string& message);
int Failure(const std::string& message);

// Each command's entry point and help, beside each other in the command's source file.
int RunQuery(const std::vector<std::string>& args);
std::string QueryHelp();
int RunWhois(const std::vector<std::string>& args);
std::string WhoisHelp();
int RunSuffixes(const std::vector<std::string>& args);
std::string SuffixesHelp();
int RunGenerate(const std::vector<std::string>& args);
std::string GenerateHelp();
int RunAnalyze(const std::vector<std::string>& args);
std::string AnalyzeHelp();
int RunFollowed(const std::vector<std::string>& args);
std::string FollowedHelp();
int RunMine(const std::vector<std::string>& args);
std::string MineHelp();
int RunExport(const std::vector<std::string>& args);
std::string ExportHelp();
int RunAccounts(const std::vector<std::string>& args);
std::string AccountsHelp();
int RunSync(const std::vector<std::string>& args);
std::string SyncHelp();

}  // namespace tessaro::cli
