/*
 * Parses a command's words in one pass into value options, flags and positionals, stopping at the
 * first error. Value, Has and IntValue then read what was stored.
 */
#include "cli/CliArgs.h"

#include <charconv>

namespace tessaro::cli {

CliArgs::CliArgs(const std::vector<std::string>& args, const std::set<std::string>& value_options,
                 const std::set<std::string>& flags) {
  bool only_positionals = false;
  for (size_t i = 0; i < args.size() && error_.empty(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and any word not starting with "--" are positional, as is every word after a bare
    // "--".
    if (only_positionals || arg.size() < 2 || !arg.starts_with("--")) {
      positionals_.push_back(arg);
      continue;
    }
    if (arg == "--") {
      only_positionals = true;
      continue;
    }
    // Only the part before "=" names the option, so "--flag=1" on a flag is reported as unknown.
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (value_options.contains(name)) {
      if (equals != std::string::npos) {
        values_.emplace_back(name, arg.substr(equals + 1));
      } else if (i + 1 < args.size()) {
        // The next word is taken as the value even when it begins with "--".
        values_.emplace_back(name, args[++i]);
      } else {
        error_ = "option " + name + " needs a value";
      }
    } else if (flags.contains(name) && equals == std::string::npos) {
      flags_.insert(name);
    } else {
      error_ = "unknown option " + arg;
    }
  }
}

bool CliArgs::Has(const std::string& name) const {
  // An option given with a value also counts as present.
  return flags_.contains(name) || Value(name).has_value();
}

std::optional<std::string> CliArgs::Value(const std::string& name) const {
  // The last occurrence wins, as users expect when they repeat an option.
  for (auto it = values_.rbegin(); it != values_.rend(); ++it) {
    if (it->first == name) return it->second;
  }
  return std::nullopt;
}

int CliArgs::IntValue(const std::string& name, int low, int high, int fallback) {
  const std::optional<std::string> text = Value(name);
  if (!text) return fallback;
  int value = 0;
  const char* end = text->data() + text->size();
  const auto [ptr, ec] = std::from_chars(text->data(), end, value);
  // from_chars must consume the whole text, so "12a", " 12" and "+5" all fail, as does any value
  // outside low..high.
  if (ec != std::errc() || ptr != end || value < low || value > high) {
    // Only the first bad value is reported. The fallback is still returned, so the caller can go
    // on and check error() later.
    if (error_.empty()) {
      error_ = name + " must be a whole number from " + std::to_string(low) + " to " +
               std::to_string(high) + ", not \"" + *text + "\"";
    }
    return fallback;
  }
  return value;
}

}  // namespace tessaro::cli
