/*
 * Fills the reminder list from the reminder store each time the window is shown. The list control
 * pulls each cell's text from the held entries by row and column. 确定 only hides the window, and
 * showEvent reloads before the base class shows it, so the rows are current when it appears.
 */
#include "app/CDialogExpireRemind.h"

#include <QHeaderView>

#include "base/StrRes.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "store/Reminders.h"
#include "ui_140.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 140;
constexpr int kList = 1111;
constexpr int kOkButton = 1238;
constexpr int kFirstColumnTitle = 583;
// The column loop takes its count from this array, and column n's title is string
// kFirstColumnTitle + n, so column 2 uses 585.
constexpr int kColumnWidths[] = {100, 150, 80};

}  // namespace

CDialogExpireRemind::CDialogExpireRemind() : CSKDialog(kTemplateId) {
  Ui::Dialog140().setupUi(this);
  connect(Control<CSKImageButton>(kOkButton), &QAbstractButton::clicked, this, [this] { hide(); });
}

void CDialogExpireRemind::OnInitDialog() {
  CSKDialog::OnInitDialog();
  auto* list = Control<CSKListCtrl>(kList);
  list->setShowGrid(true);
  for (int column = 0; column < static_cast<int>(std::size(kColumnWidths)); ++column) {
    list->InsertColumn(
        column, QString::fromStdU16String(StrRes::Instance().Get(kFirstColumnTitle + column)),
        kColumnWidths[column]);
  }
  // The owner column takes what the window has left.
  list->horizontalHeader()->setStretchLastSection(true);
  // Column 0 gives the name, column 1 the expiry date, and any other column the owner. The row
  // must be below entries_.size(), which Reload keeps in step with the item count.
  list->SetTextSource([this](int row, int column) {
    const ReminderEntry& entry = entries_[row];
    return QString::fromStdU16String(column == 0   ? entry.domain_name
                                     : column == 1 ? entry.expiration_date
                                                   : entry.owner);
  });
}

void CDialogExpireRemind::showEvent(QShowEvent* event) {
  Reload();
  CSKDialog::showEvent(event);
}

void CDialogExpireRemind::Reload() {
  auto* list = Control<CSKListCtrl>(kList);
  // The count drops to zero before entries_ is replaced, so no row of the old count is read from
  // the new, possibly shorter, vector.
  list->SetItemCount(0);
  entries_ = Reminders::DueEntries();
  list->SetItemCount(static_cast<int>(entries_.size()));
}

}  // namespace tessaro
