/*
 * The add-account dialog. It checks locally that an id and a password were typed and that the id
 * is not already stored, then hands the pair to the shared registrar check. Only after the
 * registrar's yes is the account stored, the id kept in bound_id_, and the dialog ended with
 * kIdOk; Cancel ends it with kIdCancel.
 */
#include "app/CDialogAddVarnelID.h"

#include "base/StrRes.h"
#include "base/Text.h"
#include "registrar/AccountStore.h"
#include "skin/CSKEdit.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "ui_138.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 138;
constexpr int kIdBox = 1124;
constexpr int kPasswordBox = 1126;
constexpr int kAddButton = 1113;
constexpr int kCancelButton = 1112;
constexpr int kStatusLine = 1210;
constexpr int kNoIdText = 290;
constexpr int kNoPasswordText = 291;
constexpr int kAlreadyBoundText = 292;
constexpr int kCheckingText = 293;
constexpr int kBoundText = 294;
constexpr int kNotStoredText = 296;

// Looks up the numbered string resource shown on the status line.
QString Text(int number) { return QString::fromStdU16String(StrRes::Instance().Get(number)); }

}  // namespace

CDialogAddVarnelID::CDialogAddVarnelID(QWidget* parent) : CAccountDialog(kTemplateId, parent) {
  Ui::Dialog138().setupUi(this);
  // Here the id box is a plain edit, so it serves as both the whole id field and its text box.
  id_ = Control<CSKEdit>(kIdBox);
  SetControls(id_, id_, Control<CSKEdit>(kPasswordBox), Control<CSKImageButton>(kAddButton),
              Control<CSKStatic>(kStatusLine));
  connect(Control<CSKImageButton>(kCancelButton), &QAbstractButton::clicked, this,
          [this] { done(kIdCancel); });
}

CDialogAddVarnelID::~CDialogAddVarnelID() = default;

void CDialogAddVarnelID::OnInitDialog() {
  CAccountDialog::OnInitDialog();
  id_->setFocus(Qt::OtherFocusReason);
}

void CDialogAddVarnelID::OnAction() {
  // The id is trimmed but the password is taken as typed: "  abc " becomes "abc", while spaces in
  // a password are kept.
  const std::u16string varnel_id = Trim(id_->text().toStdU16String());
  const std::u16string typed = password()->text().toStdU16String();
  // An empty id is reported before an empty password, so only one message shows at a time.
  if (varnel_id.empty()) return SetStatus(Text(kNoIdText));
  if (typed.empty()) return SetStatus(Text(kNoPasswordText));
  // From here on the box shows the id as it is checked and stored: trimmed.
  id_->setText(QString::fromStdU16String(varnel_id));
  // A duplicate is refused locally, before any request reaches the registrar.
  if (AccountStore::Contains(varnel_id)) return SetStatus(Text(kAlreadyBoundText));
  // The lambda holds its own copies of the id and password, because it runs later on the UI thread
  // after these locals are gone.
  Check(varnel_id, typed, Text(kCheckingText),
        [this, varnel_id, typed] { OnVerified(varnel_id, typed); });
}

void CDialogAddVarnelID::OnVerified(const std::u16string& varnel_id,
                                    const std::u16string& password) {
  // If storing fails, the dialog stays open with the message and bound_id_ is left unset.
  if (!AccountStore::Add(varnel_id, password)) return SetStatus(Text(kNotStoredText));
  // Set before done, so whoever opened the dialog can read it once the dialog returns kIdOk.
  bound_id_ = varnel_id;
  SetStatus(Text(kBoundText));
  done(kIdOk);
}

}  // namespace tessaro
