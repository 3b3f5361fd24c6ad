#pragma once

#include <set>
#include <string>
#include <vector>

#include "cli/CliArgs.h"
#include "cli/RecordOutput.h"
#include "registrar/AccountRecord.h"
#include "store/DomainFilter.h"
#include "store/MyDomainRecord.h"

// What the store commands (followed, mine, accounts) share: the filter options of the pages and the
// JSON lines they print.
namespace tessaro::cli::StoreCli {

// A sort column by the name the user types, and the store's number for it.
struct SortColumn {
  const char* name;
  int number;
};

// The options every list command takes: --reg-from --reg-to --exp-from --exp-to --suffix
// --keyword --position --min-length --max-length --sort --page, and the flag --desc.
std::set<std::string> FilterOptions();

// Applies the options to the filter. False with the error for the user when one is invalid.
bool ApplyFilter(CliArgs* args, const std::vector<SortColumn>& columns, DomainFilter* filter,
                 std::string* error);

// The --page option: 1-based, 0 (the default) for every row.
int Page(CliArgs* args);

// Opens the database first, so that a file that cannot be opened is one clear error.
bool OpenDatabase(const std::string& command);

// An owned domain as `mine list` and `export mine` print it.
Record MyDomainOutput(const MyDomainRecord& record);
// A bound account without its password.
std::string AccountJsonLine(const AccountRecord& account);

}  // namespace tessaro::cli::StoreCli
