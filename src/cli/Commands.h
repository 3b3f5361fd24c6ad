#pragma once

#include <string>
#include <vector>

// The subcommands of tessaro-cli. Each takes the words after its name and returns the exit
// status: 0 success, 1 failure, 2 bad usage; a command may define more.
namespace tessaro::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
// A run that went through but left some of its work undone (names failed, accounts not synced).
inline constexpr int kExitSomeFailed = 3;

struct Command {
  const char* name;
  const char* usage;  // one line: arguments and what the command does
  int (*run)(const std::vector<std::string>& args);
};

// Every command, in the order the help lists them.
const std::vector<Command>& AllCommands();

// Write "tessaro-cli: <message>" to standard error and return kExitUsage or kExitFailure.
int UsageError(const std::string& message);
int Failure(const std::string& message);

// export KIND FILE: the followed or owned domains, or query results, to a TXT list or a workbook.
int RunExport(const std::vector<std::string>& args);

// followed list|add|requery: the followed domains, filtered and paged as on their page.
int RunFollowed(const std::vector<std::string>& args);

// mine list: the owned domains, filtered and paged as on their page.
int RunMine(const std::vector<std::string>& args);

// query [FILE|-]: the names of a list through the batch query engine, one result per name.
int RunQuery(const std::vector<std::string>& args);

// generate: letters and digits, front x back lists and suffixes into names, printed or queried.
int RunGenerate(const std::vector<std::string>& args);

// analyze --auto|--manual [FILE|-]: a list of names grouped or filtered as the analyzer does.
int RunAnalyze(const std::vector<std::string>& args);

// accounts add|list|remove: the registrar accounts bound to this installation.
int RunAccounts(const std::vector<std::string>& args);

// sync: brings the owned domains in line with every bound account at the registrar.
int RunSync(const std::vector<std::string>& args);

// whois [--detail] NAME...: one WHOIS query per name, one JSON line per result.
int RunWhois(const std::vector<std::string>& args);

}  // namespace tessaro::cli
