/*
 * Binds a list page's filter controls, found by id on the page, to the store's DomainFilter. The
 * constructor fills the combo boxes and switches both date ranges off, wiring each check box to
 * its pickers. ReadInto validates the prefix lengths before it clears and rewrites any criterion.
 * As a child QObject of the page, the form and its connections live as long as the page.
 */
#include "pages/DomainFilterForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <optional>

#include "base/StrRes.h"
#include "base/Text.h"
#include "skin/CSKDialog.h"
#include "skin/CSKMessagebox.h"
#include "skin/DialogResult.h"
#include "store/DomainFilter.h"

namespace tessaro {
namespace {

// The three position texts are the consecutive resources 222, 223 and 224, and their order sets
// the index that ReadInto stores.
constexpr int kFirstPositionText = 222;  // anywhere, at the start, at the end
constexpr int kPositionCount = 3;
constexpr int kEverySuffix = 221;
constexpr int kSuffixList = 220;
constexpr int kBadLengthsText = 120;
constexpr int kBadLengthsCaption = 121;

const std::u16string& Text(int number) { return StrRes::Instance().Get(number); }

// Dates leave the form as zero-padded year-month-day text, ten characters long.
std::u16string DateText(const QDateEdit* picker) {
  return picker->date().toString(QStringLiteral("yyyy-MM-dd")).toStdU16String();
}

}  // namespace

DomainFilterForm::DomainFilterForm(CSKDialog* page, const Ids& ids)
    : QObject(page), page_(page), ids_(ids) {
  SetUpDateRange(ids_.registration);
  SetUpDateRange(ids_.expiration);
  for (int id : {ids_.prefix_min, ids_.prefix_max}) {
    page_->Control<QLineEdit>(id)->setText(QStringLiteral("0"));
  }
  auto* position = page_->Control<QComboBox>(ids_.position);
  for (int i = 0; i < kPositionCount; ++i) {
    position->addItem(QString::fromStdU16String(Text(kFirstPositionText + i)));
  }
  position->setCurrentIndex(0);
  auto* suffix = page_->Control<QComboBox>(ids_.suffix);
  for (const std::u16string& choice : SuffixChoices(Text(kEverySuffix), Text(kSuffixList))) {
    suffix->addItem(QString::fromStdU16String(choice));
  }
  suffix->setCurrentIndex(0);
}

void DomainFilterForm::SetUpDateRange(const DateRangeIds& ids) {
  auto* check = page_->Control<QCheckBox>(ids.check);
  check->setChecked(false);
  QDateEdit* pickers[] = {page_->Control<QDateEdit>(ids.from), page_->Control<QDateEdit>(ids.to)};
  for (QDateEdit* picker : pickers) {
    picker->setDate(QDate::currentDate());
    picker->setEnabled(false);
  }
  // The lambda copies the two picker pointers because the local array ends with this call; with
  // `this` as context, the connection ends with the form.
  connect(check, &QCheckBox::toggled, this, [pickers = std::to_array(pickers)](bool checked) {
    for (QDateEdit* picker : pickers) picker->setEnabled(checked);
  });
}

bool DomainFilterForm::ReadInto(DomainFilter* filter) const {
  const std::optional<PrefixLengths> lengths =
      ParsePrefixLengths(page_->Control<QLineEdit>(ids_.prefix_min)->text().toStdU16String(),
                         page_->Control<QLineEdit>(ids_.prefix_max)->text().toStdU16String());
  // This is checked before ResetCriteria, so a refused search leaves the previous criteria and
  // results in place.
  if (!lengths) {
    ShowMessageBox(Text(kBadLengthsCaption), Text(kBadLengthsText), kNoticeBox);
    return false;
  }
  filter->ResetCriteria();
  ReadDateRange(ids_.registration, &filter->registration_from, &filter->registration_to);
  ReadDateRange(ids_.expiration, &filter->expiration_from, &filter->expiration_to);
  filter->prefix_min = lengths->minimum;
  filter->prefix_max = lengths->maximum;
  // A domain name holds no blanks, so blanks typed around a keyword would only find nothing.
  filter->keyword = Trim(page_->Control<QLineEdit>(ids_.keyword)->text().toStdU16String());
  // Stored as the index 0, 1 or 2, in the order the constructor added the texts.
  filter->keyword_position = page_->Control<QComboBox>(ids_.position)->currentIndex();
  // The suffix is kept as the entry's shown text, not its index.
  filter->suffix = page_->Control<QComboBox>(ids_.suffix)->currentText().toStdU16String();
  return true;
}

void DomainFilterForm::ReadDateRange(const DateRangeIds& ids, std::u16string* from,
                                     std::u16string* to) const {
  if (!page_->Control<QCheckBox>(ids.check)->isChecked()) return;
  *from = DateText(page_->Control<QDateEdit>(ids.from));
  *to = DateText(page_->Control<QDateEdit>(ids.to));
}

}  // namespace tessaro
