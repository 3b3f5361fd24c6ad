/*
 * Checks the two static path rules ExportFileDialog applies to a chosen file name before writing,
 * one for workbooks and one for txt lists.
 */
#include <gtest/gtest.h>

#include "pages/ExportFileDialog.h"

namespace tessaro {
namespace {

// A .xlsx path in any case stays as it is, .xls in any case becomes .xlsx, and any other or
// missing extension gets .xlsx appended. An empty path stays empty.
TEST(ExportFileDialogTest, AWorkbookIsNamedForTheFormatWritten) {
  const std::pair<const char*, const char*> cases[] = {
      {"/tmp/表格01.xlsx", "/tmp/表格01.xlsx"},
      {"/tmp/a.XLSX", "/tmp/a.XLSX"},
      {"/tmp/a.xls", "/tmp/a.xlsx"},
      {"/tmp/a.XLS", "/tmp/a.xlsx"},
      {"/tmp/a", "/tmp/a.xlsx"},
      {"/tmp/a.v2", "/tmp/a.v2.xlsx"},
      {"/tmp/a.xls.txt", "/tmp/a.xls.txt.xlsx"},
      {"", ""},
  };
  for (const auto& [chosen, written] : cases) {
    EXPECT_EQ(ExportFileDialog::WorkbookPath(QString::fromUtf8(chosen)), QString::fromUtf8(written))
        << chosen;
  }
}

// .txt is appended only when the name has no extension at all; other extensions such as .lst are
// kept.
TEST(ExportFileDialogTest, ATxtListGetsItsExtensionOnlyWhenItHasNone) {
  const std::pair<const char*, const char*> cases[] = {
      {"/tmp/文档01", "/tmp/文档01.txt"},
      {"/tmp/a.txt", "/tmp/a.txt"},
      {"/tmp/a.lst", "/tmp/a.lst"},
      {"", ""},
  };
  for (const auto& [chosen, written] : cases) {
    EXPECT_EQ(ExportFileDialog::TxtPath(QString::fromUtf8(chosen)), QString::fromUtf8(written))
        << chosen;
  }
}

}  // namespace
}  // namespace tessaro
