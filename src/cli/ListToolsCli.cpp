#include "cli/ListToolsCli.h"

#include <iostream>
#include <iterator>

#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "cli/Commands.h"
#include "cli/UserFiles.h"

namespace tessaro::cli::ListToolsCli {

const std::set<std::string>& QueryValueOptions() {
  static const std::set<std::string> options = {"--threads", "--attempts", "--delay", "--format",
                                                "--output"};
  return options;
}

const std::set<std::string>& QueryFlags() {
  static const std::set<std::string> flags = {"--detail"};
  return flags;
}

bool ReadBoxText(const std::string& source, std::u16string* text) {
  std::string bytes;
  if (!ReadUserInput(source, &bytes)) return false;
  *text = Utf8ToUtf16(bytes);
  return true;
}

int ReportNotice(const Notice& notice, const std::string& answer_option) {
  std::cerr << "tessaro-cli: " << Utf16ToUtf8(StrRes::Instance().Get(notice.text));
  if (notice.kind == Notice::Kind::kQuestion && !answer_option.empty()) {
    std::cerr << " (" << answer_option << " answers yes)";
  }
  std::cerr << "\n";
  return kExitFailure;
}

bool SplitWords(const std::string& text, const std::set<std::string>& allowed,
                std::set<std::string>* words) {
  size_t begin = 0;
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

int RunQueryOnEngine(const CliArgs& cli) {
  std::vector<std::string> args;
  for (const std::string& option : QueryValueOptions()) {
    if (const auto value = cli.Value(option)) args.insert(args.end(), {option, *value});
  }
  for (const std::string& flag : QueryFlags()) {
    if (cli.Has(flag)) args.push_back(flag);
  }
  // The names are in the engine already; the run reads no more from an empty input.
  args.push_back("/dev/null");
  return RunQuery(args);
}

}  // namespace tessaro::cli::ListToolsCli
