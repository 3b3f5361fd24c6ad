/*
 * Runs the whois command: the options are parsed, then each name given is normalised, queried once
 * with its own client and printed as one JSON line at once. The exit status records whether any
 * name went unanswered.
 */
#include <iostream>
#include <string>
#include <vector>

#include "base/Text.h"
#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "cli/WhoisRecord.h"
#include "query/DomainName.h"
#include "query/WhoisClient.h"

namespace tessaro::cli {

std::string WhoisHelp() {
  return "usage: tessaro-cli whois [--detail] [--rdap] NAME...\n"
         "\n"
         "Queries each name once (no retries, no pause) and prints one JSON line per name with\n"
         "the keys of every WHOIS result (see tessaro-cli --help). Names are normalised as the\n"
         "query list does.\n"
         "\n"
         "  --detail   also ask the registrar's WHOIS server for the registrant details of\n"
         "             .com, .net, .cc and .tv names\n"
         "  --rdap     ask the registry's RDAP service instead of its port-43 server (without\n"
         "             it, RDAP answers only where port 43 cannot be reached or is gone)\n"
         "\n"
         "Exit 0 when every name was answered, 3 when one got no answer (network error, rate\n"
         "limit). For lists use tessaro-cli query.\n";
}

// tessaro-cli whois [--detail] [--rdap] NAME...: queries each name once, as the query list would
// hold it, and prints one JSON line per name. Exit 3 when a name got no answer (network, rate
// limit).
int RunWhois(const std::vector<std::string>& args) {
  CliArgs parsed(args, {}, {"--detail", "--rdap"});
  if (!parsed.error().empty()) return UsageError("whois: " + parsed.error());
  if (parsed.positionals().empty()) return UsageError("whois: give at least one domain name");
  bool all_answered = true;
  for (const std::string& name : parsed.positionals()) {
    // A fresh client per name, so StateText reflects only that name's query.
    WhoisClient client;
    client.SetDetail(parsed.Has("--detail"));
    client.SetRdapOnly(parsed.Has("--rdap"));
    WhoisResult result;
    const int state = client.Query(DomainName::NormalizeQueryName(Utf8ToUtf16(name)), &result);
    // The client's state text goes into registrant_status, so it is printed among the record's
    // keys.
    result.registrant_status = client.StateText();
    // Flushed after each line, so results appear as each query finishes, even when output is
    // piped.
    std::cout << RecordLine(WhoisRecord(result), RecordFormat::kJsonl) << std::flush;
    // One unanswered name changes the exit status but does not stop the remaining queries.
    if (IsUnanswered(state)) all_answered = false;
  }
  return all_answered ? kExitOk : kExitSomeFailed;
}

}  // namespace tessaro::cli
