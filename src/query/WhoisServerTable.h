#pragma once

#include <array>
#include <string_view>

// The WHOIS servers of the registries the system queries, searched by server key in table
// order, and the few facts the client derives from a row.
namespace tessaro::WhoisServerTable {

struct Row {
  std::u16string_view key;  // server key, exact match
  std::string_view server;  // host name, or a dotted IPv4 address when dotted_address is set
  bool dotted_address;
};

// The .com/.net, .cc, .tv, ... registry servers as they serve port 43 today.
inline constexpr std::string_view kVerisignServer = "whois.verisign-grs.com";
inline constexpr std::string_view kCcServer = "ccwhois.verisign-grs.com";
inline constexpr std::string_view kNameServer = "whois.nic.name";
inline constexpr std::string_view kCnnicServer = "whois.cnnic.cn";
inline constexpr std::string_view kNgtldServer = "whois.ngtld.cn";

// The registrar server whose .cc replies carry the registrant block that the "strCcIn22" label
// introduces.
inline constexpr std::string_view kCcDetailRegistrarServer = "whois.tessaro.cn";

inline constexpr std::array<Row, 27> kRows = {{
    {u".cc", kCcServer, false},
    {u".cn", kCnnicServer, false},
    {u".com", kVerisignServer, false},
    {u".net", kVerisignServer, false},
    {u".org", "whois.pir.org", false},
    {u".asia", "whois.nic.asia", false},
    {u".info", "whois.nic.info", false},
    {u".biz", "whois.nic.biz", false},
    {u".name", kNameServer, false},
    {u".tv", "whois.nic.tv", false},
    {u".pw", "whois.nic.pw", false},
    {u"--.cn", kCnnicServer, false},
    {u"--.com", kVerisignServer, false},
    {u"--.net", kVerisignServer, false},
    {u"--.xn--io0a7i", kNgtldServer, false},
    {u"--.xn--fiqs8s", kCnnicServer, false},
    {u"--.xn--55qx5d", kNgtldServer, false},
    {u"--.xn--fiqz9s", kCnnicServer, false},
    {u"--.xn--od0alg", kNgtldServer, false},
    {u".xn--io0a7i", kNgtldServer, false},
    {u".xn--fiqs8s", kCnnicServer, false},
    {u".xn--55qx5d", kNgtldServer, false},
    {u".xn--fiqz9s", kCnnicServer, false},
    {u".xn--od0alg", kNgtldServer, false},
    {u".wang", "whois.nic.wang", false},
    {u".top", "whois.nic.top", false},
    {u".me", "whois.nic.me", false},
}};

// The first row with exactly that key, or null when the suffix is not supported.
const Row* Find(std::u16string_view key);

// The .com/.net, .name and .cc servers want "=" in front of the name.
bool TakesEqualsPrefix(std::string_view server);

// The thin registries, whose registrant details live at the registrar: exactly ".com", ".net",
// ".cc" and ".tv" (Chinese-character names under "--.com" and "--.net" are not followed).
bool IsThinKey(std::u16string_view key);

}  // namespace tessaro::WhoisServerTable
