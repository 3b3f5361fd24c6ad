#pragma once

#include <string>
#include <vector>

namespace tessaro::test {

struct CliResult {
  int exit_code;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs the built tessaro-cli with the given arguments, feeding it `input` on standard input.
CliResult RunCli(const std::vector<std::string>& args, const std::string& input = "");

}  // namespace tessaro::test
