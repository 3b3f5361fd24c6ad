/*
 * Wires a list page's paging controls to its PageCursor. The previous, next and jump controls all
 * route through Go. Go moves the cursor, redraws the controls and emits PageChosen only when the
 * cursor accepts the page.
 */
#include "pages/PagingBar.h"

#include <QLineEdit>

#include "base/StrRes.h"
#include "base/TextFormat.h"
#include "skin/CSKDialog.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKStatic.h"
#include "store/PageCursor.h"

namespace tessaro {
namespace {

constexpr int kPageLabelFormat = 715;

}  // namespace

PagingBar::PagingBar(CSKDialog* page, const Ids& ids, PageCursor* cursor)
    : QObject(page), page_(page), ids_(ids), cursor_(cursor) {
  connect(page_->Control<CSKImageButton>(ids_.previous), &QAbstractButton::clicked, this,
          [this] { Go(cursor_->current() - 1); });
  connect(page_->Control<CSKImageButton>(ids_.next), &QAbstractButton::clicked, this,
          [this] { Go(cursor_->current() + 1); });
  auto* jump = page_->Control<QLineEdit>(ids_.jump);
  // The jump box starts on page 1 and keeps whatever is typed afterwards.
  jump->setText(QStringLiteral("1"));
  connect(jump, &QLineEdit::returnPressed, this, &PagingBar::OnJump);
}

void PagingBar::Show() {
  page_->Control<CSKStatic>(ids_.label)
      ->setText(QString::fromStdU16String(FormatText(StrRes::Instance().Get(kPageLabelFormat),
                                                     {cursor_->current(), cursor_->count()})));
  page_->Control(ids_.previous)->setEnabled(cursor_->HasPrevious());
  page_->Control(ids_.next)->setEnabled(cursor_->HasNext());
}

void PagingBar::Go(int page) {
  if (!cursor_->GoTo(page)) return;
  Show();
  emit PageChosen();
}

// A text that names no page of the list changes nothing, without a word.
void PagingBar::OnJump() {
  Go(cursor_->PageNamed(page_->Control<QLineEdit>(ids_.jump)->text().toStdU16String()));
}

}  // namespace tessaro
