#pragma once

#include <filesystem>
#include <string>

// The data directory: where the program writes what is the user's own, its database, its log and
// the synchronisation's lock. A program directory the user can write to (build/bin, an unpacked
// copy) is its own data directory, as the system has always worked. An installed copy (under
// /opt, owned by root) cannot be written: each user then works in $XDG_DATA_HOME/tessaro
// (~/.local/share/tessaro), which receives the delivered database at the first start, while
// res/, the pictures and the help page are still read from the program directory.
namespace tessaro::DataDir {

// The database file's name (kept for compatibility of data files).
inline constexpr char kDatabaseFile[] = "sqlite.dll";

// The data directory of the current program directory (ProgramDir::Path).
std::filesystem::path Path();

// Whether the program directory cannot be written, so that the data lives in the user's folder.
bool IsPerUser();

// The user's folder for an installed copy: $XDG_DATA_HOME/tessaro, or ~/.local/share/tessaro
// when the variable is unset or not an absolute path.
std::filesystem::path PerUserPath();

// Makes the data directory ready before the first service uses it: a per-user folder is created
// (only its user may enter it) and, when it holds no database yet, receives a copy of the
// delivered one from the program directory. Safe when two programs start at once. False, with
// what failed in *problem, when the folder cannot be made or written.
bool Prepare(std::string* problem);

}  // namespace tessaro::DataDir
