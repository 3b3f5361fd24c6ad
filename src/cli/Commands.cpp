#include "cli/Commands.h"

#include <iostream>

namespace tessaro::cli {

const std::vector<Command>& AllCommands() {
  static const std::vector<Command> commands = {};
  return commands;
}

int UsageError(const std::string& message) {
  std::cerr << "tessaro-cli: " << message << "\n";
  return kExitUsage;
}

}  // namespace tessaro::cli
