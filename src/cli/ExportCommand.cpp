/*
 * Writes the followed domains, the owned domains or parsed query results to a file in one of four
 * formats. RunExport parses the arguments against every kind's options together, then refuses any
 * option KindOptions does not allow for the chosen kind. It picks the format with ChooseFormat.
 * Results are read as JSON lines through ParseResults and go to ExportResults; the store kinds
 * apply the filter, open the database and go through ExportPage. Every path returns an Outcome
 * whose row count is checked before its written flag, so an empty export is reported as nothing to
 * export.
 */
#include <json/json.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Text.h"
#include "base/TextFile.h"
#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "cli/RecordOutput.h"
#include "cli/StoreCli.h"
#include "cli/UserFiles.h"
#include "cli/WhoisRecord.h"
#include "export/ExcelExport.h"
#include "export/ResultSelection.h"
#include "export/TxtExport.h"

namespace tessaro::cli {
namespace {

using StoreCli::StoreKind;

enum class Format { kTxt, kXlsx, kCsv, kJsonl };

// The format from --format, else from the output file's extension; empty when neither tells.
std::optional<Format> ChooseFormat(const CliArgs& cli, const std::filesystem::path& output) {
  // --format wins over the extension, and both are lowercased: "out.XLSX" gives ".xlsx", which
  // becomes "xlsx" once the dot is dropped. A file without an extension gives an empty name and so
  // no format. Because the dot is stripped from either source, --format .csv is also read as csv.
  std::string name = ToLowerAscii(cli.Value("--format").value_or(output.extension().string()));
  if (name.starts_with(".")) name.erase(0, 1);
  if (name == "txt") return Format::kTxt;
  if (name == "xlsx") return Format::kXlsx;
  if (name == "csv") return Format::kCsv;
  if (name == "jsonl") return Format::kJsonl;
  return std::nullopt;
}

// One result per non-blank line; a line that is not such an object is an error naming the line.
bool ParseResults(std::string_view bytes, std::vector<WhoisResult>* results, std::string* error) {
  const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  // Every line is counted, blank ones included, so the number in the error is the line's place in
  // the input.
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
    // Fields 2-13 as every command writes them; state and state_name are not needed, the
    // registrant status carries the state as text.
    for (int field = 2; field <= WhoisResult::kFieldCount && valid; ++field) {
      // Indexing a const Json::Value by a missing key yields null, so an absent key leaves the
      // field at its default, just as an explicit null does. Numbers, booleans, arrays and objects
      // make the line invalid.
      const Json::Value& value = object[WhoisFieldKey(field)];
      if (value.isString()) result.Field(field) = Utf8ToUtf16(value.asString());
      valid = value.isString() || value.isNull();
    }
    // One bad line ends the whole parse; the caller then exits without exporting anything.
    if (!valid) {
      *error = "line " + std::to_string(line_number) + " is not a result object of text values";
      return false;
    }
    results->push_back(std::move(result));
  }
  return true;
}

// What an export wrote: false when the file could not be written; rows 0 when there was
// nothing to write.
struct Outcome {
  bool written;
  size_t rows;
};

// Records as a csv or jsonl file: UTF-8, csv with the keys as its first line.
bool WriteRecords(const std::vector<Record>& records, Format format,
                  const std::filesystem::path& output) {
  const RecordFormat record_format =
      format == Format::kCsv ? RecordFormat::kCsv : RecordFormat::kJsonl;
  // The first record supplies the header, so the vector must not be empty; ExportPage and
  // ExportResults return before calling this when there is nothing to write.
  std::string text = HeaderLine(records.front(), record_format);
  for (const Record& record : records) text += RecordLine(record, record_format);
  return WriteFileBytes(output, text);
}

// A store's page to a file: names to txt and rows to the workbook straight from the database in
// one pass, records to csv and jsonl.
template <typename Row>
struct PageExport {
  // Each writer reports through rows how many rows it wrote, and ExportPage passes that count on
  // in the Outcome.
  bool (*txt)(int page, const std::filesystem::path& path, size_t* rows);
  bool (*workbook)(int page, const std::filesystem::path& path, size_t* rows);
  void (*for_each_row)(int page, const std::function<void(const Row&)>& visit);
  Record (*record)(const Row& row);
};

template <typename Row>
Outcome ExportPage(int page, const PageExport<Row>& kind, Format format,
                   const std::filesystem::path& output) {
  size_t rows = 0;
  if (format == Format::kTxt || format == Format::kXlsx) {
    // txt and xlsx bypass records entirely: the store's own exporter writes the page and sets
    // rows.
    const bool written = (format == Format::kTxt ? kind.txt : kind.workbook)(page, output, &rows);
    return {written, rows};
  }
  std::vector<Record> records;
  // csv and jsonl collect the whole page in memory first, because WriteRecords needs the first
  // record for its header line.
  kind.for_each_row(page, [&](const Row& row) { records.push_back(kind.record(row)); });
  // An empty page writes nothing and returns rows 0, which RunExport reports as nothing to export.
  if (records.empty()) return {false, 0};
  return {WriteRecords(records, format, output), records.size()};
}

Outcome ExportFollowed(int page, Format format, const std::filesystem::path& output) {
  // Built once, on the first call. It binds the followed store's exporters and uses WhoisRecord to
  // turn each row into a record.
  static const PageExport<WhoisResult> kFollowed = {TxtExport::ExportFollowedPageTxt,
                                                    ExcelExport::ExportFollowedPageExcel,
                                                    StoreCli::ForEachFollowedRow, WhoisRecord};
  return ExportPage(page, kFollowed, format, output);
}

Outcome ExportOwned(int page, Format format, const std::filesystem::path& output) {
  static const PageExport<MyDomainRecord> kOwned = {
      TxtExport::ExportMyDomainsPageTxt, ExcelExport::ExportMyDomainsPageExcel,
      StoreCli::ForEachOwnedRow, StoreCli::MyDomainOutput};
  return ExportPage(page, kOwned, format, output);
}

Outcome ExportResults(const std::vector<WhoisResult>& results, bool unregistered_only,
                      Format format, const std::filesystem::path& output) {
  // With --unregistered only the indexes ResultSelection picks are exported; otherwise every
  // result is exported, in input order.
  const std::vector<size_t> indexes = unregistered_only
                                          ? ResultSelection::UnregisteredIndexes(results)
                                          : ResultSelection::AllIndexes(results.size());
  if (indexes.empty()) return {false, 0};
  bool written = false;
  if (format == Format::kTxt) {
    written = TxtExport::ExportResultsTxt(results, indexes, output);
  } else if (format == Format::kXlsx) {
    written = ExcelExport::ExportResultsExcel(results, indexes, output);
  } else {
    std::vector<Record> records;
    for (size_t index : indexes) records.push_back(WhoisRecord(results[index]));
    written = WriteRecords(records, format, output);
  }
  // The count is the number of selected results even when writing failed; RunExport looks at
  // written separately.
  return {written, indexes.size()};
}

// The options of every kind; each kind refuses those of the others.
std::set<std::string> AllValueOptions() {
  // The parser must accept every option any kind takes, so this set is built wide and RunExport
  // narrows it per kind with KindOptions.
  std::set<std::string> options = StoreCli::FilterOptions(StoreKind::kMine);
  options.insert({"--format", "--input"});
  return options;
}

std::set<std::string> AllFlags() {
  std::set<std::string> flags = StoreCli::FilterFlags(StoreKind::kMine);
  flags.insert("--unregistered");
  return flags;
}

// Kinds other than results fall to the store branch, where any kind but mine counts as followed;
// RunExport has already rejected unknown kinds.
std::set<std::string> KindOptions(const std::string& kind) {
  std::set<std::string> options = {"--format"};
  if (kind == "results") {
    options.insert({"--input", "--unregistered"});
    return options;
  }
  const StoreKind store = kind == "mine" ? StoreKind::kMine : StoreKind::kFollowed;
  // merge moves the store's filter options and flags into the allowed set beside --format.
  options.merge(StoreCli::FilterOptions(store));
  options.merge(StoreCli::FilterFlags(store));
  return options;
}

Outcome ExportFromStore(const std::string& kind, int page, Format format,
                        const std::filesystem::path& output) {
  return kind == "mine" ? ExportOwned(page, format, output) : ExportFollowed(page, format, output);
}

}  // namespace

