#include <json/json.h>

#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Text.h"
#include "base/TextFile.h"
#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "cli/UserFiles.h"
#include "cli/WhoisRecord.h"
#include "export/ExcelExport.h"
#include "export/ResultSelection.h"
#include "export/TxtExport.h"
#include "store/MyDomainStore.h"
#include "store/OtherDomainStore.h"

namespace tessaro::cli {
namespace {

enum class Format { kTxt, kXlsx };

// The format from --format, else from the output file's extension; empty when neither tells.
std::optional<Format> ChooseFormat(const CliArgs& cli, const std::filesystem::path& output) {
  std::string name = ToLowerAscii(cli.Value("--format").value_or(output.extension().string()));
  if (name.starts_with(".")) name.erase(0, 1);
  if (name == "txt") return Format::kTxt;
  if (name == "xlsx") return Format::kXlsx;
  return std::nullopt;
}

// One result per non-blank line; a line that is not such an object is an error naming the line.
bool ParseResults(std::string_view bytes, std::vector<WhoisResult>* results, std::string* error) {
  const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  int line_number = 0;
  for (const std::u16string& line16 : SplitLines(Utf8ToUtf16(bytes))) {
    ++line_number;
    const std::string line = Utf16ToUtf8(Trim(line16));
    if (line.empty()) continue;
    Json::Value object;
    std::string json_error;
    const bool parsed = reader->parse(line.data(), line.data() + line.size(), &object, &json_error);
    WhoisResult result;
    bool valid = parsed && object.isObject();
    // Fields 2-13 as `whois` and `query` write them; "state" (a number) is not needed, the
    // registrant status carries it as text.
    for (int field = 2; field <= WhoisResult::kFieldCount && valid; ++field) {
      const Json::Value& value = object[WhoisFieldKey(field)];
      if (value.isString()) result.Field(field) = Utf8ToUtf16(value.asString());
      valid = value.isString() || value.isNull();
    }
    if (!valid) {
      *error = "line " + std::to_string(line_number) + " is not a result object of text values";
      return false;
    }
    results->push_back(std::move(result));
  }
  return true;
}

struct Outcome {
  bool written;
  size_t rows;
};

Outcome ExportStore(bool mine, Format format, const std::filesystem::path& output) {
  std::vector<int> row_ids;
  if (mine) {
    MyDomainStore::Instance().GetAllRowIDs(&row_ids);
  } else {
    OtherDomainStore::Instance().GetAllRowIDs(&row_ids);
  }
  if (row_ids.empty()) return {false, 0};
  bool written;
  if (format == Format::kTxt) {
    written = mine ? TxtExport::ExportAllMyNamesTxt(output)
                   : TxtExport::ExportAllFollowedNamesTxt(output);
  } else {
    written = mine ? ExcelExport::ExportMyDomainsExcel(row_ids, output)
                   : ExcelExport::ExportFollowedDomainsExcel(row_ids, output);
  }
  return {written, row_ids.size()};
}

Outcome ExportResults(const std::vector<WhoisResult>& results, bool unregistered_only,
                      Format format, const std::filesystem::path& output) {
  const std::vector<size_t> indexes = unregistered_only
                                          ? ResultSelection::UnregisteredIndexes(results)
                                          : ResultSelection::AllIndexes(results.size());
  if (indexes.empty()) return {false, 0};
  const bool written = format == Format::kTxt
                           ? TxtExport::ExportResultsTxt(results, indexes, output)
                           : ExcelExport::ExportResultsExcel(results, indexes, output);
  return {written, indexes.size()};
}

}  // namespace

int RunExport(const std::vector<std::string>& args) {
  CliArgs cli(args, {"--format", "--input"}, {"--unregistered"});
  if (!cli.error().empty()) return UsageError(cli.error());
  if (cli.positionals().size() != 2) return UsageError("export needs KIND and FILE");
  const std::string& kind = cli.positionals()[0];
  const std::filesystem::path output = UserPath(cli.positionals()[1]);
  if (kind != "followed" && kind != "mine" && kind != "results") {
    return UsageError("export KIND must be followed, mine or results, not \"" + kind + "\"");
  }
  const bool results_kind = kind == "results";
  if (!results_kind && (cli.Has("--input") || cli.Has("--unregistered"))) {
    return UsageError("--input and --unregistered belong to export results");
  }
  const std::optional<Format> format = ChooseFormat(cli, output);
  if (!format) return UsageError("choose the format with --format txt or --format xlsx");

  Outcome outcome{};
  if (results_kind) {
    const std::string source = cli.Value("--input").value_or("-");
    std::string bytes;
    if (!ReadUserInput(source, &bytes)) {
      std::cerr << "tessaro-cli: cannot read " << source << "\n";
      return kExitFailure;
    }
    std::vector<WhoisResult> results;
    std::string error;
    if (!ParseResults(bytes, &results, &error)) {
      std::cerr << "tessaro-cli: " << source << ": " << error << "\n";
      return kExitFailure;
    }
    outcome = ExportResults(results, cli.Has("--unregistered"), *format, output);
  } else {
    outcome = ExportStore(kind == "mine", *format, output);
  }
  if (outcome.rows == 0) {
    std::cerr << "tessaro-cli: nothing to export; " << output.string() << " not written\n";
    return kExitFailure;
  }
  if (!outcome.written) {
    std::cerr << "tessaro-cli: cannot write " << output.string() << " (see Test.log)\n";
    return kExitFailure;
  }
  std::cout << outcome.rows << (outcome.rows == 1 ? " row" : " rows") << " written to "
            << output.string() << "\n";
  return kExitOk;
}

}  // namespace tessaro::cli
