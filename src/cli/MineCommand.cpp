/*
 * The mine command has one subcommand, list. It parses the store's filter options, applies them,
 * reads the page number and opens the database. It then prints every owned row of that page as a
 * JSON line on standard output, with the store's counts on standard error. All usage errors are
 * found before the database is opened.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "cli/StoreCli.h"
#include "store/MyDomainStore.h"

namespace tessaro::cli {
namespace {

using StoreCli::StoreKind;

// mine list [FILTER...]: the owned domains of the page (all by default), filtered and sorted.
int List(const std::vector<std::string>& words) {
  CliArgs args(words, StoreCli::FilterOptions(StoreKind::kMine),
               StoreCli::FilterFlags(StoreKind::kMine));
  if (!args.error().empty()) return UsageError("mine list: " + args.error());
  // Filters are options only, so a leftover positional word is refused rather than ignored.
  if (!args.positionals().empty()) {
    return UsageError("mine list: unexpected \"" + args.positionals().front() + "\"");
  }
  std::string error;
  if (!StoreCli::ApplyFilter(&args, StoreKind::kMine, &error)) {
    return UsageError("mine list: " + error);
  }
  // Page can leave an error on args, so the error is checked again after it.
  const int page = StoreCli::Page(&args);
  if (!args.error().empty()) return UsageError("mine list: " + args.error());
  // OpenDatabase is given the command name for its own message, and a failure here is not a usage
  // error.
  if (!StoreCli::OpenDatabase("mine list")) return kExitFailure;
  StoreCli::ForEachOwnedRow(page, [](const MyDomainRecord& record) {
    std::cout << RecordLine(StoreCli::MyDomainOutput(record), RecordFormat::kJsonl);
  });
  MyDomainStore& store = MyDomainStore::Instance();
  std::cerr << store.GetCount() << " of " << store.GetTotalCount() << " owned domains match; "
            << store.GetWillExpireCount() << " expire soon, " << store.GetExpiredCount()
            << " expired\n";
  return kExitOk;
}

}  // namespace

std::string MineHelp() {
  return "usage: tessaro-cli mine list [FILTER...]\n"
         "\n"
         "Prints the owned domains of the bound registrar accounts, as the last sync stored\n"
         "them, as JSON lines with the keys domain, status, registrant_organization,\n"
         "registrant_name, registration_date, expiration_date, template, group, name_server,\n"
         "regist_remind, auto_renew, remarks, account, record_update_time, rowid; sorted by\n"
         "domain unless --sort says otherwise. A count goes to standard error.\n"
         "\n"
         "FILTER:\n" +
         StoreCli::FilterHelp(StoreKind::kMine);
}

int RunMine(const std::vector<std::string>& args) {
  // Anything but list, including no words at all, is a usage error; the words after list go to
  // List.
  if (args.empty() || args.front() != "list") return UsageError("mine: say list");
  return List({args.begin() + 1, args.end()});
}

}  // namespace tessaro::cli
