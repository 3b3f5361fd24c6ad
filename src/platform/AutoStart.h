#pragma once

#include <filesystem>
#include <string>

// Starting the desktop program when the user logs in: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/tessaro.desktop (~/.config when the variable is unset or not
// absolute), which desktop sessions read at log-in. The entry runs the program file "tessaro" of
// the program directory with the word "start", which changes nothing about how it starts.
namespace tessaro::AutoStart {

std::filesystem::path EntryFile();

// The desktop entry that runs `program` with the word "start" and shows `icon`. False when the
// paths cannot be written in an entry (not UTF-8, or holding a control character).
bool EntryText(const std::filesystem::path& program, const std::filesystem::path& icon,
               std::string* text);

// Writes the entry (enable) or removes it (disable; a missing entry is no failure). False, with
// the log line "SetAutoRun() - CALL() return: ERRNO", when that fails; the entry then stays as it
// was.
bool SetAutoRun(bool enable);

}  // namespace tessaro::AutoStart
