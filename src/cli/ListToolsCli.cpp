/*
 * These are helpers for the generate and analyze commands. Box text comes through the same reader
 * as name lists, and notices are printed from the string table. Query options are accepted only
 * together with --query, and the engine's list is then run through RunQueryList.
 */
#include "cli/ListToolsCli.h"

#include <iostream>

#include "base/StrRes.h"
#include "base/Text.h"
#include "cli/Commands.h"
#include "cli/NameList.h"
#include "cli/QueryRun.h"
#include "query/QueryEngine.h"

namespace tessaro::cli::ListToolsCli {

bool ReadBoxText(const std::string& source, std::u16string* text) {
  return ReadSourceText(source, text);
}

int ReportNotice(const Notice& notice, const std::string& answer_option) {
  std::cerr << "tessaro-cli: " << Utf16ToUtf8(StrRes::Instance().Get(notice.text));
  // Only a question can carry the hint, and only when the command has an option that answers it.
  if (notice.kind == Notice::Kind::kQuestion && !answer_option.empty()) {
    std::cerr << " (" << answer_option << " answers yes)";
  }
  std::cerr << "\n";
  return kExitFailure;
}

bool SplitWords(const std::string& text, const std::set<std::string>& allowed,
                std::set<std::string>* words) {
  size_t begin = 0;
  // The <= lets the word after the last comma be read. Empty words are skipped, so "a,,b," yields
  // a and b, and an empty text yields nothing.
  while (begin <= text.size()) {
    size_t end = text.find(',', begin);
    if (end == std::string::npos) end = text.size();
    const std::string word = Trim(std::string_view(text).substr(begin, end - begin));
    if (!word.empty()) {
      if (!allowed.contains(word)) return false;
      words->insert(word);
    }
    begin = end + 1;
  }
  return true;
}

std::string CheckQueryOptions(const CliArgs& cli) {
  if (cli.Has("--query")) return "";
  for (const std::string& option : QueryValueOptions()) {
    if (cli.Has(option)) return option + " needs --query";
  }
  for (const std::string& flag : QueryFlags()) {
    if (cli.Has(flag)) return flag + " needs --query";
  }
  return "";
}

int RunQueryOnEngine(CliArgs* cli) {
  QueryOptions options;
  if (const std::string error = ReadQueryOptions(cli, &options); !error.empty()) {
    return UsageError(error);
  }
  // No input lines were refused here, so only unanswered names can turn the status into the
  // some-failed one.
  return RunQueryList(QueryEngine::Instance(), options, 0);
}

}  // namespace tessaro::cli::ListToolsCli
