#include "cli/Commands.h"

#include <iostream>

namespace tessaro::cli {

const std::vector<Command>& AllCommands() {
  static const std::vector<Command> commands = {
      {"whois", "[--detail] NAME...\n      query each name once and print one JSON line per name",
       RunWhois},
      {"accounts",
       "add ID | list | remove ID\n"
       "      bind a registrar account (its password is read from standard input and checked\n"
       "      with the registrar), list the bound accounts as JSON lines, or unbind one with\n"
       "      its owned domains",
       RunAccounts},
      {"sync",
       "\n      bring the owned domains in line with every bound account at the registrar and\n"
       "      print the synchronisation log; exit 3 when an account was not synchronised",
       RunSync},
      {"export",
       "followed|mine|results FILE [--format txt|xlsx] [--input JSONL] [--unregistered]\n"
       "      write the followed domains, my domains or query results (JSON lines as whois\n"
       "      prints them; standard input without --input) to a TXT list or an xlsx workbook",
       RunExport},
      {"followed",
       "list [FILTER...] | add [--query] NAME... | requery (--all | ROWID...)\n"
       "      list the followed domains as JSON lines, follow names (with their WHOIS data\n"
       "      when --query is given) or query followed rows anew and store the results",
       RunFollowed},
      {"mine",
       "list [FILTER...] [--status S] [--group G | --no-group] [--template T]\n"
       "      list the owned domains as JSON lines; FILTER: --reg-from/--reg-to D,\n"
       "      --exp-from/--exp-to D, --suffix S, --keyword K [--position any|start|end],\n"
       "      --min-length/--max-length N, --sort COLUMN [--desc], --page N (0: all)",
       RunMine},
      {"query",
       "[--threads N] [--attempts N] [--delay S] [--detail] [--format jsonl|tsv|csv]\n"
       "      [--output FILE] [FILE|-]\n"
       "      query the names of a list (one per line; standard input without FILE) with the\n"
       "      query page's workers, attempts and pauses and print one result per name in list\n"
       "      order; exit 3 when names failed after all attempts, 130 after Ctrl+C",
       RunQuery},
      {"generate",
       "[--letters N] [--digits N] [--digits-first] [--into front|back] [--front FILE]\n"
       "      [--back FILE] [--swap] [--yes] [--suffix .com,.cn,...] [--custom \".a;.b\"]\n"
       "      [--query [query options]]\n"
       "      join every front line with every back line (the letters and digits fill one\n"
       "      box) and every prefix with every suffix; print the names or query them",
       RunGenerate},
      {"analyze",
       "--auto|--manual [--compose letters,digits,hyphen] [--suffix .com,.cn]\n"
       "      [--custom \".a;.b\"] [--pinyin one,two,three] [--min-length N] [--max-length N]\n"
       "      [--query [query options]] [FILE|-]\n"
       "      clean a list of names and print its groups (--auto) or the names that meet\n"
       "      the conditions (--manual); with --query, query them instead",
       RunAnalyze},
  };
  return commands;
}

int UsageError(const std::string& message) {
  std::cerr << "tessaro-cli: " << message << "\n";
  return kExitUsage;
}

int Failure(const std::string& message) {
  std::cerr << "tessaro-cli: " << message << "\n";
  return kExitFailure;
}

}  // namespace tessaro::cli
