#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tessaro {

// The look of every window, read from "res/uiconfigure.str": sections of KEY=VALUE lines.
// Section names, keys and values are compared exactly; nothing is trimmed. The process-wide
// instance is loaded once on the UI thread before any window exists and only read afterwards.
class UiConfig {
 public:
  using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

  UiConfig() = default;

  static UiConfig& Instance();

  // Reads the file (GB18030). False when it cannot be opened; the configuration is then empty.
  bool Load(const std::filesystem::path& path = "res/uiconfigure.str");
  // Replaces the configuration with the sections of these lines.
  void Parse(const std::vector<std::u16string>& lines);

  // The first value of the key in the section, or the empty text when either is missing.
  std::u16string Get(const std::u16string& section, const std::u16string& key) const;
  bool Has(const std::u16string& section, const std::u16string& key) const;
  // The pairs of a section in file order, or nullptr.
  const Pairs* Section(const std::u16string& section) const;

 private:
  std::map<std::u16string, Pairs> sections_;
};

}  // namespace tessaro
