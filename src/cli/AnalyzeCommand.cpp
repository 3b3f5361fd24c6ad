#include <iostream>
#include <string>
#include <vector>

#include "base/Text.h"
#include "base/TextFile.h"
#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "cli/ListToolsCli.h"
#include "listtools/DomainAnalyzer.h"
#include "query/QueryEngine.h"

namespace tessaro::cli {
namespace {

// The analyzer page's condition controls from the options; empty text, or what is wrong.
std::string ReadConditions(const CliArgs& cli, AnalyzerConditions* conditions) {
  std::set<std::string> compose;
  if (!ListToolsCli::SplitWords(cli.Value("--compose").value_or("letters"),
                                {"letters", "digits", "hyphen"}, &compose)) {
    return "--compose takes letters,digits,hyphen";
  }
  conditions->letters = compose.contains("letters");
  conditions->digits = compose.contains("digits");
  conditions->hyphen = compose.contains("hyphen");
  std::set<std::string> suffixes;
  if (!ListToolsCli::SplitWords(cli.Value("--suffix").value_or(""), {".com", ".cn"}, &suffixes)) {
    return "--suffix takes .com,.cn (others go into --custom)";
  }
  conditions->com = suffixes.contains(".com");
  conditions->cn = suffixes.contains(".cn");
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
  conditions->min_length = Utf8ToUtf16(cli.Value("--min-length").value_or("0"));
  conditions->max_length = Utf8ToUtf16(cli.Value("--max-length").value_or("0"));
  return "";
}

}  // namespace

int RunAnalyze(const std::vector<std::string>& args) {
  std::set<std::string> values = {"--compose", "--suffix",     "--custom",
                                  "--pinyin",  "--min-length", "--max-length"};
  values.insert(ListToolsCli::QueryValueOptions().begin(), ListToolsCli::QueryValueOptions().end());
  std::set<std::string> flags = {"--auto", "--manual", "--query"};
  flags.insert(ListToolsCli::QueryFlags().begin(), ListToolsCli::QueryFlags().end());
  CliArgs cli(args, values, flags);
  if (!cli.error().empty()) return UsageError(cli.error());
  if (cli.Has("--auto") == cli.Has("--manual"))
    return UsageError("analyze needs --auto or --manual");
  if (cli.positionals().size() > 1) return UsageError("analyze reads one FILE (or - for stdin)");
  if (const std::string error = ListToolsCli::CheckQueryOptions(cli); !error.empty()) {
    return UsageError(error);
  }
  AnalyzerConditions conditions;
  if (const std::string error = ReadConditions(cli, &conditions); !error.empty()) {
    return UsageError(error);
  }
  const std::string source = cli.positionals().empty() ? "-" : cli.positionals()[0];
  std::u16string input;
  if (!ListToolsCli::ReadBoxText(source, &input)) {
    std::cerr << "tessaro-cli: cannot read " << source << "\n";
    return kExitFailure;
  }

  DomainAnalyzer& analyzer = DomainAnalyzer::Instance();
  const DomainAnalyzer::Outcome outcome = cli.Has("--auto")
                                              ? analyzer.AnalyzeAuto(input, conditions)
                                              : analyzer.AnalyzeManual(input, conditions);
  if (!outcome.notice.IsNone()) return ListToolsCli::ReportNotice(outcome.notice);
  if (!cli.Has("--query")) {
    std::string out;
    for (const std::u16string& line : analyzer.result_lines()) out += Utf16ToUtf8(line) + "\n";
    std::cout << out << std::flush;
    return kExitOk;
  }
  QueryEngine& engine = QueryEngine::Instance();
  if (const Notice refusal = DomainAnalyzer::SendToQuery(outcome.result_text, engine);
      !refusal.IsNone()) {
    return ListToolsCli::ReportNotice(refusal);
  }
  return ListToolsCli::RunQueryOnEngine(cli);
}

}  // namespace tessaro::cli
