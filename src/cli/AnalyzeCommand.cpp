/*
 * Runs the analyze command. It turns the condition options into AnalyzerConditions, reads a list
 * of names from a file or standard input, and runs DomainAnalyzer's automatic or manual analysis.
 * The analyzer's result lines are then printed as grouped text, as plain names or as JSON lines.
 * With --query, the result text goes to QueryEngine through SendToQuery and is queried with the
 * query command's options. Group names in the JSON come from matching heading lines against the
 * string table texts of the numbers in kGroups.
 */
#include <json/value.h>

#include <iostream>
#include <string>
#include <vector>

#include "base/StrRes.h"
#include "base/Text.h"
#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "cli/ListToolsCli.h"
#include "cli/QueryRun.h"
#include "cli/RecordOutput.h"
#include "listtools/DomainAnalyzer.h"
#include "query/QueryEngine.h"

namespace tessaro::cli {
namespace {

// The analyzer page's condition controls from the options; empty text, or what is wrong.
std::string ReadConditions(const CliArgs& cli, AnalyzerConditions* conditions) {
  std::set<std::string> compose;
  // A false return from SplitWords ends the run with this usage text. Without --compose only
  // letters is set.
  if (!ListToolsCli::SplitWords(cli.Value("--compose").value_or("letters"),
                                {"letters", "digits", "hyphen"}, &compose)) {
    return "--compose takes letters,digits,hyphen";
  }
  conditions->letters = compose.contains("letters");
  conditions->digits = compose.contains("digits");
  conditions->hyphen = compose.contains("hyphen");
  std::set<std::string> suffixes;
  // --suffix has no default, so without it neither com nor cn is set.
  if (!ListToolsCli::SplitWords(cli.Value("--suffix").value_or(""), {".com", ".cn"}, &suffixes)) {
    return "--suffix takes .com,.cn (others go into --custom)";
  }
  conditions->com = suffixes.contains(".com");
  conditions->cn = suffixes.contains(".cn");
  // Any given --custom turns custom on, even an empty value, which leaves custom_text empty.
  if (const auto custom = cli.Value("--custom")) {
    conditions->custom = true;
    conditions->custom_text = Utf8ToUtf16(*custom);
  }
  std::set<std::string> pinyin;
  if (!ListToolsCli::SplitWords(cli.Value("--pinyin").value_or(""), {"one", "two", "three"},
                                &pinyin)) {
    return "--pinyin takes one,two,three";
  }
  conditions->one_syllable = pinyin.contains("one");
  conditions->two_syllables = pinyin.contains("two");
  conditions->three_syllables = pinyin.contains("three");
  // Both lengths pass on as text and default to "0"; the help says a max of 0 means no limit.
  conditions->min_length = Utf8ToUtf16(cli.Value("--min-length").value_or("0"));
  conditions->max_length = Utf8ToUtf16(cli.Value("--max-length").value_or("0"));
  return "";
}

// The automatic groups by their heading's string number, with the names scripts use for them.
struct Group {
  int heading;
  const char* name;
};
// GroupOfHeading compares a result line with the string table text of each heading number, in this
// order; the first equal text wins.
constexpr Group kGroups[] = {
    {100, "com_digits"},      {102, "com_letters"},    {104, "com_letters_digits"},
    {105, "com_four_digits"}, {107, "com_pinyin"},     {101, "cn_digits"},
    {103, "cn_letters"},      {106, "cn_four_digits"}, {108, "cn_pinyin"},
    {109, "other"},
};

// Returns null for a heading with no entry here, so the names under it get JSON without group
// keys.
const Group* GroupOfHeading(const std::u16string& line) {
  for (const Group& group : kGroups) {
    if (line == StrRes::Instance().Get(group.heading)) return &group;
  }
  return nullptr;
}

// The result lines as the page shows them (--groups), as one name per line, or as JSON lines
// naming each name's group. Headings begin with "--"; an empty line ends a group.
std::string ResultText(const std::vector<std::u16string>& lines, bool groups, bool json) {
  std::string out;
  const Group* group = nullptr;
  for (const std::u16string& line : lines) {
    // group stays set until the next heading line; blank lines do not reset it.
    const bool heading = line.starts_with(u"--");
    if (heading) group = GroupOfHeading(line);
    // --groups copies every line, headings and blank lines included. The other two modes skip
    // both.
    if (groups) {
      out += Utf16ToUtf8(line) + "\n";
    } else if (json && !heading && !line.empty()) {
      Json::Value object(Json::objectValue);
      object["domain"] = Utf16ToUtf8(line);
      if (group != nullptr) {
        object["group"] = group->name;
        object["heading"] = Utf16ToUtf8(StrRes::Instance().Get(group->heading));
      }
      out += JsonLine(object);
    } else if (!heading && !line.empty()) {
      out += Utf16ToUtf8(line) + "\n";
    }
  }
  return out;
}

}  // namespace

std::string AnalyzeHelp() {
  return "usage: tessaro-cli analyze --auto [--groups | --json] [CONDITIONS] [FILE|-]\n"
         "       tessaro-cli analyze --manual [--json] [CONDITIONS] [FILE|-]\n"
         "       tessaro-cli analyze --auto|--manual [CONDITIONS] --query [query options] "
         "[FILE|-]\n"
         "\n"
         "The analyzer page: cleans a list of names (standard input without FILE), keeps the\n"
         "acceptable ones sorted and once each, and prints them one per line.\n"
         "  --auto     in the trader's groups (short .com and .cn digits and letters, four\n"
         "             digits, pinyin), the rest last; --groups prints the group headings and\n"
         "             a blank line after each group, --json one JSON line per name with its\n"
         "             group (com_digits, com_letters, com_letters_digits, com_four_digits,\n"
         "             com_pinyin, cn_digits, cn_letters, cn_four_digits, cn_pinyin, other)\n"
         "  --manual   the names that meet the conditions\n"
         "\n"
         "CONDITIONS:\n"
         "  --compose letters,digits,hyphen   what the part before the dot may hold (--manual;\n"
         "                                     default letters)\n"
         "  --suffix .com,.cn                 keep these suffixes (--auto: also accept them)\n"
         "  --custom \".a;.b\"                  further suffixes separated by \";\"\n"
         "  --pinyin one,two,three            one-, two- or three-syllable pinyin (--manual)\n"
         "  --min-length N, --max-length N    length of the part before the dot (--manual; max\n"
         "                                     0 = no limit)\n"
         "  --query    query the names as tessaro-cli query does, with its options\n";
}

int RunAnalyze(const std::vector<std::string>& args) {
  // The query command's options are accepted too, so the same CliArgs can be passed on to
  // RunQueryOnEngine.
  std::set<std::string> values = {"--compose", "--suffix",     "--custom",
                                  "--pinyin",  "--min-length", "--max-length"};
  values.insert(QueryValueOptions().begin(), QueryValueOptions().end());
  std::set<std::string> flags = {"--auto", "--manual", "--query", "--groups", "--json"};
  flags.insert(QueryFlags().begin(), QueryFlags().end());
  CliArgs cli(args, values, flags);
  if (!cli.error().empty()) return UsageError(cli.error());
  // Exactly one of --auto and --manual: both or neither is a usage error.
  if (cli.Has("--auto") == cli.Has("--manual"))
    return UsageError("analyze needs --auto or --manual");
  if (cli.positionals().size() > 1) return UsageError("analyze reads one FILE (or - for stdin)");
  if (cli.Has("--groups") && (cli.Has("--manual") || cli.Has("--json") || cli.Has("--query"))) {
    return UsageError("--groups belongs to analyze --auto without --json or --query");
  }
  if (cli.Has("--json") && cli.Has("--query")) {
    return UsageError("--json and --query exclude each other");
  }
  // Query options are checked before any input is read, so a bad one stops the run with nothing
  // done.
  if (const std::string error = ListToolsCli::CheckQueryOptions(cli); !error.empty()) {
    return UsageError(error);
  }
  AnalyzerConditions conditions;
  if (const std::string error = ReadConditions(cli, &conditions); !error.empty()) {
    return UsageError(error);
  }
  // Without FILE the source is "-", which the help describes as standard input.
  const std::string source = cli.positionals().empty() ? "-" : cli.positionals()[0];
  std::u16string input;
  if (!ListToolsCli::ReadBoxText(source, &input)) return Failure("cannot read " + source);

  DomainAnalyzer& analyzer = DomainAnalyzer::Instance();
  const DomainAnalyzer::Outcome outcome = cli.Has("--auto")
                                              ? analyzer.AnalyzeAuto(input, conditions)
                                              : analyzer.AnalyzeManual(input, conditions);
  // An analyzer notice ends the run before anything is printed or queried.
  if (!outcome.notice.IsNone()) return ListToolsCli::ReportNotice(outcome.notice);
  if (!cli.Has("--query")) {
    std::cout << ResultText(analyzer.result_lines(), cli.Has("--groups"), cli.Has("--json"))
              << std::flush;
    return kExitOk;
  }
  QueryEngine& engine = QueryEngine::Instance();
  // The query path hands outcome.result_text, not the line list, to the engine. A refusal notice
  // ends the run.
  if (const Notice refusal = DomainAnalyzer::SendToQuery(outcome.result_text, engine);
      !refusal.IsNone()) {
    return ListToolsCli::ReportNotice(refusal);
  }
  return ListToolsCli::RunQueryOnEngine(&cli);
}

}  // namespace tessaro::cli
