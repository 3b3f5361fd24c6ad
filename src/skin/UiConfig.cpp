#include "skin/UiConfig.h"

#include "base/TextFile.h"

namespace tessaro {
namespace {

bool IsIgnored(const std::u16string& line) { return line.empty() || line.starts_with(u"//"); }

// "[name]" gives "name": the first and the last character go, whatever they are.
std::u16string SectionName(const std::u16string& line) {
  return line.size() < 2 ? std::u16string() : line.substr(1, line.size() - 2);
}

}  // namespace

UiConfig& UiConfig::Instance() {
  static UiConfig instance;
  return instance;
}

bool UiConfig::Load(const std::filesystem::path& path) {
  std::vector<std::u16string> lines;
  const bool read = ReadTextLines(path, &lines);
  Parse(lines);
  return read;
}

void UiConfig::Parse(const std::vector<std::u16string>& lines) {
  sections_.clear();
  std::u16string name;
  Pairs pending;
  // Pairs wait until a section with a name takes them: pairs before the first section and those
  // of a nameless section go to the next named one. A repeated name keeps its first contents.
  const auto store = [&] {
    if (name.empty() || pending.empty()) return;
    sections_.emplace(name, std::move(pending));
    pending.clear();
  };
  for (const std::u16string& line : lines) {
    if (IsIgnored(line)) continue;
    if (line.front() == u'[') {
      store();
      name = SectionName(line);
      continue;
    }
    const size_t equals = line.find(u'=');
    if (equals == std::u16string::npos || equals == 0) continue;
    pending.emplace_back(line.substr(0, equals), line.substr(equals + 1));
  }
  store();
}

const UiConfig::Pairs* UiConfig::Section(const std::u16string& section) const {
  const auto found = sections_.find(section);
  return found == sections_.end() ? nullptr : &found->second;
}

std::u16string UiConfig::Get(const std::u16string& section, const std::u16string& key) const {
  if (const Pairs* pairs = Section(section)) {
    for (const auto& [pair_key, value] : *pairs) {
      if (pair_key == key) return value;
    }
  }
  return {};
}

bool UiConfig::Has(const std::u16string& section, const std::u16string& key) const {
  if (const Pairs* pairs = Section(section)) {
    for (const auto& pair : *pairs) {
      if (pair.first == key) return true;
    }
  }
  return false;
}

}  // namespace tessaro
