#include "platform/WhoisServerOverrides.h"

#include <charconv>
#include <cstdlib>
#include <mutex>

#include "base/Log.h"
#include "base/Text.h"

namespace tessaro::WhoisServerOverrides {
namespace {

constexpr char kVariable[] = "TESSARO_WHOIS_SERVERS";

struct Store {
  std::mutex mutex;
  bool loaded = false;
  std::map<std::string, Target> targets;
};

Store& TheStore() {
  static Store store;
  return store;
}

std::map<std::string, Target> ReadVariable() {
  const char* text = std::getenv(kVariable);
  return text == nullptr ? std::map<std::string, Target>{} : Parse(text);
}

bool ParsePort(std::string_view text, std::uint16_t* port) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) {
    return false;
  }
  *port = static_cast<std::uint16_t>(value);
  return true;
}

bool ParseEntry(std::string_view entry, std::string* name, Target* target) {
  const size_t equals = entry.find('=');
  if (equals == std::string_view::npos) return false;
  *name = Trim(entry.substr(0, equals));
  const std::string address = Trim(entry.substr(equals + 1));
  const size_t colon = address.rfind(':');
  target->host = address.substr(0, colon);
  if (colon != std::string::npos &&
      !ParsePort(std::string_view(address).substr(colon + 1), &target->port)) {
    return false;
  }
  return !name->empty() && !target->host.empty();
}

}  // namespace

std::map<std::string, Target> Parse(std::string_view text) {
  std::map<std::string, Target> targets;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view entry = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    if (Trim(entry).empty()) continue;
    std::string name;
    Target target;
    if (ParseEntry(entry, &name, &target)) {
      targets[name] = target;
    } else {
      Log::Error(std::string(kVariable) + ": ignored entry \"" + std::string(entry) + "\"");
    }
  }
  return targets;
}

std::optional<Target> Find(std::string_view key, std::string_view host) {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  if (!store.loaded) {
    store.targets = ReadVariable();
    store.loaded = true;
  }
  for (const std::string_view name : {key, host}) {
    if (name.empty()) continue;
    const auto it = store.targets.find(std::string(name));
    if (it != store.targets.end()) return it->second;
  }
  return std::nullopt;
}

void Reload() {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  store.targets = ReadVariable();
  store.loaded = true;
}

}  // namespace tessaro::WhoisServerOverrides
