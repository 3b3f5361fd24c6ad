/*
 * Runs an outside Python reader script on a written workbook and turns what it prints into values
 * the tests can compare. RunReaderText builds one shell command from the interpreter, the quoted
 * script path, a mode flag and the quoted workbook path, then collects everything the script
 * prints and fails the current test when the script exits with an error. RunReader parses that
 * text as JSON. ReadWorkbook and ReadLayout walk the JSON array of sheets into SheetContent and
 * SheetLayout, PackageParts hands back the raw text of the parts mode, and CellText renders one
 * cell as text.
 */
#include "export/WorkbookReader.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <memory>
#include <sstream>

namespace tessaro::test {
namespace {

// Debian's interpreter, which has python3-openpyxl; another python3 on PATH may not.
constexpr char kPython[] = "/usr/bin/python3";

// Wraps the text in single quotes for the shell and turns each embedded quote into '\'' (close,
// escaped quote, reopen), so it's.xlsx becomes 'it'\''s.xlsx' and reaches the script as one word.
std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The reader's output for the workbook; nothing after a failure of the current test.
std::string RunReaderText(const std::filesystem::path& path, const std::string& mode) {
  // The mode carries its own leading space (" --layout", " --parts") or is empty, so it is joined
  // without a separator.
  const std::string command = std::string(kPython) + " " + ShellQuote(TESSARO_READ_XLSX_SCRIPT) +
                              mode + " " + ShellQuote(path.string());
  // pclose is the deleter, so the pipe is closed even if reading is cut short; a failed popen
  // leaves the pointer null, the loop is skipped and the status becomes -1.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  char buffer[65536];
  size_t count;
  while (pipe && (count = fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
    output.append(buffer, count);
  // release() hands the pipe to this explicit pclose, whose return value is the script's exit
  // status; without it the deleter would close the pipe a second time.
  const int status = pipe ? pclose(pipe.release()) : -1;
  if (status != 0) {
    ADD_FAILURE() << "the reader could not read " << path;
    return "";
  }
  return output;
}

// The reader's JSON for the workbook; null after a failure of the current test.
Json::Value RunReader(const std::filesystem::path& path, const std::string& mode) {
  const std::string output = RunReaderText(path, mode);
  Json::Value json;
  std::istringstream in(output);
  std::string errors;
  // Empty output is a failure without parsing, so errors may be empty in the message.
  if (output.empty() || !Json::parseFromStream(Json::CharReaderBuilder(), in, &json, &errors)) {
    ADD_FAILURE() << "the reader could not read " << path << ": " << errors;
    return Json::Value();
  }
  return json;
}

}  // namespace

std::vector<SheetContent> ReadWorkbook(const std::filesystem::path& path) {
  std::vector<SheetContent> sheets;
  // After a failure RunReader gives a null value, which has no elements, so the loop does nothing
  // and the result is an empty vector.
  for (const auto& sheet : RunReader(path, "")) {
    SheetContent content{sheet["name"].asString(), {}};
    for (const auto& row : sheet["rows"]) content.rows.emplace_back(row.begin(), row.end());
    sheets.push_back(std::move(content));
  }
  return sheets;
}

std::vector<SheetLayout> ReadLayout(const std::filesystem::path& path) {
  std::vector<SheetLayout> sheets;
  for (const auto& sheet : RunReader(path, " --layout")) {
    SheetLayout layout{
        sheet["name"].asString(), sheet["freeze"].asString(), sheet["filter"].asString(), {}, {}};
    for (const auto& width : sheet["widths"]) layout.widths.push_back(width.asDouble());
    for (const auto& bold : sheet["title_bold"]) layout.title_bold.push_back(bold.asBool());
    sheets.push_back(std::move(layout));
  }
  return sheets;
}

std::string PackageParts(const std::filesystem::path& path) {
  return RunReaderText(path, " --parts");
}

std::string CellText(const Json::Value& cell) {
  if (cell.isNull()) return "<empty>";
  if (cell.isString()) return cell.asString();
  // Integers are handled before the stream path because the stream keeps six significant digits:
  // 1048575 would print as 1.04858e+06 there but prints as 1048575 here.
  if (cell.isIntegral()) return std::to_string(cell.asLargestInt());
  std::ostringstream out;
  // Default stream formatting: 0.5 prints as 0.5 and 0.1234567 as 0.123457.
  out << cell.asDouble();
  return out.str();
}

}  // namespace tessaro::test
