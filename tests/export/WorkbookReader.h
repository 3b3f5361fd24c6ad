#pragma once

#include <json/json.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tessaro::test {

// One worksheet as an independent reader (openpyxl) sees it: rows of cells, each a JSON value:
// null for an empty cell, a string or a number.
struct SheetContent {
  std::string name;
  std::vector<std::vector<Json::Value>> rows;
};

// Reads every worksheet of the workbook; fails the current test (and returns nothing) when the
// reader cannot open it.
std::vector<SheetContent> ReadWorkbook(const std::filesystem::path& path);

// How a worksheet presents itself: the frozen pane's top-left cell ("A2"), the filter range
// ("A1:J3"), each column's width and whether each title cell is bold.
struct SheetLayout {
  std::string name;
  std::string freeze;
  std::string filter;
  std::vector<double> widths;
  std::vector<bool> title_bold;
};

// Reads the layout of every worksheet; fails the current test (and returns nothing) when the
// reader cannot open the workbook.
std::vector<SheetLayout> ReadLayout(const std::filesystem::path& path);

// Every part of the workbook's package but the one that holds the time of writing, as one text:
// two workbooks written from the same rows give the same text.
std::string PackageParts(const std::filesystem::path& path);

// The cell as the test compares it: text as UTF-8, null as "<empty>", numbers in decimal.
std::string CellText(const Json::Value& cell);

}  // namespace tessaro::test
