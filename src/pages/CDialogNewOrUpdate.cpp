/*
 * Edits or shows one domain's WHOIS data in a modal dialog. The header, caption, OK text and the
 * name edit's read-only state follow the mode set before the dialog runs. OnInitDialog loads the
 * record, from QueryEngine by index or from OtherDomainStore by rowid (nothing in add mode), turns
 * its dates into check box and picker state, and fills the edits from kTextFields. OK reads the
 * edits back in add and edit mode, refuses an empty name when adding, then closes. Record rebuilds
 * a WhoisResult from record_ and the two date fields.
 */
#include "pages/CDialogNewOrUpdate.h"

#include <QCheckBox>
#include <QDateEdit>
#include <chrono>

#include "base/StrRes.h"
#include "base/Text.h"
#include "platform/DateParse.h"
#include "query/QueryEngine.h"
#include "skin/CSKEdit.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKMessagebox.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "store/OtherDomainStore.h"
#include "ui_136.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 136;
constexpr int kHeader = 1323;
constexpr int kOkButton = 3;
constexpr int kCancelButton = 1332;
constexpr int kNameEdit = 1171;
constexpr int kNoNameText = 250;
constexpr int kNoNameCaption = 251;

// The edits and the record field each one shows.
struct TextField {
  int edit_id;
  std::u16string WhoisResult::*field;
};
// ShowRecord, ReadControls and Record all walk this table, so a field added here is shown, read
// back and returned.
constexpr TextField kTextFields[] = {
    {kNameEdit, &WhoisResult::domain},
    {1172, &WhoisResult::registrant_status},
    {1129, &WhoisResult::sponsoring_registrar},
    {1128, &WhoisResult::registrant_organization},
    {1131, &WhoisResult::registrant_name},
    {1130, &WhoisResult::administrative_email},
    {1132, &WhoisResult::status},
    {1133, &WhoisResult::name_server},
};

// Header, caption and OK button texts of each mode.
struct ModeTexts {
  int header;
  int caption;
  int ok;
};
// Indexed through TextsOf: add, then edit, then both view modes sharing the third entry.
constexpr ModeTexts kModeTexts[] = {{246, 240, 240}, {247, 241, 241}, {248, 242, 243}};

const ModeTexts& TextsOf(int mode) {
  // kView, kViewResult and any other value all map to index 2.
  return kModeTexts[mode == CDialogNewOrUpdate::kAdd    ? 0
                    : mode == CDialogNewOrUpdate::kEdit ? 1
                                                        : 2];
}

QString Text(int number) { return QString::fromStdU16String(StrRes::Instance().Get(number)); }

// Converts field by field; chrono months and days convert only to unsigned, hence the double
// casts.
QDate ToQDate(const std::chrono::year_month_day& date) {
  return QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
               static_cast<int>(static_cast<unsigned>(date.day())));
}

// Builds a year_month_day from the picker's date and formats it with DateParse.
std::u16string FormatDate(const QDate& date) {
  return DateParse::FormatDate(std::chrono::year_month_day(
      std::chrono::year(date.year()), std::chrono::month(static_cast<unsigned>(date.month())),
      std::chrono::day(static_cast<unsigned>(date.day()))));
}

}  // namespace

CDialogNewOrUpdate::CDialogNewOrUpdate(QWidget* parent)
    : CSKDialog(kTemplateId, parent),
      registration_{1162, 1174, QDate::currentDate()},
      expiration_{1163, 1175, QDate::currentDate()} {
  Ui::Dialog136().setupUi(this);
  connect(Control<CSKImageButton>(kOkButton), &QAbstractButton::clicked, this,
          &CDialogNewOrUpdate::OnOk);
  connect(Control<CSKImageButton>(kCancelButton), &QAbstractButton::clicked, this,
          [this] { done(kIdCancel); });
  // Each lambda keeps a pointer to a member field, which lives as long as the dialog.
  for (DateField* field : {&registration_, &expiration_}) {
    connect(Check(*field), &QCheckBox::clicked, this,
            [this, field](bool checked) { OnDateChecked(field, checked); });
  }
}

