/*
 * Parses KEY=URL lines into a map of RDAP services by server key and answers lookups from it. Load
 * reads the resource file and hands its lines to LoadLines, which builds a fresh map and swaps it
 * in whole, so a reload replaces every entry; Find returns a copy of the matching service.
 */
#include "query/RdapBases.h"

#include <map>

#include "base/Text.h"
#include "base/TextFile.h"

namespace tessaro::RdapBases {
namespace {

constexpr std::u16string_view kRdapOnlyMark = u"rdap-only";

std::map<std::u16string, RdapService, std::less<>>& Services() {
  static std::map<std::u16string, RdapService, std::less<>> services;
  return services;
}

bool IsWebUrl(std::u16string_view url) {
  return url.starts_with(u"https://") || url.starts_with(u"http://");
}

}  // namespace

void Load() {
  std::vector<std::u16string> lines;
  ReadTextLines("res/rdap.str", &lines);
  LoadLines(lines);
}

void LoadLines(const std::vector<std::u16string>& lines) {
  std::map<std::u16string, RdapService, std::less<>> services;
  for (const std::u16string& line : lines) {
    if (line.starts_with(u"//")) continue;
    const size_t equals = line.find(u'=');
    if (equals == std::u16string::npos) continue;
    const std::u16string key = Trim(std::u16string_view(line).substr(0, equals));
    std::u16string url = Trim(std::u16string_view(line).substr(equals + 1));
    RdapService service;
    const size_t blank = url.find(u' ');
    if (blank != std::u16string::npos) {
      // Only a remainder of exactly "rdap-only" after trimming sets the flag; any other text after
      // the blank still cuts the URL, leaving the flag false.
      service.rdap_only = Trim(std::u16string_view(url).substr(blank)) == kRdapOnlyMark;
      url.resize(blank);
    }
    if (key.empty() || !IsWebUrl(url)) continue;
    if (!url.ends_with(u'/')) url += u'/';
    service.base = Utf16ToUtf8(url);
    // emplace keeps the first line of a repeated key.
    services.emplace(key, std::move(service));
  }
  Services() = std::move(services);
}

std::optional<RdapService> Find(std::u16string_view key) {
  const auto it = Services().find(key);
  if (it == Services().end()) return std::nullopt;
  return it->second;
}

}  // namespace tessaro::RdapBases
