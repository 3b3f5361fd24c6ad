#include <iostream>
#include <string>
#include <vector>

#include "base/ProgramDir.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "cli/Commands.h"
#include "cli/UserFiles.h"
#include "startup/ResourceLoaders.h"

namespace {

using tessaro::cli::AllCommands;
using tessaro::cli::kExitFailure;
using tessaro::cli::kExitOk;
using tessaro::cli::UsageError;

void PrintHelp() {
  std::cout << "usage: tessaro-cli [--home DIR] COMMAND [ARGS...]\n"
               "       tessaro-cli [--home DIR] --version\n\n"
               "--home DIR  use DIR as the program directory (res/, database, log)\n\n"
               "commands:\n";
  for (const auto& command : AllCommands()) {
    const bool has_arguments = command.usage[0] != '\n';
    std::cout << "  " << command.name << (has_arguments ? " " : "") << command.usage << "\n";
  }
}

int PrintVersion() {
  const std::u16string& version = tessaro::StrRes::Instance().Version();
  std::cout << "Tessaro " << tessaro::Utf16ToUtf8(version) << "\n"
            << "program directory: " << tessaro::ProgramDir::Path().string() << "\n";
  return version.empty() ? kExitFailure : kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "--home") {
    tessaro::ProgramDir::Set(args[1]);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    PrintHelp();
    return args.empty() ? tessaro::cli::kExitUsage : kExitOk;
  }
  tessaro::cli::RememberInvocationDirectory();
  if (!tessaro::ProgramDir::Enter()) {
    std::cerr << "tessaro-cli: cannot enter the program directory "
              << tessaro::ProgramDir::Path().string() << "\n";
    return kExitFailure;
  }
  tessaro::RegisterResourceLoaders();
  if (args[0] == "--version") return PrintVersion();
  for (const auto& command : AllCommands()) {
    if (args[0] == command.name) return command.run({args.begin() + 1, args.end()});
  }
  return UsageError("unknown command \"" + args[0] + "\" (see tessaro-cli --help)");
}
