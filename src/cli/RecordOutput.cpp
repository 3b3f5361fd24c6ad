/*
 * Turns a Record, an ordered list of key and JSON value pairs, into one line of JSON, TSV or CSV.
 * A JSON line writes the keys sorted and each key once, keeping its last value, and escapes
 * strings itself. TSV and CSV write every field in record order, so HeaderLine's keys line up with
 * the cells only while records keep one field order. JsonLineBuilder collects typed fields, writes
 * them the same way and then empties itself for the next line.
 */
#include "cli/RecordOutput.h"

#include <json/writer.h>

#include <algorithm>

namespace tessaro::cli {
namespace {

std::string CellText(const Json::Value& value) {
  if (value.isNull()) return "";
  if (value.isString()) return value.asString();
  // Whole numbers are written as 64-bit integers; other values, such as reals, booleans or
  // objects, use the library's styled text.
  if (value.isIntegral()) return std::to_string(value.asInt64());
  return value.toStyledString();
}

std::string TsvCell(std::string value) {
  for (char& c : value) {
    // TSV has no quoting, so tabs and line ends become spaces to keep each record on one line.
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return value;
}

std::string CsvCell(const std::string& value) {
  // Only cells with a comma, quote or line end are quoted, and each quote inside is doubled, so
  // a"b becomes "a""b".
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

const Json::StreamWriterBuilder& OneLineJson() {
  static const Json::StreamWriterBuilder builder = [] {
    Json::StreamWriterBuilder settings;
    settings["indentation"] = "";
    settings["emitUTF8"] = true;
    return settings;
  }();
  return builder;
}

// A value as JsonLine writes it. Text, null and whole numbers, all that the records hold, are
// written here without building anything; other values go to the JSON library.
void AppendJsonValue(const Json::Value& value, std::string* out) {
  if (value.isString()) {
    const char* begin = nullptr;
    const char* end = nullptr;
    value.getString(&begin, &end);
    AppendJsonString(std::string_view(begin, end - begin), out);
  } else if (value.isNull()) {
    *out += "null";
  } else if (value.type() == Json::intValue) {
    *out += std::to_string(value.asLargestInt());
  } else if (value.type() == Json::uintValue) {
    *out += std::to_string(value.asLargestUInt());
  } else {
    *out += Json::writeString(OneLineJson(), value);
  }
}

// The last of each run of equal keys among sorted fields, in place.
template <typename Field, typename KeyOf>
void KeepLastOfEachKey(std::vector<Field>* fields, KeyOf key_of) {
  size_t kept = 0;
  for (size_t i = 0; i < fields->size(); ++i) {
    // An element is kept when it is the last one or its key differs from the next one's key; with
    // a, b, b only the second b stays.
    if (i + 1 == fields->size() || key_of((*fields)[i]) != key_of((*fields)[i + 1])) {
      (*fields)[kept++] = (*fields)[i];
    }
  }
  fields->resize(kept);
}

// The record's fields in the order of a JSON object's keys; of fields sharing a key, the last.
std::vector<const std::pair<std::string, Json::Value>*> KeyOrder(const Record& record) {
  std::vector<const std::pair<std::string, Json::Value>*> fields;
  fields.reserve(record.fields.size());
  for (const auto& field : record.fields) fields.push_back(&field);
  // A stable sort keeps equal keys in record order, so the field kept for a key is the one set
  // last.
  std::stable_sort(fields.begin(), fields.end(),
                   [](const auto* a, const auto* b) { return a->first < b->first; });
  // Pointers are sorted instead of fields, so no value is copied.
  KeepLastOfEachKey(&fields, [](const auto* field) -> const std::string& { return field->first; });
  return fields;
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
  // JSON lines carry their own keys, so they have no header.
  if (format == RecordFormat::kJsonl) return "";
  std::vector<std::string> keys;
  for (const auto& [key, value] : record.fields) keys.push_back(key);
  return Row(keys, format);
}

std::string RecordLine(const Record& record, RecordFormat format) {
  if (format == RecordFormat::kJsonl) {
    std::string line = "{";
    for (const auto* field : KeyOrder(record)) {
      // A comma goes before every field but the first; until then line holds only "{".
      if (line.size() > 1) line += ',';
      AppendJsonString(field->first, &line);
      line += ':';
      AppendJsonValue(field->second, &line);
    }
    return line + "}\n";
  }
  std::vector<std::string> cells;
  // Cells follow record order without dropping duplicate keys, unlike the JSON line.
  for (const auto& [key, value] : record.fields) cells.push_back(CellText(value));
  return Row(cells, format);
}

std::string JsonLine(const Json::Value& object) {
  return Json::writeString(OneLineJson(), object) + "\n";
}

void JsonLineBuilder::Text(std::string_view key, std::string_view value) {
  fields_.push_back({key, Field::Kind::kText, value, 0});
}

void JsonLineBuilder::Number(std::string_view key, long long value) {
  fields_.push_back({key, Field::Kind::kNumber, {}, value});
}

void JsonLineBuilder::Null(std::string_view key) {
  fields_.push_back({key, Field::Kind::kNull, {}, 0});
}

void JsonLineBuilder::AppendTo(std::string* out) {
  std::stable_sort(fields_.begin(), fields_.end(),
                   [](const Field& a, const Field& b) { return a.key < b.key; });
  // This applies the same rule as KeyOrder: sorted keys, with the last value for each.
  KeepLastOfEachKey(&fields_, [](const Field& field) { return field.key; });
  *out += '{';
  for (size_t i = 0; i < fields_.size(); ++i) {
    const Field& field = fields_[i];
    if (i > 0) *out += ',';
    AppendJsonString(field.key, out);
    *out += ':';
    if (field.kind == Field::Kind::kText) {
      AppendJsonString(field.text, out);
    } else if (field.kind == Field::Kind::kNumber) {
      *out += std::to_string(field.number);
    } else {
      *out += "null";
    }
  }
  *out += "}\n";
  // The fields are cleared after writing, so the builder can collect the next line.
  fields_.clear();
}

void AppendJsonString(std::string_view utf8, std::string* out) {
  static constexpr char kHex[] = "0123456789abcdef";
  *out += '"';
  size_t plain = 0;  // the start of the bytes not yet copied
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // Bytes from 0x20 up, except quote and backslash, are copied in runs, so multi-byte UTF-8
    // sequences pass through unchanged.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // Copies the plain run that comes before the byte needing an escape.
    out->append(utf8, plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"':
        *out += "\\\"";
        break;
      case '\\':
        *out += "\\\\";
        break;
      case '\b':
        *out += "\\b";
        break;
      case '\f':
        *out += "\\f";
        break;
      case '\n':
        *out += "\\n";
        break;
      case '\r':
        *out += "\\r";
        break;
      case '\t':
        *out += "\\t";
        break;
      default:
        *out += "\\u00";
        *out += kHex[c >> 4];
        *out += kHex[c & 0xF];
    }
  }
  // Copies the bytes after the last escaped one.
  out->append(utf8, plain, std::string_view::npos);
  *out += '"';
}

}  // namespace tessaro::cli
