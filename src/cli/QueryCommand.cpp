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
  while (begin <= text.size()) {
    const size_t end = std::min(text.find(',', begin), text.size());
    const std::u16string suffix = Trim(Utf8ToUtf16(text.substr(begin, end - begin)));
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
    if (suffixes.empty() || name.find(u'.') != std::u16string::npos) {
      engine.Add(name);
      continue;
    }
    for (const std::u16string& suffix : suffixes) engine.Add(name + suffix);
  }
}

}  // namespace

int RunQuery(const std::vector<std::string>& args) {
  std::set<std::string> values = QueryValueOptions();
  values.insert("--suffix");
  CliArgs cli(args, values, QueryFlags());
  QueryOptions options;
  if (const std::string error = ReadQueryOptions(&cli, &options); !error.empty()) {
    return UsageError(error);
  }
  std::vector<std::u16string> suffixes;
  if (const auto text = cli.Value("--suffix"); text && !ReadSuffixes(*text, &suffixes)) {
    return UsageError("--suffix takes suffixes such as .com,.net,.cn, not \"" + *text + "\"");
  }
  if (cli.positionals().size() > 1) return UsageError("query reads one FILE (or - for stdin)");
  const std::string source = cli.positionals().empty() ? "-" : cli.positionals()[0];

  std::vector<std::u16string> names;
  int refused = 0;
  if (!ReadNames(source, &names, &refused)) return Failure("cannot read " + SourceName(source));
  QueryEngine& engine = QueryEngine::Instance();
  AddNames(names, suffixes, engine);
  return RunQueryList(engine, options, refused);
}

}  // namespace tessaro::cli
