#include <gtest/gtest.h>
#include <json/writer.h>

#include <cstdint>
#include <limits>

#include "cli/RecordOutput.h"

namespace tessaro::cli {
namespace {

// The line the JSON library writes for the record: an object of its fields, one line, text as
// UTF-8. The command line's own writer must give the very same bytes.
std::string LibraryLine(const Record& record) {
  Json::Value object(Json::objectValue);
  for (const auto& [key, value] : record.fields) object[key] = value;
  Json::StreamWriterBuilder settings;
  settings["indentation"] = "";
  settings["emitUTF8"] = true;
  return Json::writeString(settings, object) + "\n";
}

// Every byte below 0x80 alone and in company, text in several scripts, bytes that are no UTF-8.
std::vector<std::string> HardTexts() {
  std::vector<std::string> texts = {"",
                                    "plain",
                                    "quote \" backslash \\ slash /",
                                    "已注册 中国.cn 😀",
                                    std::string("nul \0 inside", 12),
                                    "tab\tline\nreturn\r\b\f\x1f\x7f",
                                    "\xFF\xFE bad \xC3",
                                    "\\u0041 not an escape"};
  std::string every_ascii;
  for (int c = 0; c < 0x80; ++c) {
    every_ascii += static_cast<char>(c);
    texts.push_back(std::string(1, static_cast<char>(c)));
  }
  texts.push_back(every_ascii);
  return texts;
}

TEST(RecordOutputTest, JsonLinesAreTheLibrarysBytesForEveryText) {
  for (const std::string& text : HardTexts()) {
    Record record;
    record.Add("text", text);
    record.Add(text.empty() ? "empty" : text, 1);
    EXPECT_EQ(RecordLine(record, RecordFormat::kJsonl), LibraryLine(record))
        << "text of " << text.size() << " bytes";
  }
}

TEST(RecordOutputTest, JsonLinesSortKeysAndWriteEveryKindOfValueAsTheLibraryDoes) {
  Record record;
  record.Add("state_name", "registered");
  record.Add("domain", "example.com");
  record.Add("state", Json::Value());
  record.Add("rowid", 42);
  record.Add("big", std::numeric_limits<std::uint64_t>::max());
  record.Add("small", std::numeric_limits<std::int64_t>::min());
  record.Add("real", 2.5);
  record.Add("whole_real", 3.0);
  record.Add("flag", true);
  record.Add("Upper", "sorts first");
  record.Add("domain", "the later value of a repeated key wins");
  Json::Value list(Json::arrayValue);
  list.append("a");
  list.append(1);
  record.Add("list", list);
  EXPECT_EQ(RecordLine(record, RecordFormat::kJsonl), LibraryLine(record));
  EXPECT_EQ(RecordLine(Record{}, RecordFormat::kJsonl), LibraryLine(Record{}));
}

}  // namespace
}  // namespace tessaro::cli