CDialogNewOrUpdate::~CDialogNewOrUpdate() = default;

QCheckBox* CDialogNewOrUpdate::Check(const DateField& field) const {
  return Control<QCheckBox>(field.check_id);
}

QDateEdit* CDialogNewOrUpdate::Picker(const DateField& field) const {
  return Control<QDateEdit>(field.picker_id);
}

void CDialogNewOrUpdate::OnInitDialog() {
  CSKDialog::OnInitDialog();
  SetTexts();
  // Only a new entry may set the name; in the other modes the name edit is read-only.
  Control<CSKEdit>(kNameEdit)->setReadOnly(mode_ != kAdd);
  if (mode_ != kAdd) Load();
  ShowRecord();
}

void CDialogNewOrUpdate::SetTexts() {
  const ModeTexts& texts = TextsOf(mode_);
  Control<CSKStatic>(kHeader)->setText(Text(texts.header));
  setWindowTitle(Text(texts.caption));
  Control<CSKImageButton>(kOkButton)->setText(Text(texts.ok));
}

void CDialogNewOrUpdate::Load() {
  if (mode_ == kViewResult) {
    // Here key_ is an index into the query results; in the other modes it is a rowid in
    // OtherDomainStore.
    record_ = QueryEngine::Instance().Item(key_);
  } else {
    OtherDomainStore::Instance().GetInfoByRowID(&record_, key_);
  }
  // Dates become field state before ShowRecord copies that state to the controls.
  ShowDate(record_.registration_date, &registration_);
  ShowDate(record_.expiration_date, &expiration_);
}

// A date the parser does not take (an empty one too) counts as no date: its box is cleared and
// its picker keeps today.
void CDialogNewOrUpdate::ShowDate(const std::u16string& text, DateField* field) {
  const auto parsed = DateParse::ParseDate(text);
  field->used = parsed.has_value();
  if (parsed) field->date = ToQDate(*parsed);
}

void CDialogNewOrUpdate::ShowRecord() {
  for (const TextField& text : kTextFields) {
    Control<CSKEdit>(text.edit_id)->setText(QString::fromStdU16String(record_.*text.field));
  }
  for (DateField* field : {&registration_, &expiration_}) {
    Check(*field)->setChecked(field->used);
    Picker(*field)->setDate(field->date);
    // A picker is enabled only while its box is checked; OnDateChecked keeps this rule afterwards.
    Picker(*field)->setEnabled(field->used);
  }
}

void CDialogNewOrUpdate::OnDateChecked(DateField* field, bool checked) {
  // used decides Record's result: an unchecked date comes back empty.
  field->used = checked;
  Picker(*field)->setEnabled(checked);
}

void CDialogNewOrUpdate::ReadControls() {
  for (const TextField& text : kTextFields) {
    record_.*text.field = Control<CSKEdit>(text.edit_id)->text().toStdU16String();
  }
  // A name of blanks only names nothing; blanks around a name are no part of it.
  record_.domain = Trim(record_.domain);
  // Dates are read even when unchecked; Record ignores them then.
  for (DateField* field : {&registration_, &expiration_}) field->date = Picker(*field)->date();
}

void CDialogNewOrUpdate::OnOk() {
  // The view modes keep the loaded record as it is; only add and edit read the controls.
  if (mode_ == kAdd || mode_ == kEdit) ReadControls();
  // Only adding demands a name; in edit mode the name edit is read-only.
  if (mode_ == kAdd && record_.domain.empty()) {
    ShowMessageBox(StrRes::Instance().Get(kNoNameCaption), StrRes::Instance().Get(kNoNameText),
                   kNoticeBox);
    return;
  }
  done(kIdOk);
}

WhoisResult CDialogNewOrUpdate::Record() const {
  WhoisResult record;
  record.row_id = record_.row_id;
  for (const TextField& text : kTextFields) record.*text.field = record_.*text.field;
  // An unchecked date leaves its field empty rather than taking the picker's date.
  if (registration_.used) record.registration_date = FormatDate(registration_.date);
  if (expiration_.used) record.expiration_date = FormatDate(expiration_.date);
  return record;
}

}  // namespace tessaro
