/*
 * Adapts RedirectVariable to WHOIS targets: one function-local static instance checks each TARGET
 * with ParseTarget, and Parse and Find rebuild host and port from the stored strings.
 */
#include "platform/WhoisServerOverrides.h"

#include <charconv>

#include "platform/RedirectVariable.h"

namespace tessaro::WhoisServerOverrides {
namespace {

bool ParsePort(std::string_view text, std::uint16_t* port) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number from 1 to 65535: "", "0", "70000" and "43x" fail.
  if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) {
    return false;
  }
  *port = static_cast<std::uint16_t>(value);
  return true;
}

// HOST[:PORT], port 43 when absent.
bool ParseTarget(std::string_view text, Target* target) {
  // The last colon splits: "relay:4343" gives relay and 4343, "relay" keeps port 43, "relay:"
  // fails.
  const size_t colon = text.rfind(':');
  target->host = std::string(text.substr(0, colon));
  if (colon != std::string_view::npos && !ParsePort(text.substr(colon + 1), &target->port)) {
    return false;
  }
  return !target->host.empty();
}

bool IsTarget(std::string_view text) {
  Target target;
  return ParseTarget(text, &target);
}

RedirectVariable& Variable() {
  // Constructed on the first call, thread-safely, and shared by every function here.
  static RedirectVariable variable("TESSARO_WHOIS_SERVERS", &IsTarget);
  return variable;
}

}  // namespace

std::map<std::string, Target> Parse(std::string_view text) {
  std::map<std::string, Target> targets;
  for (const auto& [name, address] : Variable().Parse(text)) {
    // Every address here already passed IsTarget, so ParseTarget's result is not checked;
    // targets[name] starts with port 43.
    ParseTarget(address, &targets[name]);
  }
  return targets;
}

std::optional<Target> Find(std::string_view key, std::string_view host) {
  const std::optional<std::string> address = Variable().Find(key, host);
  if (!address) return std::nullopt;
  Target target;
  ParseTarget(*address, &target);
  return target;
}

void Reload() { Variable().Reload(); }

std::vector<std::string> IgnoredEntries() { return Variable().IgnoredEntries(); }

}  // namespace tessaro::WhoisServerOverrides
