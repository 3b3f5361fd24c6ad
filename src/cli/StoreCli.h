#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cli/CliArgs.h"
#include "cli/RecordOutput.h"
#include "query/WhoisResult.h"
#include "registrar/AccountRecord.h"
#include "store/MyDomainRecord.h"

// What the store commands (followed, mine, export, accounts) share: the filter options of the
// pages, the rows they select and the records they print.
namespace tessaro::cli::StoreCli {

enum class StoreKind { kFollowed, kMine };

// The options that select rows, for list and export: --reg-from --reg-to --exp-from --exp-to
// --suffix --keyword --position --min-length --max-length --sort --page, and for the owned
// domains --status --group --template; the flags --desc and (owned domains) --no-group.
std::set<std::string> FilterOptions(StoreKind kind);
std::set<std::string> FilterFlags(StoreKind kind);

// Sets the store's filter from the options. Dates must be YYYY-MM-DD; a range may be open at
// either end. False with the error for the user when an option is invalid.
bool ApplyFilter(CliArgs* args, StoreKind kind, std::string* error);

// The --page option: 1-based, 0 (the default) for every row. Sets the error of args.
int Page(CliArgs* args);

// The filter options as the help describes them, with the store's sort columns and page size.
std::string FilterHelp(StoreKind kind);

// Every row of the filtered, sorted page, in order.
void ForEachFollowedRow(int page, const std::function<void(const WhoisResult&)>& visit);
void ForEachOwnedRow(int page, const std::function<void(const MyDomainRecord&)>& visit);

// Opens the database first, so that a file that cannot be opened, is damaged or is another
// program's is one clear error.
bool OpenDatabase(const std::string& command);

// What the user is told of a damaged database file: its path, what is wrong, what to do.
std::string DamagedDatabaseText(const std::string& file, const std::string& reason);

// An owned domain as `mine list` and `export mine` print it.
Record MyDomainOutput(const MyDomainRecord& record);
// A bound account without its password.
std::string AccountJsonLine(const AccountRecord& account);

}  // namespace tessaro::cli::StoreCli
