#include "query/DomainName.h"

#include <algorithm>

#include "base/Text.h"
#include "platform/CaseMap.h"

namespace tessaro::DomainName {
namespace {

bool IsNonAscii(char16_t ch) { return ch > 127; }

bool HasNonAscii(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), IsNonAscii);
}

bool IsKnownOrCustomSuffix(std::u16string_view suffix,
                           const std::vector<std::u16string>& custom_suffixes) {
  return std::find(kAnalyzerKnownSuffixes.begin(), kAnalyzerKnownSuffixes.end(), suffix) !=
             kAnalyzerKnownSuffixes.end() ||
         std::find(custom_suffixes.begin(), custom_suffixes.end(), suffix) != custom_suffixes.end();
}

// The part before the last dot must not mix scripts; a wholly non-ASCII one only goes with the
// suffixes whose registries take Chinese-character names.
bool PassesScriptRule(std::u16string_view name) {
  static constexpr std::array<std::u16string_view, 5> kChineseNameEndings = {
      u".cn", u".com", u".net", u".cc", u".中国"};
  const size_t last_dot = name.rfind(u'.');
  const std::u16string_view before = name.substr(0, last_dot);
  if (!HasNonAscii(before)) return !before.empty();
  if (!std::all_of(before.begin(), before.end(), IsNonAscii)) return false;
  const std::u16string_view ending = name.substr(last_dot);
  return std::find(kChineseNameEndings.begin(), kChineseNameEndings.end(), ending) !=
         kChineseNameEndings.end();
}

}  // namespace

std::u16string NormalizeQueryName(std::u16string_view text) {
  std::u16string name = CaseMap::ToLower(Trim(text));
  if (name.starts_with(u"www.")) name.erase(0, 4);
  return name;
}

bool SplitDomain(std::u16string_view name, DomainParts* parts) {
  const size_t dot = name.find(u'.');
  if (dot == std::u16string_view::npos || dot == 0 || name.size() - dot <= 2) return false;
  parts->prefix = name.substr(0, dot);
  parts->suffix = name.substr(dot);
  return true;
}

ServerKey MakeServerKey(std::u16string_view prefix, std::u16string_view suffix) {
  ServerKey result{u"", std::u16string(prefix), std::u16string(suffix)};
  if (HasNonAscii(prefix)) {
    result.key = u"--";
    result.ascii_prefix = PunycodeEncodeLabel(prefix);
  }
  if (HasNonAscii(suffix)) result.ascii_suffix = u"." + PunycodeEncodeLabel(suffix.substr(1));
  result.key += result.ascii_suffix.ends_with(u".cn") ? u".cn" : result.ascii_suffix;
  return result;
}

bool IsAnalyzableDomain(std::u16string_view name,
                        const std::vector<std::u16string>& custom_suffixes) {
  if (name.empty() || name.front() == u'-' || name.back() == u'-') return false;
  if (name.find(u"--") != std::u16string_view::npos) return false;
  const size_t dot = name.find(u'.');
  if (dot == std::u16string_view::npos || dot == 0 || dot == name.size() - 1) return false;
  // A label never ends in "-": *abc-.com* is refused like *abc-*.
  if (name[dot - 1] == u'-') return false;
  if (!IsKnownOrCustomSuffix(name.substr(dot), custom_suffixes)) return false;
  return PassesScriptRule(name);
}

}  // namespace tessaro::DomainName
