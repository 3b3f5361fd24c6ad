#include "pages/CDialogUpdateLog.h"

#include "skin/CSKImageButton.h"
#include "skin/CSKMultiLineEdit.h"
#include "skin/DialogResult.h"
#include "ui_139.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 139;
constexpr int kLogBox = 1221;
constexpr int kOkButton = 1237;

}  // namespace

CDialogUpdateLog::CDialogUpdateLog(QWidget* parent) : CSKDialog(kTemplateId, parent) {
  Ui::Dialog139().setupUi(this);
  connect(Control<CSKImageButton>(kOkButton), &QAbstractButton::clicked, this,
          [this] { done(kIdOk); });
}

CDialogUpdateLog::~CDialogUpdateLog() = default;

void CDialogUpdateLog::OnInitDialog() {
  CSKDialog::OnInitDialog();
  auto* box = Control<CSKMultiLineEdit>(kLogBox);
  // An error message from the registrar can be long; the user reads it whole without scrolling
  // sideways.
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QString text = QString::fromStdU16String(log_);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  box->setPlainText(text.trimmed());
  Control(kOkButton)->setFocus();
}

}  // namespace tessaro
