/*
 * Builds the front and back boxes from word files or from letter and digit combinations, then
 * checks how many prefixes joining them would give. After that it either streams every name to
 * standard output or adds the names to the QueryEngine and runs a query with the query command's
 * options. The suffix choice is validated and the join size judged before any name is made.
 * PrintNames receives no suffix choice, so the generator singleton keeps what CollectSuffixes
 * gathered until the names are printed.
 */
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/Text.h"
#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "cli/ListToolsCli.h"
#include "cli/QueryRun.h"
#include "listtools/DomainGenerator.h"
#include "query/QueryEngine.h"

namespace tessaro::cli {
namespace {

// The generator's check boxes by their suffixes, for --suffix.
std::set<std::string> SuffixWords() {
  std::set<std::string> words;
  // SuffixOrder's suffixes in UTF-8: the only words --suffix accepts.
  for (std::u16string_view suffix : SuffixChoice::SuffixOrder()) {
    words.insert(Utf16ToUtf8(suffix));
  }
  return words;
}

// The front and back boxes as the page would hold them before "开始生成": read from the files,
// and one of them replaced by the combinations of letters and digits when those are asked for.
int FillBoxes(CliArgs& cli, std::u16string* front, std::u16string* back) {
  // Each count is limited to 0-4 with a default of 0; a value out of range is recorded in cli's
  // error, which is checked next.
  const int letters = cli.IntValue("--letters", 0, 4, 0);
  const int digits = cli.IntValue("--digits", 0, 4, 0);
  if (!cli.error().empty()) return UsageError(cli.error());
  const std::string into = cli.Value("--into").value_or("front");
  if (into != "front" && into != "back") {
    return UsageError("--into must be front or back, not \"" + into + "\"");
  }
  // The files fill their boxes first; an unreadable file ends the command with a failure.
  for (const auto& [option, box] : {std::pair{"--front", front}, std::pair{"--back", back}}) {
    const auto path = cli.Value(option);
    if (path && !ListToolsCli::ReadBoxText(*path, box)) return Failure("cannot read " + *path);
  }
  // Without --letters or --digits the boxes stay as read, and kExitOk tells the caller to go on.
  if (!cli.Has("--letters") && !cli.Has("--digits")) return kExitOk;
  // The combinations may not overwrite a box that a file already filled: --letters 2 with --front
  // FILE and no --into is refused.
  if (cli.Has("--" + into)) {
    return UsageError("--" + into + " and the combinations would both fill the " + into + " box");
  }
  DomainGenerator::Combinations combinations =
      DomainGenerator::GenerateCombinations(letters, digits, !cli.Has("--digits-first"));
  if (!combinations.notice.IsNone()) return ListToolsCli::ReportNotice(combinations.notice);
  // The box is left as it is when the generator returns no text.
  if (combinations.text) *(into == "front" ? front : back) = std::move(*combinations.text);
  return kExitOk;
}

// Names go out as they are made, a buffer at a time.
void PrintNames(const DomainGenerator& generator, std::u16string_view front,
                std::u16string_view back, bool swap) {
  constexpr size_t kBufferBytes = 1 << 16;
  std::string out;
  // The extra 1024 bytes leave room for the name that crosses the threshold, so appending rarely
  // reallocates.
  out.reserve(kBufferBytes + 1024);
  generator.ForEachJoinedName(front, back, swap, [&out](std::string_view name) {
    out += name;
    out += '\n';
    if (out.size() >= kBufferBytes) {
      std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
    }
  });
  // Writes whatever stayed below the threshold and flushes, so the output is complete when the
  // command returns.
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  std::cout.flush();
}

}  // namespace

std::string GenerateHelp() {
  return "usage: tessaro-cli generate [--letters N] [--digits N] [--digits-first]\n"
         "                            [--into front|back] [--front FILE] [--back FILE] [--swap]\n"
         "                            [--suffix LIST] [--custom \".a;.b\"] [--yes]\n"
         "                            [--query [query options]]\n"
         "\n"
         "The generator page: every front line joined with every back line gives the prefixes,\n"
         "and every prefix with every suffix the names, printed one per line or queried.\n"
         "\n"
         "  --letters N, --digits N  fill one box with every combination of N letters a-z and N\n"
         "                           digits 0-9 (each 0-4, together at most 4), letters first\n"
         "                           unless --digits-first; the front box unless --into back\n"
         "  --front FILE, --back FILE  word lists for the boxes (read as query reads lists)\n"
         "  --swap                   put the back part first\n"
         "  --suffix LIST            the page's suffix boxes: .com,.net,.org,.biz,.info,.name,\n"
         "                           .wang,.top,.cc,.cn,.com.cn,.net.cn,.org.cn,.中国\n"
         "  --custom \".a;.b\"         further suffixes separated by \";\" (they come first)\n"
         "  --yes                    go on above 100,000 joined prefixes (refused above\n"
         "                           15,000,000)\n"
         "  --query                  query the names as tessaro-cli query does; takes its\n"
         "                           --threads --attempts --delay --detail --format --output\n"
         "\n"
         "Without suffixes the prefixes themselves are the names.\n";
}

int RunGenerate(const std::vector<std::string>& args) {
  std::set<std::string> values = {"--letters", "--digits", "--into",  "--front",
                                  "--back",    "--suffix", "--custom"};
  // The parser also accepts the query command's options; CheckQueryOptions then judges them.
  values.insert(QueryValueOptions().begin(), QueryValueOptions().end());
  std::set<std::string> flags = {"--digits-first", "--swap", "--yes", "--query"};
  flags.insert(QueryFlags().begin(), QueryFlags().end());
  CliArgs cli(args, values, flags);
  if (!cli.error().empty()) return UsageError(cli.error());
  if (!cli.positionals().empty()) return UsageError("generate takes no words, only options");
  if (const std::string error = ListToolsCli::CheckQueryOptions(cli); !error.empty()) {
    return UsageError(error);
  }
  SuffixChoice choice;
  std::set<std::string> suffixes;
  // Only suffixes from SuffixWords are accepted, so a typo is a usage error rather than an
  // unchecked box.
  if (!ListToolsCli::SplitWords(cli.Value("--suffix").value_or(""), SuffixWords(), &suffixes)) {
    return UsageError(
        "--suffix takes suffixes of the generator's boxes: .com,.net,.org,.biz,"
        ".info,.name,.wang,.top,.cc,.cn,.com.cn,.net.cn,.org.cn,.中国");
  }
  for (const std::string& suffix : suffixes) choice.Check(Utf8ToUtf16(suffix));
  if (const auto custom = cli.Value("--custom")) {
    choice.custom = true;
    choice.custom_text = Utf8ToUtf16(*custom);
  }

  std::u16string front;
  std::u16string back;
  if (const int status = FillBoxes(cli, &front, &back); status != kExitOk) return status;
  const Notice size = DomainGenerator::JoinSizeNotice(front, back);
  // A refusal always stops the command; a question stops it unless --yes is given, and
  // ReportNotice is told to name --yes as the way on.
  if (size.kind == Notice::Kind::kRefusal ||
      (size.kind == Notice::Kind::kQuestion && !cli.Has("--yes"))) {
    return ListToolsCli::ReportNotice(size, "--yes");
  }
  DomainGenerator& generator = DomainGenerator::Instance();
  if (!cli.Has("--query")) {
    // Printed names never need the joined list: they stream in constant memory.
    if (const Notice refusal = generator.CollectSuffixes(choice); !refusal.IsNone()) {
      return ListToolsCli::ReportNotice(refusal);
    }
    PrintNames(generator, front, back, cli.Has("--swap"));
    return kExitOk;
  }
  // Querying needs the whole joined list as one string. RequestAddToQuery checks it against the
  // choice and the engine before AddToQueryList adds the names.
  const std::u16string prefixes = generator.Join(front, back, cli.Has("--swap"));
  QueryEngine& engine = QueryEngine::Instance();
  if (const Notice refusal = generator.RequestAddToQuery(prefixes, choice, engine);
      !refusal.IsNone()) {
    return ListToolsCli::ReportNotice(refusal);
  }
  generator.AddToQueryList(engine);
  return ListToolsCli::RunQueryOnEngine(&cli);
}

}  // namespace tessaro::cli
