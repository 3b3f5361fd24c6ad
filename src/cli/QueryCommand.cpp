/*
 * The query command reads the run options plus --suffix and takes one list file or standard input.
 * It keeps the lines that LooksLikeName accepts and adds them to the query engine, joined with
 * each suffix when a line is a bare label. It then hands the engine to RunQueryList and returns
 * its status. Refused lines are counted and passed on, so they can raise that status.
 */
#include <string>
#include <vector>

#include "base/Text.h"
#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "cli/NameList.h"
#include "cli/QueryRun.h"
#include "query/QueryEngine.h"

namespace tessaro::cli {
namespace {

// The suffixes of --suffix: comma-separated, each beginning with "." and more than the dot.
bool ReadSuffixes(const std::string& text, std::vector<std::u16string>* suffixes) {
  size_t begin = 0;
  // Each comma-separated piece must be a suffix, so one empty piece fails the whole text: ".com,"
  // and an empty value are both refused.
  while (begin <= text.size()) {
    const size_t end = std::min(text.find(',', begin), text.size());
    const std::u16string suffix = Trim(Utf8ToUtf16(text.substr(begin, end - begin)));
    // A suffix is at least a dot and one more character after trimming, so " .com " is read as
    // .com and "." alone is refused.
    if (suffix.size() < 2 || suffix.front() != u'.') return false;
    suffixes->push_back(suffix);
    begin = end + 1;
  }
  return true;
}

// The generator's rule for bare labels: every label with every suffix, in order. A name that
// has a dot already is taken as it is.
void AddNames(const std::vector<std::u16string>& names, const std::vector<std::u16string>& suffixes,
              QueryEngine& engine) {
  for (const std::u16string& name : names) {
    // Without --suffix every name is added as read. With it, "shop" and .com,.net give shop.com
    // and then shop.net, while "shop.cn" stays shop.cn.
    if (suffixes.empty() || name.find(u'.') != std::u16string::npos) {
      engine.Add(name);
      continue;
    }
    for (const std::u16string& suffix : suffixes) engine.Add(name + suffix);
  }
}

}  // namespace

std::string QueryHelp() {
  return "usage: tessaro-cli query [OPTIONS] [FILE|-]\n"
         "\n"
         "Queries the names of a list (one per line; standard input without FILE or with -)\n"
         "with the query page's workers, attempts and pauses, and writes one result per name\n"
         "in list order, each as soon as it and every name before it are answered.\n"
         "\n"
         "The list may be UTF-8 or GB18030 (as this program's TXT exports are; a byte-order\n"
         "mark is obeyed), with LF, CR LF or CR line ends. Each line is normalised as the\n"
         "query page does: trimmed, lower case, without a leading \"www.\" or a trailing dot;\n"
         "a URL is reduced to its host and full-width letters, digits and \"。\" to ASCII. A\n"
         "line that cannot be a domain name is reported on standard error with its line\n"
         "number and not queried; a name listed twice is queried once. A name no registry can\n"
         "hold (a label beginning or ending with \"-\", \"_\", an empty label) is answered as\n"
         "bad_name without any request; a name whose suffix has no WHOIS server (see\n"
         "tessaro-cli suffixes) as unsupported.\n"
         "\n"
         "  --threads N    workers, 1-15 (default 10)\n"
         "  --attempts N   attempts per name while the network fails, 1-30 (default 10)\n"
         "  --delay S      whole seconds added to the fixed 0.5 s pause after every attempt,\n"
         "                 0-10 (default 0); slows the run below a registry's rate limit\n"
         "  --detail       also ask the registrar's WHOIS server for the registrant details\n"
         "                 of .com, .net, .cc and .tv names\n"
         "  --suffix LIST  join every bare label (a line without a dot) with every suffix of\n"
         "                 LIST, e.g. .com,.net,.cn; lines with a dot are queried as they are\n"
         "  --format F     jsonl (default), tsv or csv; tsv and csv begin with the keys\n"
         "  --output FILE  write the results to FILE instead of standard output\n"
         "\n"
         "N names on T workers take at least N x (0.5 s + delay) / T. At a terminal a progress\n"
         "line is shown; at the end a summary on standard error names the names without an\n"
         "answer. Exit 0 when every name was answered, 3 when some were not (network error\n"
         "after all attempts, rate limit) or lines were refused, 128 + N when signal N\n"
         "(Ctrl+C, SIGTERM, SIGHUP) stopped the run: the answers that came are written.\n"
         "See tessaro-cli --help for the result keys and states.\n";
}

int RunQuery(const std::vector<std::string>& args) {
  // --suffix belongs only to this command, not to the query runs of other commands, so it is added
  // to a copy of the shared option set.
  std::set<std::string> values = QueryValueOptions();
  values.insert("--suffix");
  CliArgs cli(args, values, QueryFlags());
  QueryOptions options;
  if (const std::string error = ReadQueryOptions(&cli, &options); !error.empty()) {
    return UsageError(error);
  }
  std::vector<std::u16string> suffixes;
  // This is checked only when --suffix is given, and the error quotes the text as typed.
  if (const auto text = cli.Value("--suffix"); text && !ReadSuffixes(*text, &suffixes)) {
    return UsageError("--suffix takes suffixes such as .com,.net,.cn, not \"" + *text + "\"");
  }
  // More than one positional word is refused rather than reading only the first.
  if (cli.positionals().size() > 1) return UsageError("query reads one FILE (or - for stdin)");
  // No FILE means standard input, the same as "-".
  const std::string source = cli.positionals().empty() ? "-" : cli.positionals()[0];

  std::vector<std::u16string> names;
  int refused = 0;
  // ReadNames reports and counts the names it refuses; only a source that cannot be read stops the
  // command.
  if (!ReadNames(source, LooksLikeName, &names, &refused))
    return Failure("cannot read " + SourceName(source));
  QueryEngine& engine = QueryEngine::Instance();
  // RunQueryList runs over the engine's whole list, so the names must be added before it is
  // called.
  AddNames(names, suffixes, engine);
  return RunQueryList(engine, options, refused);
}

}  // namespace tessaro::cli
