#pragma once

#include <filesystem>

namespace tessaro {

// The user's configuration folder: $XDG_CONFIG_HOME, or ~/.config when the variable is unset or
// not an absolute path. It may not exist yet.
std::filesystem::path UserConfigDir();

}  // namespace tessaro
