/*
 * Picks the configuration folder: an absolute XDG_CONFIG_HOME wins; otherwise HOME, or the root
 * when unset, plus ".config".
 */
#include "platform/UserConfigDir.h"

#include <cstdlib>

namespace tessaro {

std::filesystem::path UserConfigDir() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && std::filesystem::path(config).is_absolute()) return config;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : "/") / ".config";
}

}  // namespace tessaro
