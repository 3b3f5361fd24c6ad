#pragma once

#include <json/value.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the commands print: records of named values, as JSON lines or as tab- or comma-separated
// tables with the keys as column titles. The keys are the same in every format, so a script can
// switch formats without renaming anything.
namespace tessaro::cli {

// One record: its fields in column order; values are text, numbers or null.
struct Record {
  std::vector<std::pair<std::string, Json::Value>> fields;

  void Add(std::string key, Json::Value value) {
    fields.emplace_back(std::move(key), std::move(value));
  }
};

enum class RecordFormat { kJsonl, kTsv, kCsv };

// "jsonl", "tsv" or "csv"; nothing for any other name.
std::optional<RecordFormat> ParseRecordFormat(const std::string& name);

// The line of column titles for tsv and csv (the record's keys); empty for jsonl.
std::string HeaderLine(const Record& record, RecordFormat format);

// One record as a line: JSON with its keys in alphabetical order and text as UTF-8, unescaped;
// tab-separated with a value's own tabs and line breaks as spaces; or comma-separated as
// spreadsheets read it, quoted where needed, with CR LF line ends. Null is an empty cell.
std::string RecordLine(const Record& record, RecordFormat format);

// An object as one line of JSON, text as UTF-8 unescaped, keys in alphabetical order.
std::string JsonLine(const Json::Value& object);

// One JSON object line as RecordLine writes a record's (keys sorted, of a repeated key the last
// value), built from text, whole numbers and nulls without allocating per value: the texts are
// views, which must stay valid until AppendTo. Reused from line to line.
class JsonLineBuilder {
 public:
  void Text(std::string_view key, std::string_view value);
  void Number(std::string_view key, long long value);
  void Null(std::string_view key);
  // Appends the line (with its line feed) and empties the builder.
  void AppendTo(std::string* out);

 private:
  struct Field {
    std::string_view key;
    enum class Kind { kText, kNumber, kNull } kind;
    std::string_view text;
    long long number;
  };
  std::vector<Field> fields_;
};

// Appends the text as a JSON string, as JsonLine writes one: in quotes, with quotes, backslashes
// and control characters escaped and every other byte as it is.
void AppendJsonString(std::string_view utf8, std::string* out);

}  // namespace tessaro::cli
