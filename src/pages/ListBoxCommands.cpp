/*
 * Implements the Import, Export, Clear and Copy commands of a list box, each acting on the
 * CSKListEdit it is given. Import and Export ask for a file through the current DialogHost. They
 * read or write it through TxtExport under a BusyCursor and report through message boxes.
 */
#include "pages/ListBoxCommands.h"

#include <filesystem>
#include <string>

#include "base/StrRes.h"
#include "base/TextFormat.h"
#include "export/TxtExport.h"
#include "pages/BusyCursor.h"
#include "pages/ExportFileDialog.h"
#include "pages/ShowExportResult.h"
#include "skin/CSKListEdit.h"
#include "skin/CSKMessagebox.h"
#include "skin/DialogHost.h"
#include "skin/DialogResult.h"

namespace tessaro::ListBoxCommands {
namespace {

constexpr int kUnreadableText = 740;
constexpr int kTooLargeText = 741;
constexpr int kImportFailedCaption = 742;
const QString kTxtFilter = QStringLiteral("Txt Files (*.txt)|*.txt|");

const std::u16string& Text(int number) { return StrRes::Instance().Get(number); }

std::filesystem::path PathOf(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

}  // namespace

void Import(CSKListEdit* box) {
  DialogHost::FileRequest request;
  request.save = false;
  request.extension = QStringLiteral("txt");
  request.filter = kTxtFilter;
  const QString path = DialogHost::Current().FileName(request);
  if (path.isEmpty()) return;
  std::u16string text;
  bool too_large = false;
  bool loaded = false;
  {
    BusyCursor busy;
    loaded = TxtExport::LoadTxtIntoEdit(PathOf(path), &text, &too_large);
    // The text replaces the box's contents only after a successful load.
    if (loaded) box->TakeText(std::move(text));
  }
  if (loaded) return;
  // The limit is shown in whole MiB, rounded down: for instance, 3,670,016 bytes shifted right by
  // 20 give 3.
  const std::int64_t limit_mib = static_cast<std::int64_t>(TxtExport::kMaxEditFileBytes >> 20);
  ShowMessageBox(Text(kImportFailedCaption),
                 too_large ? FormatText(Text(kTooLargeText), {limit_mib}) : Text(kUnreadableText),
                 kNoticeBox);
}

void Export(const CSKListEdit& box, const QString& name) {
  DialogHost::FileRequest request;
  request.save = true;
  request.extension = QStringLiteral("txt");
  request.default_name = name;
  request.filter = kTxtFilter;
  // A cancelled dialog stays empty, and a name without an extension gets ".txt".
  const QString path = ExportFileDialog::TxtPath(DialogHost::Current().FileName(request));
  if (path.isEmpty()) return;
  bool written = false;
  {
    BusyCursor busy;
    written = TxtExport::SaveEditAsTxt(box.Text(), PathOf(path));
  }
  ShowExportResult(written, path);
}

void Clear(CSKListEdit* box) { box->Clear(); }

void Copy(CSKListEdit* box) {
  BusyCursor busy;
  // Selecting first makes Copy take the whole text, which stays selected afterwards.
  box->SelectAll();
  box->Copy();
}

}  // namespace tessaro::ListBoxCommands
