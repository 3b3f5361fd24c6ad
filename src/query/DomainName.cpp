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

constexpr size_t kMaxNameLength = 253;  // the limits of names in the DNS
constexpr size_t kMaxLabelLength = 63;

// Full-width letters, digits and signs (U+FF01-U+FF5E) become their ASCII forms, the ideographic
// space a blank, and the ideographic full stops a Chinese input method types between labels ".".
char16_t NarrowForm(char16_t c) {
  if (c >= u'\uFF01' && c <= u'\uFF5E') return static_cast<char16_t>(c - 0xFEE0);
  if (c == u'\u3000') return u' ';
  if (c == u'\u3002' || c == u'\uFF61') return u'.';
  return c;
}

// The host of a pasted URL or of a name with a path: without "scheme://", the user part before
// "@", the path, query or fragment, and a ":port".
std::u16string_view HostPart(std::u16string_view text) {
  if (const size_t scheme_end = text.find(u"://"); scheme_end != std::u16string_view::npos) {
    text.remove_prefix(scheme_end + 3);
    const size_t authority_end = text.find_first_of(u"/?#");
    const size_t at = text.substr(0, authority_end).rfind(u'@');
    if (at != std::u16string_view::npos) text.remove_prefix(at + 1);
  }
  text = text.substr(0, text.find_first_of(u"/?#"));
  const size_t colon = text.rfind(u':');
  if (colon != std::u16string_view::npos &&
      text.find_first_not_of(u"0123456789", colon + 1) == std::u16string_view::npos) {
    text = text.substr(0, colon);
  }
  return text;
}

bool IsLdh(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'-';
}

bool IsHoldableLabel(std::u16string_view label) {
  return !label.empty() && label.size() <= kMaxLabelLength && label.front() != u'-' &&
         label.back() != u'-' && std::all_of(label.begin(), label.end(), IsLdh);
}

}  // namespace

std::u16string NormalizeQueryName(std::u16string_view text) {
  std::u16string narrow(text);
  std::transform(narrow.begin(), narrow.end(), narrow.begin(), NarrowForm);
  std::u16string name = Trim(HostPart(CaseMap::ToLower(Trim(narrow))));
  if (name.starts_with(u"www.")) name.erase(0, 4);
  if (name.ends_with(u'.')) name.pop_back();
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

bool IsHoldableAsciiName(std::u16string_view ascii_name) {
  if (ascii_name.size() > kMaxNameLength) return false;
  for (size_t start = 0;;) {
    const size_t dot = ascii_name.find(u'.', start);
    if (!IsHoldableLabel(ascii_name.substr(start, dot - start))) return false;
    if (dot == std::u16string_view::npos) return true;
    start = dot + 1;
  }
}

bool IsDomainName(std::u16string_view name) {
  DomainParts parts;
  if (!SplitDomain(name, &parts)) return false;
  const ServerKey key = MakeServerKey(parts.prefix, parts.suffix);
  return !key.ascii_prefix.empty() && IsHoldableAsciiName(key.AsciiName());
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
