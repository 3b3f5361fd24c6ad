/*
 * Turns an environment variable of comma-separated NAME=TARGET entries into a name-to-target map
 * and answers lookups from it. Split parses for both Parse, which logs what it skips, and
 * IgnoredEntries, which returns it, while is_target_ judges each target. Find loads the map under
 * the mutex on its first call and Reload replaces it, so the variable is read once between
 * reloads.
 */
#include "platform/RedirectVariable.h"

#include <cstdlib>

#include "base/Log.h"
#include "base/Text.h"

namespace tessaro {

RedirectVariable::RedirectVariable(const char* variable, bool (*is_target)(std::string_view target))
    : variable_(variable), is_target_(is_target) {}

std::map<std::string, std::string> RedirectVariable::Parse(std::string_view text) const {
  std::vector<std::string> ignored;
  std::map<std::string, std::string> targets = Split(text, &ignored);
  for (const std::string& entry : ignored) {
    Log::Error(std::string(variable_) + ": ignored entry \"" + entry + "\"");
  }
  return targets;
}

std::vector<std::string> RedirectVariable::IgnoredEntries() const {
  std::vector<std::string> ignored;
  // Reads the environment afresh rather than the cached map, so it reports the variable as set
  // now.
  if (const char* text = std::getenv(variable_)) Split(text, &ignored);
  return ignored;
}

std::map<std::string, std::string> RedirectVariable::Split(
    std::string_view text, std::vector<std::string>* ignored) const {
  std::map<std::string, std::string> targets;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view entry = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    // Blank entries, as between two commas, are dropped without being reported as ignored.
    if (Trim(entry).empty()) continue;
    const size_t equals = entry.find('=');
    const std::string name = Trim(entry.substr(0, equals));
    const std::string target =
        equals == std::string_view::npos ? std::string() : Trim(entry.substr(equals + 1));
    if (equals != std::string_view::npos && !name.empty() && is_target_(target)) {
      // A repeated name keeps its last entry: "a=x,a=y" maps a to y.
      targets[name] = target;
    } else {
      ignored->emplace_back(entry);
    }
  }
  return targets;
}

std::optional<std::string> RedirectVariable::Find(std::string_view key, std::string_view host) {
  std::lock_guard lock(mutex_);
  if (!loaded_) {
    targets_ = Read();
    loaded_ = true;
  }
  // The key is tried before the host, so a key redirect wins when both are listed; an empty key or
  // host is never looked up.
  for (const std::string_view name : {key, host}) {
    if (name.empty()) continue;
    const auto it = targets_.find(std::string(name));
    if (it != targets_.end()) return it->second;
  }
  return std::nullopt;
}

void RedirectVariable::Reload() {
  std::lock_guard lock(mutex_);
  targets_ = Read();
  loaded_ = true;
}

std::map<std::string, std::string> RedirectVariable::Read() const {
  const char* text = std::getenv(variable_);
  return text == nullptr ? std::map<std::string, std::string>{} : Parse(text);
}

}  // namespace tessaro