std::string ExportHelp() {
  return "usage: tessaro-cli export followed FILE [--format F] [FILTER...]\n"
         "       tessaro-cli export mine FILE [--format F] [FILTER...]\n"
         "       tessaro-cli export results FILE [--format F] [--input FILE|-] [--unregistered]\n"
         "\n"
         "Writes the followed domains, the owned domains or query results (JSON lines as\n"
         "whois, query and followed print them; standard input without --input) to FILE.\n"
         "The format comes from --format, else from FILE's extension:\n"
         "  txt    the domain names, one per line, GB18030 with CR LF (as the desktop program\n"
         "         writes and reads them)\n"
         "  xlsx   a workbook of one sheet (guanzhu, myname, chaxun) with Chinese column titles:\n"
         "         a bold, frozen title row with a filter, columns as wide as their content\n"
         "  csv    UTF-8, the keys of list (results: of query) as the first line\n"
         "  jsonl  UTF-8 JSON lines with the same keys as list and query print\n"
         "\n"
         "  --unregistered  (results) only the names whose status is 未注册\n"
         "  FILTER          (followed, mine) the options of followed list and mine list; see\n"
         "                  tessaro-cli followed --help and tessaro-cli mine --help\n"
         "\n"
         "Rows come in the order of the list (sorted by domain unless --sort says otherwise).\n"
         "An existing FILE is replaced. Exit 1 when there is nothing to export.\n";
}

