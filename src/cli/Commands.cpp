/*
 * Holds the table of subcommands with their one-line summaries, help functions and run functions,
 * and builds the top-level help from that table. It also gives the two error helpers, which print
 * to standard error and return the usage or failure exit status. The table is built on first use,
 * and its order is the order the help lists.
 */
#include "cli/Commands.h"

#include <iostream>

#include "cli/WhoisRecord.h"

namespace tessaro::cli {

const std::vector<Command>& AllCommands() {
  // A function-local static, built once on the first call and shared by every later caller.
  static const std::vector<Command> commands = {
      {"query", "query a list of names with the worker pool; one result per name", QueryHelp,
       RunQuery},
      {"whois", "query a few names once each and print their results", WhoisHelp, RunWhois},
      {"suffixes", "print the suffixes the WHOIS server table serves", SuffixesHelp, RunSuffixes},
      {"generate", "make names from letters, digits, word lists and suffixes", GenerateHelp,
       RunGenerate},
      {"analyze", "group or filter a list of names as the analyzer page does", AnalyzeHelp,
       RunAnalyze},
      {"followed", "list, add, remove or re-query the followed domains", FollowedHelp, RunFollowed},
      {"mine", "list the owned domains of the bound registrar accounts", MineHelp, RunMine},
      {"export", "write followed or owned domains or query results to txt, xlsx, csv, jsonl",
       ExportHelp, RunExport},
      {"accounts", "bind, list or unbind registrar accounts", AccountsHelp, RunAccounts},
      {"sync", "bring the owned domains in line with the registrar", SyncHelp, RunSync},
  };
  return commands;
}

std::string OverviewHelp() {
  std::string help =
      "usage: tessaro-cli [--home DIR] COMMAND [ARGS...]\n"
      "       tessaro-cli COMMAND --help\n"
      "       tessaro-cli [--home DIR] --version\n"
      "\n"
      "  --home DIR  use DIR as the program directory (res/, the delivered database); by\n"
      "              default the folder of tessaro-cli. The database sqlite.dll and the log\n"
      "              Test.log are kept there when it can be written, else (an installed copy)\n"
      "              in $XDG_DATA_HOME/tessaro (~/.local/share/tessaro); --version names both\n"
      "\n"
      "commands:\n";
  for (const Command& command : AllCommands()) {
    // Each name is padded with spaces to ten characters so the summaries line up; "accounts"
    // (eight letters) gets two spaces.
    help += "  " + std::string(command.name) +
            std::string(10 - std::string(command.name).size(), ' ') + command.summary + "\n";
  }
  // The state list in the middle comes from StateTableHelp rather than being written out here.
  help +=
      "\n"
      "WHOIS results (whois, query, followed, export) are JSON lines with the keys\n"
      "  domain state state_name registrant_status registration_date expiration_date\n"
      "  sponsoring_registrar registrant_organization registrant_name administrative_email\n"
      "  status name_server whois_server updated_date rowid\n"
      "(tsv and csv use them as column titles). Lists (status, name_server) are joined by \";\";\n"
      "rowid is empty unless the result is a followed row. state and state_name:\n" +
      StateTableHelp() +
      "\n"
      "exit status:\n"
      "  0        done: every name answered, every account synchronised\n"
      "  1        error: a file, the database or the registrar failed\n"
      "  2        bad usage; nothing was done\n"
      "  3        done, but some names or accounts failed (no answer after all attempts,\n"
      "           rate limit, input lines that are no names, accounts not synchronised)\n"
      "  128+N    stopped by signal N: 130 Ctrl+C, 143 SIGTERM, 129 SIGHUP; what finished\n"
      "           is written\n"
      "\n"
      "environment (read once at start-up):\n"
      "  TESSARO_WHOIS_SERVERS  NAME=HOST[:PORT],... sends the WHOIS traffic of a server key\n"
      "                         (.com, --.cn, ...) or server host to HOST:PORT instead\n"
      "  TESSARO_RDAP_SERVERS   NAME=http[s]://HOST[:PORT],... the same for RDAP lookups\n"
      "  TESSARO_API_BASE       base URL of the registrar API\n"
      "A malformed entry is named in a warning and ignored.\n";
  return help;
}

// UsageError and Failure write the same "tessaro-cli: " prefix and differ only in the status they
// return, 2 or 1.
int UsageError(const std::string& message) {
  std::cerr << "tessaro-cli: " << message << "\n";
  return kExitUsage;
}

int Failure(const std::string& message) {
  std::cerr << "tessaro-cli: " << message << "\n";
  return kExitFailure;
}

}  // namespace tessaro::cli
