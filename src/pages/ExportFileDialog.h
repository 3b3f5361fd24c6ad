#pragma once

#include <QString>

// The save dialogs of the pages' exports, through the DialogHost: a TXT list (proposed name
// "文档01") and a workbook ("表格01"). Both ask before replacing a file; each returns the path to
// write, or the empty text when the user cancelled.
namespace tessaro::ExportFileDialog {

QString AskTxtPath();
QString AskWorkbookPath();

// The path a TXT list is written to: a name without an extension gets ".txt".
QString TxtPath(const QString& chosen);
// The path a workbook is written to. The file written is xlsx, so a name ending in ".xls" ends
// in ".xlsx" instead, and any other name gets ".xlsx" added; no program is told a wrong format.
QString WorkbookPath(const QString& chosen);

}  // namespace tessaro::ExportFileDialog
