/*
 * Reports an export's outcome with message boxes from StrRes and, on request, opens the written
 * file through Shell.
 */
#include "pages/ShowExportResult.h"

#include <filesystem>

#include "base/StrRes.h"
#include "platform/Shell.h"
#include "skin/CSKMessagebox.h"
#include "skin/DialogResult.h"

namespace tessaro {
namespace {

constexpr int kOpenNowText = 511;
constexpr int kFailedText = 512;
constexpr int kWrittenCaption = 513;
constexpr int kFailedCaption = 514;
constexpr int kCannotOpenText = 515;
constexpr int kCannotOpenCaption = 516;

const std::u16string& Text(int number) { return StrRes::Instance().Get(number); }

}  // namespace

void ShowExportResult(bool written, const QString& path) {
  if (!written) {
    ShowMessageBox(Text(kFailedCaption), Text(kFailedText), kNoticeBox);
    return;
  }
  // Any answer but Yes ends here without opening the file.
  if (ShowMessageBox(Text(kWrittenCaption), Text(kOpenNowText), kQuestionBox) != kIdYes) return;
  // The path is the QString the user chose, converted to a filesystem path.
  if (!Shell::OpenFile(std::filesystem::path(path.toStdU16String()))) {
    ShowMessageBox(Text(kCannotOpenCaption), Text(kCannotOpenText), kNoticeBox);
  }
}

}  // namespace tessaro
