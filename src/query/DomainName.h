#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "query/Punycode.h"

// Domain names as the query list keeps them, their split into prefix and suffix, the server key
// under which the WHOIS server table and the parsing rules are looked up, and the suffixes the
// system knows. Pure string logic: no state, safe from any thread.
namespace tessaro::DomainName {

// The query name of one raw line as users paste it: trimmed; full-width letters, digits and
// signs as their ASCII forms and the ideographic full stops as "."; lower case; a URL reduced to
// its host (*https://www.example.com:8080/path* gives *example.com*); without one leading "www."
// and without the root's trailing dot. Empty when nothing is left. Characters are not checked
// here; a bad name is refused when it is queried.
std::u16string NormalizeQueryName(std::u16string_view text);

// A query name cut at its first ".": the suffix keeps its dot (*abc.com.cn* gives *abc* and
// *.com.cn*).
struct DomainParts {
  std::u16string prefix;
  std::u16string suffix;
};

// False when the name is malformed: no dot, an empty prefix, or a suffix of the dot and at most
// one more character (*a.b*, *.com*, *abc.*, *abc*).
bool SplitDomain(std::u16string_view name, DomainParts* parts);

// The server key of a split name with the ASCII forms of both parts. The key starts with "--"
// when the prefix holds a non-ASCII character and goes on with ".cn" for every suffix ending in
// ".cn", otherwise with the whole ASCII suffix: *中文.com* gives "--.com" and
// *xn--fiq228c.com*.
struct ServerKey {
  std::u16string key;
  std::u16string ascii_prefix;
  std::u16string ascii_suffix;

  // The name sent to a WHOIS server.
  std::u16string AsciiName() const { return ascii_prefix + ascii_suffix; }
};
ServerKey MakeServerKey(std::u16string_view prefix, std::u16string_view suffix);

// Whether a registry can hold the ASCII name at all: labels of letters, digits and hyphens, none
// empty, none beginning or ending with a hyphen, none over 63 characters, at most 253 in all. A
// name that fails is never sent to a server (no request line could carry it, or no registry
// would answer anything but "not found").
bool IsHoldableAsciiName(std::u16string_view ascii_name);

// Whether a query name is a domain name a registry could hold: well-formed for SplitDomain and
// holdable in its ASCII form.
bool IsDomainName(std::u16string_view name);

// The domain analyzer's acceptance rule: a plausible name whose suffix is known or one of the
// custom suffixes (exact comparison), with a part before the last dot that is wholly ASCII or,
// for .cn, .com, .net, .cc and .中国, wholly non-ASCII.
bool IsAnalyzableDomain(std::u16string_view name,
                        const std::vector<std::u16string>& custom_suffixes);

// The analyzer's known suffixes, in the order it tests them.
inline constexpr std::array<std::u16string_view, 20> kAnalyzerKnownSuffixes = {
    u".com",    u".net",    u".org",    u".biz",  u".info", u".name", u".cn",
    u".com.cn", u".net.cn", u".org.cn", u".中国", u".me",   u".wang", u".top",
    u".tv",     u".asia",   u".公司",   u".网络", u".pw",   u".cc"};

// The generator's two check-box groups.
inline constexpr std::array<std::u16string_view, 9> kGeneratorForeignSuffixes = {
    u".com", u".net", u".org", u".biz", u".info", u".name", u".wang", u".top", u".cc"};
inline constexpr std::array<std::u16string_view, 5> kGeneratorDomesticSuffixes = {
    u".cn", u".com.cn", u".net.cn", u".org.cn", u".中国"};

}  // namespace tessaro::DomainName