int RunExport(const std::vector<std::string>& args) {
  CliArgs cli(args, AllValueOptions(), AllFlags());
  if (!cli.error().empty()) return UsageError(cli.error());
  // Exactly KIND and FILE are required; the file is resolved through UserPath before the kind is
  // checked.
  if (cli.positionals().size() != 2) return UsageError("export needs KIND and FILE");
  const std::string& kind = cli.positionals()[0];
  const std::filesystem::path output = UserPath(cli.positionals()[1]);
  if (kind != "followed" && kind != "mine" && kind != "results") {
    return UsageError("export KIND must be followed, mine or results, not \"" + kind + "\"");
  }
  const std::set<std::string> allowed = KindOptions(kind);
  // Each option that was given is checked against the kind's allowed set. For example, --input
  // with export mine is a usage error rather than being silently ignored.
  for (const std::set<std::string>& names : {AllValueOptions(), AllFlags()}) {
    for (const std::string& name : names) {
      if (cli.Has(name) && !allowed.contains(name)) {
        return UsageError(name + " does not belong to export " + kind);
      }
    }
  }
  // The format is chosen only after the option checks, so a misplaced option is reported first.
  const std::optional<Format> format = ChooseFormat(cli, output);
  if (!format) return UsageError("choose the format with --format txt, xlsx, csv or jsonl");

  Outcome outcome{};
  if (kind == "results") {
    // Without --input the results come from standard input, named "-".
    const std::string source = cli.Value("--input").value_or("-");
    std::string bytes;
    if (!ReadUserInput(source, &bytes)) return Failure("cannot read " + source);
    std::vector<WhoisResult> results;
    std::string error;
    if (!ParseResults(bytes, &results, &error)) return Failure(source + ": " + error);
    outcome = ExportResults(results, cli.Has("--unregistered"), *format, output);
  } else {
    const StoreKind store = kind == "mine" ? StoreKind::kMine : StoreKind::kFollowed;
    std::string error;
    if (!StoreCli::ApplyFilter(&cli, store, &error)) return UsageError(error);
    // Page reads through the same CliArgs, so the parser's error is checked again before the
    // database is opened.
    const int page = StoreCli::Page(&cli);
    if (!cli.error().empty()) return UsageError(cli.error());
    if (!StoreCli::OpenDatabase("export " + kind)) return kExitFailure;
    outcome = ExportFromStore(kind, page, *format, output);
  }
  // This is checked before written, so an empty export exits 1 with this message even though its
  // Outcome also says not written.
  if (outcome.rows == 0) return Failure("nothing to export; " + output.string() + " not written");
  if (!outcome.written) return Failure("cannot write " + output.string() + " (see Test.log)");
  std::cout << outcome.rows << (outcome.rows == 1 ? " row" : " rows") << " written to "
            << output.string() << "\n";
  return kExitOk;
}

}  // namespace tessaro::cli
