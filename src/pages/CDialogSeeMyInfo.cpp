/*
 * Fills the read-only view of one owned domain. OnInitDialog loads a MyDomainRecord by the rowid
 * set beforehand and copies each field named in kFields into its edit. The table pairs edit ids
 * with pointers to record members, so showing one more field takes one more row in the table.
 */
#include "pages/CDialogSeeMyInfo.h"

#include "skin/CSKEdit.h"
#include "skin/CSKImageButton.h"
#include "skin/DialogResult.h"
#include "store/MyDomainRecord.h"
#include "store/MyDomainStore.h"
#include "ui_143.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 143;
constexpr int kOkButton = 1347;
constexpr int kCancelButton = 1348;

// The edits and the record field each one shows.
struct Field {
  int edit_id;
  std::u16string MyDomainRecord::*field;
};
constexpr Field kFields[] = {
    {1227, &MyDomainRecord::domain_name},
    {1228, &MyDomainRecord::status},
    {1229, &MyDomainRecord::registrant_organization},
    {1230, &MyDomainRecord::registrant_name},
    {1231, &MyDomainRecord::registration_date},
    {1232, &MyDomainRecord::expiration_date},
    {1135, &MyDomainRecord::template_name},
    {1134, &MyDomainRecord::my_group},
    {1233, &MyDomainRecord::name_server},
    {1137, &MyDomainRecord::is_regist_remind},
    {1136, &MyDomainRecord::is_auto_renew},
    {1140, &MyDomainRecord::name_remarks},
    {1141, &MyDomainRecord::varnel_id},
};

}  // namespace

CDialogSeeMyInfo::CDialogSeeMyInfo(QWidget* parent) : CSKDialog(kTemplateId, parent) {
  Ui::Dialog143().setupUi(this);
  // 确定 and 取消 both end the dialog with kIdCancel, so a caller cannot tell them apart by the
  // result.
  for (int button : {kOkButton, kCancelButton}) {
    connect(Control<CSKImageButton>(button), &QAbstractButton::clicked, this,
            [this] { done(kIdCancel); });
  }
}

CDialogSeeMyInfo::~CDialogSeeMyInfo() = default;

void CDialogSeeMyInfo::OnInitDialog() {
  CSKDialog::OnInitDialog();
  MyDomainRecord record;
  MyDomainStore::Instance().GetInfoByRowID(&record, row_id_);
  for (const Field& field : kFields) {
    auto* edit = Control<CSKEdit>(field.edit_id);
    // record.*field.field reads the member that the table row names.
    edit->setText(QString::fromStdU16String(record.*field.field));
    edit->setCursorPosition(0);  // a long value shows its beginning
  }
}

}  // namespace tessaro
