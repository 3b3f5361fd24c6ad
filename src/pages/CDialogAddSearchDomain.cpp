/*
 * Dialog 144 connects its OK button to OnOk, which adds each trimmed line of the names box to the
 * process-wide QueryEngine, and connects its Cancel button to done(kIdCancel).
 */
#include "pages/CDialogAddSearchDomain.h"

#include "listtools/BoxText.h"
#include "pages/BusyCursor.h"
#include "query/QueryEngine.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListEdit.h"
#include "skin/DialogResult.h"
#include "ui_144.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 144;
constexpr int kNamesEdit = 1235;
constexpr int kOkButton = 1236;
constexpr int kCancelButton = 1350;

}  // namespace

CDialogAddSearchDomain::CDialogAddSearchDomain(QWidget* parent) : CSKDialog(kTemplateId, parent) {
  Ui::Dialog144().setupUi(this);
  connect(Control<CSKImageButton>(kOkButton), &QAbstractButton::clicked, this,
          &CDialogAddSearchDomain::OnOk);
  connect(Control<CSKImageButton>(kCancelButton), &QAbstractButton::clicked, this,
          [this] { done(kIdCancel); });
}

CDialogAddSearchDomain::~CDialogAddSearchDomain() = default;

void CDialogAddSearchDomain::OnOk() {
  {
    BusyCursor busy;  // a paste of many names takes a moment
    QueryEngine& engine = QueryEngine::Instance();
    for (const std::u16string& line :
         BoxText::TrimmedLines(Control<CSKListEdit>(kNamesEdit)->Text())) {
      // The engine's answer is not checked, so lines it does not take are dropped without notice.
      engine.Add(line);
    }
  }
  // done comes after the inner scope, so the busy cursor is already restored when the dialog
  // closes.
  done(kIdOk);
}

}  // namespace tessaro
