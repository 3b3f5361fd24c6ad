#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessaro::cli {

// The arguments of one command: options ("--name VALUE", "--name=VALUE"), flags ("--name") and
// positional words. Anything unknown is an error, so a typo never silently changes a run.
class CliArgs {
 public:
  CliArgs(const std::vector<std::string>& args, const std::set<std::string>& value_options,
          const std::set<std::string>& flags);

  // Empty when the arguments were understood; otherwise what is wrong, for the user.
  const std::string& error() const { return error_; }

  bool Has(const std::string& name) const;
  std::optional<std::string> Value(const std::string& name) const;
  // The option as an integer from low to high, or fallback when absent. Sets error() when the
  // value is not such an integer.
  int IntValue(const std::string& name, int low, int high, int fallback);
  const std::vector<std::string>& positionals() const { return positionals_; }

 private:
  std::vector<std::pair<std::string, std::string>> values_;
  std::set<std::string> flags_;
  std::vector<std::string> positionals_;
  std::string error_;
};

}  // namespace tessaro::cli
