#pragma once

#include <filesystem>

// The program directory: where the executable, res/, the database and the log live. Paths of the
// program are relative to it, so start-up makes it the current directory.
namespace tessaro::ProgramDir {

// The folder of the running executable, unless Set chose another.
std::filesystem::path Path();

// Chooses another program directory (the command line's --home, tests).
void Set(const std::filesystem::path& path);

// Makes the program directory the current directory. False when it does not exist.
bool Enter();

}  // namespace tessaro::ProgramDir
