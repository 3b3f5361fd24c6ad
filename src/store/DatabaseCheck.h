#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

// Whether the file at the database's place can be this program's database, judged before
// anything is written to it: a damaged file or another program's SQLite file must be reported and
// left as it is, never read as an empty store or given the delivered tables.
namespace tessaro::DatabaseCheck {

// What the file's first bytes and its size tell, without opening it: empty when it is absent,
// empty or may be a sound database; otherwise what is wrong ("cut short: 4096 of 8192 bytes").
std::string HeaderProblem(const std::filesystem::path& file);

// What the opened file's schema tells: empty when it is empty or holds this program's tables;
// otherwise what is wrong with it. Errors that say nothing about the file (a lock held elsewhere)
// are no problem here; the statements that follow meet them again.
std::string SchemaProblem(sqlite3* db);

// Whether SQLite's result code says that the file is damaged or no database.
bool IsDamage(int code);

}  // namespace tessaro::DatabaseCheck
