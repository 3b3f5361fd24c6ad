/*
 * Prints the WHOIS server table as lines of key, suffix and server separated by tabs. The suffix
 * column comes from a map built by passing each known suffix, plus two more, to MakeServerKey with
 * an ASCII first label and with a Chinese one. Both kinds of key a suffix can produce therefore
 * lead back to the suffix as typed.
 */
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "base/Text.h"
#include "cli/Commands.h"
#include "query/DomainName.h"
#include "query/WhoisServerTable.h"

namespace tessaro::cli {
namespace {

// The suffixes users type, by the server key they get: the Chinese ones show what their xn--
// forms stand for.
std::map<std::u16string, std::u16string> SuffixesByKey() {
  std::vector<std::u16string_view> catalogue(DomainName::kAnalyzerKnownSuffixes.begin(),
                                             DomainName::kAnalyzerKnownSuffixes.end());
  catalogue.insert(catalogue.end(), {u".中國", u".網絡"});
  std::map<std::u16string, std::u16string> suffixes;
  for (std::u16string_view suffix : catalogue) {
    for (std::u16string_view prefix : {u"a", u"中"}) {
      // emplace keeps the first suffix mapped to a key, so when several suffixes share a key the
      // one earlier in the catalogue is shown.
      suffixes.emplace(DomainName::MakeServerKey(prefix, suffix).key, suffix);
    }
  }
  return suffixes;
}

}  // namespace

std::string SuffixesHelp() {
  return "usage: tessaro-cli suffixes\n"
         "\n"
         "Prints the WHOIS server table, one line per server key, tab-separated:\n"
         "  KEY  SUFFIX  SERVER\n"
         "KEY is what a name is looked up under: its suffix in ASCII (.xn--fiqs8s stands for\n"
         ".中国); every suffix ending in .cn shares .cn; a key beginning with \"--\" serves the\n"
         "names whose part before the first dot has Chinese characters. SUFFIX is the suffix as\n"
         "typed, SERVER the WHOIS server asked (TESSARO_WHOIS_SERVERS may send its traffic\n"
         "elsewhere). A name whose key is not listed is answered as unsupported.\n";
}

int RunSuffixes(const std::vector<std::string>& args) {
  if (!args.empty()) return UsageError("suffixes: unexpected \"" + args.front() + "\"");
  const std::map<std::u16string, std::u16string> suffixes = SuffixesByKey();
  std::string out;
  for (const WhoisServerTable::Row& row : WhoisServerTable::kRows) {
    // A key missing from the map is shown with the part of the key from its first dot on as its
    // suffix.
    const auto suffix = suffixes.find(std::u16string(row.key));
    out += Utf16ToUtf8(row.key) + "\t" +
           Utf16ToUtf8(suffix != suffixes.end() ? suffix->second
                                                : row.key.substr(row.key.find(u'.'))) +
           "\t" + std::string(row.server) + "\n";
  }
  // The whole table is built in one string and written at once.
  std::cout << out;
  return kExitOk;
}

}  // namespace tessaro::cli
