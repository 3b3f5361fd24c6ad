#pragma once

#include <filesystem>
#include <string>

// Files the user names on the command line. Start-up makes the program directory the current
// directory, so a relative path the user typed must be taken from where the command was run.
namespace tessaro::cli {

// Remembers the current directory; main calls it before it enters the program directory.
void RememberInvocationDirectory();

// The path the user typed, made absolute against the directory the command was run in.
std::filesystem::path UserPath(const std::string& typed);

// Reads the file the user named, or standard input for "-", without a leading UTF-8 byte-order
// mark. False when it cannot be read.
bool ReadUserInput(const std::string& source, std::string* bytes);

}  // namespace tessaro::cli
