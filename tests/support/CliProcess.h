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
// The same for another program of the build's program directory (tessaro-registrar).
CliResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& input = "");
// The same for any program, by its absolute path (an installed copy, setpriv).
CliResult RunCommand(const std::string& exe, const std::vector<std::string>& args,
                     const std::string& input = "");

// A tessaro-cli running beside the test, for the tests that watch it work or stop it: standard
// input is empty, standard output and standard error go to the given files.
class CliChild {
 public:
  CliChild(const std::vector<std::string>& args, const std::string& out_path,
           const std::string& err_path);
  // Kills the process if the test did not wait for it.
  ~CliChild();
  CliChild(const CliChild&) = delete;
  CliChild& operator=(const CliChild&) = delete;

  void Signal(int signal) const;
  // Waits for the end: the exit status, or 128 + the signal that ended it.
  int Wait();

 private:
  int pid_ = -1;
};

}  // namespace tessaro::test
