/*
 * Rewrites an RDAP base URL so that it points at a server named in the TESSARO_RDAP_SERVERS
 * variable, keeping the path. Redirect splits the URL, asks the variable for an origin that
 * matches the key and host, and joins that origin with the original path. A URL that does not
 * split, or that has no match, is returned unchanged.
 */
#include "platform/RdapServerOverrides.h"

#include "platform/RedirectVariable.h"

namespace tessaro::RdapServerOverrides {
namespace {

// A URL cut into its origin ("https://host:port") and the rest ("/path"), with its host name.
struct UrlParts {
  std::string_view origin;
  std::string_view host;
  std::string_view rest;
};

bool SplitUrl(std::string_view url, UrlParts* parts) {
  const size_t scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return false;
  const std::string_view scheme = url.substr(0, scheme_end);
  if (scheme != "http" && scheme != "https") return false;
  const size_t authority = scheme_end + 3;
  const size_t path = url.find('/', authority);
  parts->origin = url.substr(0, path);
  parts->rest = path == std::string_view::npos ? std::string_view() : url.substr(path);
  const std::string_view host_port = parts->origin.substr(authority);
  parts->host = host_port.substr(0, host_port.rfind(':'));
  return !parts->host.empty();
}

// An origin, with no path beyond a final "/".
bool IsOrigin(std::string_view text) {
  UrlParts parts;
  return SplitUrl(text, &parts) && (parts.rest.empty() || parts.rest == "/");
}

RedirectVariable& Variable() {
  static RedirectVariable variable("TESSARO_RDAP_SERVERS", &IsOrigin);
  return variable;
}

}  // namespace

std::string Redirect(std::string_view key, std::string_view base) {
  UrlParts parts;
  if (!SplitUrl(base, &parts)) return std::string(base);
  const std::optional<std::string> origin = Variable().Find(key, parts.host);
  if (!origin) return std::string(base);
  UrlParts target;
  SplitUrl(*origin, &target);
  return std::string(target.origin) + std::string(parts.rest);
}

void Reload() { Variable().Reload(); }

std::vector<std::string> IgnoredEntries() { return Variable().IgnoredEntries(); }

}  // namespace tessaro::RdapServerOverrides
