#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro {

// The redirections one environment variable lists for tests and local relays: comma-separated
// NAME=TARGET entries, where NAME is a server key (".com", "--.cn", ...) or a host name. The
// variable is read on first use and again by Reload; any thread may ask.
class RedirectVariable {
 public:
  // is_target tells a well-formed TARGET; entries without a name or with a bad target are logged
  // and skipped.
  RedirectVariable(const char* variable, bool (*is_target)(std::string_view target));
  RedirectVariable(const RedirectVariable&) = delete;
  RedirectVariable& operator=(const RedirectVariable&) = delete;

  // NAME to TARGET for a text in the variable's form, both trimmed.
  std::map<std::string, std::string> Parse(std::string_view text) const;
  // The entries of the variable as set now that Parse skips, as written, so that a front end
  // can name them to the user.
  std::vector<std::string> IgnoredEntries() const;
  // The target for the server key or, failing that, for the host name; none when neither is
  // redirected.
  std::optional<std::string> Find(std::string_view key, std::string_view host);
  // Reads the variable again (for tests that start their servers after the first query).
  void Reload();

 private:
  std::map<std::string, std::string> Read() const;
  // Splits the text into NAME to TARGET; the entries that are none go to *ignored.
  std::map<std::string, std::string> Split(std::string_view text,
                                           std::vector<std::string>* ignored) const;

  const char* const variable_;
  bool (*const is_target_)(std::string_view target);
  std::mutex mutex_;
  bool loaded_ = false;
  std::map<std::string, std::string> targets_;
};

}  // namespace tessaro
