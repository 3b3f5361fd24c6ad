#include "cli/RecordOutput.h"

#include <json/writer.h>

namespace tessaro::cli {
namespace {

std::string CellText(const Json::Value& value) {
  if (value.isNull()) return "";
  if (value.isString()) return value.asString();
  if (value.isIntegral()) return std::to_string(value.asInt64());
  return value.toStyledString();
}

std::string TsvCell(std::string value) {
  for (char& c : value) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return value;
}

std::string CsvCell(const std::string& value) {
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string Row(const std::vector<std::string>& cells, RecordFormat format) {
  const bool csv = format == RecordFormat::kCsv;
  std::string row;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) row += csv ? ',' : '\t';
    row += csv ? CsvCell(cells[i]) : TsvCell(cells[i]);
  }
  return row + (csv ? "\r\n" : "\n");
}

}  // namespace

std::optional<RecordFormat> ParseRecordFormat(const std::string& name) {
  if (name == "jsonl") return RecordFormat::kJsonl;
  if (name == "tsv") return RecordFormat::kTsv;
  if (name == "csv") return RecordFormat::kCsv;
  return std::nullopt;
}

std::string HeaderLine(const Record& record, RecordFormat format) {
  if (format == RecordFormat::kJsonl) return "";
  std::vector<std::string> keys;
  for (const auto& [key, value] : record.fields) keys.push_back(key);
  return Row(keys, format);
}

std::string RecordLine(const Record& record, RecordFormat format) {
  if (format == RecordFormat::kJsonl) {
    Json::Value object(Json::objectValue);
    for (const auto& [key, value] : record.fields) object[key] = value;
    return JsonLine(object);
  }
  std::vector<std::string> cells;
  for (const auto& [key, value] : record.fields) cells.push_back(CellText(value));
  return Row(cells, format);
}

std::string JsonLine(const Json::Value& object) {
  static const Json::StreamWriterBuilder builder = [] {
    Json::StreamWriterBuilder settings;
    settings["indentation"] = "";
    settings["emitUTF8"] = true;
    return settings;
  }();
  return Json::writeString(builder, object) + "\n";
}

}  // namespace tessaro::cli
