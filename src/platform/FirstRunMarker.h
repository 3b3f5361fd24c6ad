#pragma once

#include <filesystem>
#include <string>

// The first-run marker: one entry per program version in the user's settings file
// $XDG_CONFIG_HOME/Tessaro/tessaro.ini (~/.config when the variable is unset or not absolute),
// section [FirstRun]. Only an entry's presence counts, so the first start of every new version
// is a first run. Entries of other versions and other sections of the file are kept.
namespace tessaro::FirstRunMarker {

// The settings file the entries live in.
std::filesystem::path File();

// Whether the version has its entry. A missing or unreadable file has none.
bool Exists(const std::u16string& version);

// Adds the version's entry, creating the folder and the file as needed; the file is replaced in
// one step, so a crash never leaves half of it. False with the failing call's errno in *error.
bool Create(const std::u16string& version, int* error);

}  // namespace tessaro::FirstRunMarker
