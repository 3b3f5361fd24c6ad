/*
 * Implements a hand-painted multi-line editor for lists on a QAbstractScrollArea's viewport. The
 * text lives in a ListEditText addressed by TextPosition (line, column), and the caret and the
 * anchor bound the selection. Every user edit goes through Replace, which records an Edit for
 * undo. Every change ends in TextReplaced, which remeasures, resets the scroll ranges, scrolls to
 * the caret, restarts the blink and emits textChanged. The vertical scroll value counts lines and
 * the horizontal one counts pixels; painting, hit testing and caret placement all convert through
 * the same margin, line height and scroll values.
 */
#include "skin/CSKListEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <iterator>

#include "skin/SkinLook.h"

namespace tessaro {
namespace {

// Gap in pixels between the viewport edge and the text. Drawing, hit testing and the caret
// rectangle all add it.
constexpr int kMargin = 4;
// A line is drawn and measured up to here; list items are never nearly as long.
constexpr size_t kDrawnChars = 8192;
// Undo keeps edits up to this size, and this much in all; a larger edit empties the history
// instead of holding a second copy of a huge list.
constexpr size_t kUndoLines = 100'000;
// 1 << 22 is 4,194,304 characters per kept edit, and 1 << 24 is the cap on the whole history,
// together with at most kUndoEdits edits.
constexpr size_t kUndoEditChars = size_t{1} << 22;
constexpr size_t kUndoTotalChars = size_t{1} << 24;
constexpr size_t kUndoEdits = 1000;
// A paste of this many characters takes long enough to show the busy cursor.
constexpr qsizetype kBusyPasteChars = 1'000'000;

// Views the QString's UTF-16 buffer without copying. It is valid only while that string lives
// unchanged.
std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

// Surrogates count as word characters, so a character outside the BMP is never taken as a word
// boundary or split from its pair.
bool IsWordChar(char16_t c) {
  const QChar character(c);
  return character.isLetterOrNumber() || c == u'-' || c == u'_' || character.isSurrogate();
}

// Puts the earlier position first, so a selection made backwards (caret before anchor) is handled
// like a forward one.
std::pair<TextPosition, TextPosition> Ordered(TextPosition a, TextPosition b) {
  return a < b ? std::pair{a, b} : std::pair{b, a};
}

}  // namespace

CSKListEdit::CSKListEdit(QWidget* parent) : QAbstractScrollArea(parent) {
  SkinLook::SetEditColors(this);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  // Vertical steps are one because the vertical scroll value is a line number; horizontal steps
  // are 20 pixels.
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(1);

  menu_ = new QMenu(this);
  // The order of the actions and separators added below is the order contextMenuEvent indexes
  // into, so adding or moving an entry must change both places.
  const auto add = [this](const char* caption, auto command) {
    connect(menu_->addAction(QString::fromUtf8(caption)), &QAction::triggered, this, command);
  };
  add("撤销(&U)", [this] { Undo(); });
  menu_->addSeparator();
  add("剪切(&T)", [this] { Cut(); });
  add("复制(&C)", [this] { Copy(); });
  add("粘贴(&P)", [this] { Paste(); });
  // Deletes the selection. With no selection, InsertText returns early and nothing changes.
  add("删除(&D)", [this] { InsertText(u""); });
  menu_->addSeparator();
  add("全选(&A)", [this] { SelectAll(); });
  // Gives the scroll bars their ranges for the empty text.
  UpdateScrollBars();
}

CSKListEdit::~CSKListEdit() = default;

void CSKListEdit::ApplySkin(const std::u16string& section) {
  SkinLook::ReadEditTextColor(section, this);
}

// Lines are joined with CRLF here, but with LF in SelectedText and in the undo records.
std::u16string CSKListEdit::Text() const { return text_.Slice({}, text_.End(), u"\r\n"); }

void CSKListEdit::SetText(std::u16string_view text) {
  text_ = ListEditText();  // the old lines go before the new ones are laid out
  // The whole new text is inserted at the start of the fresh, empty text.
  text_.Replace({}, {}, text);
  TextSet();
}

void CSKListEdit::TakeText(std::u16string&& text) {
  text_.Adopt(std::move(text));
  TextSet();
}

// Replacing the whole text resets the caret, the selection and both histories, because the
// recorded positions refer to the old text.
void CSKListEdit::TextSet() {
  caret_ = anchor_ = {};
  preferred_x_ = -1;
  undo_.clear();
  redo_.clear();
  undo_chars_ = 0;
  TextReplaced();
}

// Doesn't scroll. HandleShortcut calls EnsureCaretVisible after it, and Clear goes on to
// InsertText, which scrolls through TextReplaced.
void CSKListEdit::SelectAll() {
  anchor_ = {};
  caret_ = text_.End();
  viewport()->update();
}

void CSKListEdit::Clear() {
  SelectAll();
  InsertText(u"");
}

// Copies LF-separated text; with an empty selection it does nothing.
void CSKListEdit::Copy() const {
  if (HasSelection()) QApplication::clipboard()->setText(SelectedText());
}

void CSKListEdit::Cut() {
  if (!HasSelection()) return;
  Copy();
  InsertText(u"");
}

// A paste is never merged with typing (typing is false). The busy cursor is set for pastes of
// 1,000,000 characters or more and restored once Replace returns.
void CSKListEdit::Paste() {
  const QString text = QApplication::clipboard()->text();
  if (text.isEmpty()) return;
  const bool busy = text.size() >= kBusyPasteChars;
  if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto [from, to] = Ordered(anchor_, caret_);
  Replace(from, to, View(text), false);
  if (busy) QApplication::restoreOverrideCursor();
}

// The edit's characters leave the running total before it is applied. The edit then moves to the
// redo stack, from which Redo can take it back.
void CSKListEdit::Undo() {
  if (undo_.empty()) return;
  Edit edit = std::move(undo_.back());
  undo_.pop_back();
  undo_chars_ -= edit.removed.size() + edit.inserted.size();
  ApplyEdit(edit, true);
  redo_.push_back(std::move(edit));
}

// Mirrors Undo: it replays the edit forward and returns it to the undo stack.
void CSKListEdit::Redo() {
  if (redo_.empty()) return;
  Edit edit = std::move(redo_.back());
  redo_.pop_back();
  ApplyEdit(edit, false);
  undo_chars_ += edit.removed.size() + edit.inserted.size();
  undo_.push_back(std::move(edit));
}

QString CSKListEdit::SelectedText() const {
  const auto [from, to] = Ordered(anchor_, caret_);
  return QString::fromStdU16String(text_.Slice(from, to, u"\n"));
}

// The position is clamped to the existing text first. extend keeps the anchor, so Shift-moves grow
// the selection; any other move collapses the selection onto the caret.
void CSKListEdit::MoveCaret(TextPosition position, bool extend) {
  caret_ = text_.Clamp(position);
  if (!extend) anchor_ = caret_;
  EnsureCaretVisible();
  RestartBlink();
  viewport()->update();
}

// Replaces the selection with text. A single character inserted with no selection is marked as
// typing so Record can merge it with the previous one. Empty text over an empty selection changes
// nothing and records nothing.
void CSKListEdit::InsertText(std::u16string_view text) {
  const auto [from, to] = Ordered(anchor_, caret_);
  if (from == to && text.empty()) return;
  Replace(from, to, text, text.size() == 1 && from == to);
}

// The vertical scroll value is the index of the top visible line.
size_t CSKListEdit::FirstVisibleLine() const {
  return static_cast<size_t>(verticalScrollBar()->value());
}

// The one place where the user's edits change the text: it keeps what undo needs.
void CSKListEdit::Replace(TextPosition from, TextPosition to, std::u16string_view text,
                          bool typing) {
  // An edit spanning more than kUndoLines lines, or inserting more than kUndoEditChars, isn't
  // copied at all. The removed text's size is known only after slicing, so that limit is checked
  // below.
  const bool recorded = to.line - from.line <= kUndoLines && text.size() <= kUndoEditChars;
  Edit edit;
  if (recorded) edit = {from, text_.Slice(from, to, u"\n"), std::u16string(text), typing};
  // The selection collapses onto the position the text's Replace returns, and the remembered x for
  // Up and Down is forgotten.
  caret_ = anchor_ = text_.Replace(from, to, text);
  preferred_x_ = -1;
  if (recorded && edit.removed.size() <= kUndoEditChars) {
    Record(std::move(edit));
  } else {
    // An edit that isn't kept drops the whole history, because the older edits' positions would no
    // longer match the text without it.
    undo_.clear();
    undo_chars_ = 0;
  }
  // Any new edit makes the redo stack unreachable.
  redo_.clear();
  TextReplaced();
}

void CSKListEdit::Record(Edit edit) {
  // Characters typed one after another are undone together, as far as the last line break.
  if (edit.typing && !undo_.empty()) {
    // Merges only pure insertions that follow each other exactly, where the new one starts where
    // the last one's inserted text ends: typing 'a' at (2,4) and then 'b' at (2,5) becomes one
    // edit "ab". A typed line break is never merged into the group, and an edit ending in one
    // accepts no more.
    Edit& last = undo_.back();
    if (last.typing && last.removed.empty() && edit.removed.empty() &&
        last.inserted.back() != u'\n' && edit.inserted != u"\n" &&
        ListEditText::EndOfInsert(last.from, last.inserted) == edit.from) {
      last.inserted += edit.inserted;
      undo_chars_ += edit.inserted.size();
      return;
    }
  }
  undo_chars_ += edit.removed.size() + edit.inserted.size();
  undo_.push_back(std::move(edit));
  // Drops the oldest edits until at most kUndoEdits remain and the total fits. The newest edit is
  // always kept, even if it alone exceeds kUndoTotalChars.
  while (undo_.size() > kUndoEdits || (undo_chars_ > kUndoTotalChars && undo_.size() > 1)) {
    undo_chars_ -= undo_.front().removed.size() + undo_.front().inserted.size();
    undo_.pop_front();
  }
}

// For undo, the edit's inserted text (from edit.from to where it ends) is replaced by the removed
// text; redo swaps the two roles. Neither history is touched here.
void CSKListEdit::ApplyEdit(const Edit& edit, bool undo) {
  const std::u16string& now = undo ? edit.inserted : edit.removed;
  const std::u16string& before = undo ? edit.removed : edit.inserted;
  caret_ = anchor_ = text_.Replace(edit.from, ListEditText::EndOfInsert(edit.from, now), before);
  preferred_x_ = -1;
  TextReplaced();
}

// Measuring comes before the scroll ranges, which use widest_. The ranges are set before
// EnsureCaretVisible, which sets values within them.
void CSKListEdit::TextReplaced() {
  MeasureWidest();
  UpdateScrollBars();
  EnsureCaretVisible();
  RestartBlink();
  viewport()->update();
  emit textChanged();
}

// Shortcuts and caret moves are tried first, so Ctrl-combinations and arrows never reach the
// typing branch.
void CSKListEdit::keyPressEvent(QKeyEvent* event) {
  if (HandleShortcut(event) || HandleMove(event)) {
    event->accept();
    return;
  }
  const QString typed = event->text();
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  // Ctrl with Alt is AltGr on some keyboards, which types characters.
  const bool command =
      (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) && !(modifiers & Qt::AltModifier);
  // Only the first typed character is checked for being printable. Tab, Escape and other control
  // characters fall through to the base class.
  if (!typed.isEmpty() && !command && typed.front().isPrint()) {
    InsertText(View(typed));
    event->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

// Ctrl+Y also redoes, on top of the platform's Redo sequence. Backspace is matched by key, so
// Shift+Backspace deletes too, while Ctrl+Backspace is left to DeleteStartOfWord.
bool CSKListEdit::HandleShortcut(QKeyEvent* event) {
  if (event == QKeySequence::SelectAll) {
    SelectAll();
    EnsureCaretVisible();
  } else if (event == QKeySequence::Copy) {
    Copy();
  } else if (event == QKeySequence::Cut) {
    Cut();
  } else if (event == QKeySequence::Paste) {
    Paste();
  } else if (event == QKeySequence::Undo) {
    Undo();
  } else if (event == QKeySequence::Redo ||
             (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier)) {
    Redo();
  } else if (event == QKeySequence::InsertParagraphSeparator ||
             event == QKeySequence::InsertLineSeparator) {
    InsertText(u"\n");
  } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & Qt::ControlModifier)) {
    DeleteBackward();
  } else if (event == QKeySequence::Delete) {
    DeleteForward();
  } else if (event == QKeySequence::DeleteStartOfWord) {
    // With no selection, the anchor moves to the word boundary, so the deletion covers the span
    // from there to the caret.
    if (!HasSelection()) anchor_ = WordStart(caret_, -1);
    InsertText(u"");
  } else if (event == QKeySequence::DeleteEndOfWord) {
    if (!HasSelection()) anchor_ = WordStart(caret_, +1);
    InsertText(u"");
  } else {
    return false;
  }
  return true;
}

bool CSKListEdit::HandleMove(QKeyEvent* event) {
  // Pairs a plain move with its Shift variant; the first table entry whose sequence matches wins.
  struct KeyMove {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
    Move where;
  };
  static const KeyMove kMoves[] = {
      {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Move::kLeft},
      {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Move::kRight},
      {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Move::kUp},
      {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Move::kDown},
      {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Move::kHome},
      {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Move::kEnd},
      {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Move::kPageUp},
      {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Move::kPageDown},
      {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Move::kStart},
      {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Move::kFinish},
  };
  // Word moves use WordStart rather than Moved, and don't keep a remembered x.
  if (event->matches(QKeySequence::MoveToNextWord) ||
      event->matches(QKeySequence::MoveToPreviousWord) ||
      event->matches(QKeySequence::SelectNextWord) ||
      event->matches(QKeySequence::SelectPreviousWord)) {
    const bool next = event->matches(QKeySequence::MoveToNextWord) ||
                      event->matches(QKeySequence::SelectNextWord);
    const bool extend = event->matches(QKeySequence::SelectNextWord) ||
                        event->matches(QKeySequence::SelectPreviousWord);
    MoveCaret(WordStart(caret_, next ? +1 : -1), extend);
    return true;
  }
  for (const KeyMove& key : kMoves) {
    const bool extend = event->matches(key.select);
    if (!extend && !event->matches(key.move)) continue;
    const bool vertical = key.where == Move::kUp || key.where == Move::kDown ||
                          key.where == Move::kPageUp || key.where == Move::kPageDown;
    // Up, Down and the page moves keep the x they started from, so passing a short line on the way
    // to a long one returns to the original column. The x is stored after MoveCaret, which leaves
    // preferred_x_ alone; any other move stores -1.
    const int keep_x = vertical ? (preferred_x_ >= 0 ? preferred_x_ : XOf(caret_)) : -1;
    TextPosition target = Moved(key.where);
    // Left and Right without Shift first close a selection at its start or end.
    if (HasSelection() && !extend && (key.where == Move::kLeft || key.where == Move::kRight)) {
      const auto [from, to] = Ordered(anchor_, caret_);
      target = key.where == Move::kLeft ? from : to;
    }
    // Page moves scroll by a page as well as moving the caret, so the caret keeps its place on
    // screen. The scroll bar clamps the value to its range.
    if (key.where == Move::kPageUp || key.where == Move::kPageDown) {
      QScrollBar* bar = verticalScrollBar();
      bar->setValue(bar->value() + (key.where == Move::kPageUp ? -1 : 1) * VisibleLines());
    }
    MoveCaret(target, extend);
    preferred_x_ = keep_x;
    return true;
  }
  return false;
}

TextPosition CSKListEdit::Moved(Move move) const {
  TextPosition position = caret_;
  const std::u16string_view line = text_.Line(position.line);
  // Turns a line and a pixel x back into viewport coordinates and hit-tests them. Lines above the
  // first visible one give a negative y, which PositionAt handles.
  const auto at_x = [this](size_t line_number, int x) {
    const int y = kMargin + static_cast<int>(static_cast<long long>(line_number) -
                                             static_cast<long long>(FirstVisibleLine())) *
                                LineHeight();
    return PositionAt(QPoint(x + kMargin - horizontalScrollBar()->value(), y));
  };
  const int x = preferred_x_ >= 0 ? preferred_x_ : XOf(caret_);
  const size_t page = static_cast<size_t>(VisibleLines());
  switch (move) {
    // At a line start, Left goes to the end of the previous line. A step that lands on the low
    // half of a surrogate pair steps once more, so the pair is skipped whole.
    case Move::kLeft:
      if (position.column == 0) {
        return position.line == 0
                   ? position
                   : TextPosition{position.line - 1, text_.Line(position.line - 1).size()};
      }
      --position.column;
      if (position.column > 0 && QChar::isLowSurrogate(line[position.column]) &&
          QChar::isHighSurrogate(line[position.column - 1])) {
        --position.column;
      }
      return position;
    case Move::kRight:
      if (position.column == line.size()) {
        return position.line + 1 == text_.LineCount() ? position
                                                      : TextPosition{position.line + 1, 0};
      }
      ++position.column;
      if (position.column < line.size() && QChar::isLowSurrogate(line[position.column]) &&
          QChar::isHighSurrogate(line[position.column - 1])) {
        ++position.column;
      }
      return position;
    case Move::kUp:
      // Up on the first line goes to the text start, and Down on the last line goes to the text
      // end.
      return position.line == 0 ? TextPosition{} : at_x(position.line - 1, x);
    case Move::kDown:
      return position.line + 1 == text_.LineCount() ? text_.End() : at_x(position.line + 1, x);
    case Move::kPageUp:
      return at_x(position.line > page ? position.line - page : 0, x);
    case Move::kPageDown:
      return at_x(std::min(position.line + page, text_.LineCount() - 1), x);
    case Move::kHome:
      return {position.line, 0};
    case Move::kEnd:
      return {position.line, line.size()};
    case Move::kStart:
      return {};
    case Move::kFinish:
      return text_.End();
  }
  // Reached only for a value outside the enumerators; the caret then stays where it is.
  return position;
}

// The start of the next word (direction +1) or of this or the previous one (-1); a line's end
// and start count as word boundaries.
TextPosition CSKListEdit::WordStart(TextPosition position, int direction) const {
  // Forward, it skips a run of word characters or of non-word characters, then the blanks after
  // it. In "ab, cd", column 0 goes to 2 (before ','), and 2 goes to 4.
  const std::u16string_view line = text_.Line(position.line);
  size_t column = position.column;
  if (direction > 0) {
    if (column == line.size()) {
      return position.line + 1 < text_.LineCount() ? TextPosition{position.line + 1, 0} : position;
    }
    const bool word = IsWordChar(line[column]);
    while (column < line.size() && IsWordChar(line[column]) == word && line[column] != u' ') {
      ++column;
    }
    while (column < line.size() && line[column] == u' ') ++column;
  } else {
    if (column == 0) {
      return position.line > 0
                 ? TextPosition{position.line - 1, text_.Line(position.line - 1).size()}
                 : position;
    }
    while (column > 0 && line[column - 1] == u' ') --column;
    // Backward, it skips the blanks before the column, then goes back over the run of the same
    // kind. In "ab, cd", column 4 goes to 2.
    const bool word = column > 0 && IsWordChar(line[column - 1]);
    while (column > 0 && line[column - 1] != u' ' && IsWordChar(line[column - 1]) == word) {
      --column;
    }
  }
  return {position.line, column};
}

// With no selection, the anchor goes one step left (a whole surrogate pair, or the previous line
// break), so InsertText deletes that span. At the text start the anchor equals the caret and
// nothing happens.
void CSKListEdit::DeleteBackward() {
  if (!HasSelection()) anchor_ = Moved(Move::kLeft);
  InsertText(u"");
}

void CSKListEdit::DeleteForward() {
  if (!HasSelection()) anchor_ = Moved(Move::kRight);
  InsertText(u"");
}

// Shift-click extends from the existing anchor. selecting_ makes only a drag that began with a
// press here extend the selection.
void CSKListEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  MoveCaret(PositionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
  selecting_ = true;
}

void CSKListEdit::mouseMoveEvent(QMouseEvent* event) {
  if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
  MoveCaret(PositionAt(event->position().toPoint()), true);
}

void CSKListEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) selecting_ = false;
  QAbstractScrollArea::mouseReleaseEvent(event);
}

// A double click selects the word under the mouse: for a list of names, the name.
void CSKListEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  // same() accepts non-blank characters of the same kind as the clicked one (or the last one, when
  // the click is past the line end). The selection grows outward over that run, and blanks never
  // join it.
  if (event->button() != Qt::LeftButton) return;
  const TextPosition at = PositionAt(event->position().toPoint());
  const std::u16string_view line = text_.Line(at.line);
  const auto same = [&](size_t column) {
    return line[column] != u' ' &&
           IsWordChar(line[column]) == IsWordChar(line[std::min(at.column, line.size() - 1)]);
  };
  size_t begin = at.column;
  size_t end = at.column;
  if (!line.empty()) {
    while (begin > 0 && same(begin - 1)) --begin;
    while (end < line.size() && same(end)) ++end;
  }
  anchor_ = {at.line, begin};
  MoveCaret({at.line, end}, true);
}

void CSKListEdit::contextMenuEvent(QContextMenuEvent* event) {
  const QList<QAction*> actions = menu_->actions();
  // 撤销, -, 剪切, 复制, 粘贴, 删除, -, 全选
  actions[0]->setEnabled(!undo_.empty());
  actions[2]->setEnabled(HasSelection());
  actions[3]->setEnabled(HasSelection());
  actions[4]->setEnabled(!QApplication::clipboard()->text().isEmpty());
  actions[5]->setEnabled(HasSelection());
  actions[7]->setEnabled(!text_.IsEmpty());
  menu_->popup(event->globalPos());
}

void CSKListEdit::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartBlink();
  viewport()->update();
}

void CSKListEdit::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blink_.stop();
  viewport()->update();
}

// Each tick flips the caret and repaints only its rectangle, widened by a pixel on each side.
void CSKListEdit::timerEvent(QTimerEvent* event) {
  if (event->timerId() != blink_.timerId()) return QAbstractScrollArea::timerEvent(event);
  caret_shown_ = !caret_shown_;
  viewport()->update(CaretRect().adjusted(-1, 0, 1, 0));
}

// A font change alters every width, so the widest line and the horizontal range are remeasured.
// Any other change just repaints.
void CSKListEdit::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    MeasureWidest();
    UpdateScrollBars();
  }
  viewport()->update();
}

// Committed text is inserted like typing. The preedit string is kept only for painting at the
// caret and never becomes part of the text.
void CSKListEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty()) InsertText(View(event->commitString()));
  preedit_ = event->preeditString();
  viewport()->update();
  event->accept();
}

// Positions reported to the input method are columns within the caret's line. The anchor and the
// selection are reported only when they lie on that line.
QVariant CSKListEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  const std::u16string_view line = text_.Line(caret_.line);
  switch (query) {
    case Qt::ImEnabled:
      return isEnabled();
    case Qt::ImCursorRectangle:
      return CaretRect().translated(viewport()->pos());
    case Qt::ImFont:
      return font();
    case Qt::ImCursorPosition:
      return static_cast<int>(caret_.column);
    case Qt::ImAnchorPosition:
      return static_cast<int>(anchor_.line == caret_.line ? anchor_.column : caret_.column);
    case Qt::ImSurroundingText:
      return QString::fromUtf16(line.data(), static_cast<qsizetype>(line.size()));
    case Qt::ImCurrentSelection:
      return anchor_.line == caret_.line ? SelectedText() : QString();
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhMultiLine);
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}

// At least 1, so the divisions in VisibleLines and PositionAt never divide by zero.
int CSKListEdit::LineHeight() const { return std::max(1, fontMetrics().lineSpacing()); }

// The whole lines that fit between the margins, at least one. A 100-pixel viewport with 16-pixel
// lines gives (100 - 8) / 16 = 5.
int CSKListEdit::VisibleLines() const {
  return std::max(1, (viewport()->height() - 2 * kMargin) / LineHeight());
}

// The line as Qt draws it, over the text's own memory: valid until the text changes.
QString CSKListEdit::LineString(size_t line) const {
  const std::u16string_view text = text_.Line(line);
  // A line longer than kDrawnChars is cut there, so all later columns measure and draw as the end
  // of the cut line.
  return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()),
                              static_cast<qsizetype>(std::min(text.size(), kDrawnChars)));
}

// The position's distance from the start of its line, in pixels.
int CSKListEdit::XOf(TextPosition position) const {
  // Columns beyond the drawn part are clamped to it.
  const QString line = LineString(position.line);
  return fontMetrics().horizontalAdvance(
      line, static_cast<int>(std::min<size_t>(position.column, static_cast<size_t>(line.size()))));
}

// Rows above the top margin round toward minus infinity, so a y one pixel above the margin gives
// row -1, not 0. The line is then clamped into the text.
TextPosition CSKListEdit::PositionAt(QPoint point) const {
  const long long row = (point.y() - kMargin) >= 0 ? (point.y() - kMargin) / LineHeight()
                                                   : -1 - (kMargin - point.y() - 1) / LineHeight();
  const long long line = std::clamp<long long>(static_cast<long long>(FirstVisibleLine()) + row, 0,
                                               static_cast<long long>(text_.LineCount()) - 1);
  const QString text = LineString(static_cast<size_t>(line));
  const QFontMetrics metrics = fontMetrics();
  const int x = point.x() - kMargin + horizontalScrollBar()->value();
  // The last column whose start lies left of x, then the nearer of it and the next one.
  int low = 0;
  int high = static_cast<int>(text.size());
  // A binary search over prefix widths. With 10-pixel characters and x = 24 it finds column 2
  // (width 20); since 24 is nearer 20 than 30, the column stays 2.
  while (low < high) {
    const int middle = (low + high + 1) / 2;
    if (metrics.horizontalAdvance(text, middle) <= x) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  int column = low;
  if (column < text.size()) {
    const int left = metrics.horizontalAdvance(text, column);
    const int right = metrics.horizontalAdvance(text, column + 1);
    if (x - left > right - x) ++column;
  }
  // A column between the halves of a surrogate pair moves to before the pair.
  if (column > 0 && column < text.size() && text[column].isLowSurrogate()) --column;
  return {static_cast<size_t>(line), static_cast<size_t>(column)};
}

// A one-pixel-wide rectangle in viewport coordinates. Its row is negative or past the bottom when
// the caret's line is scrolled out of view.
QRect CSKListEdit::CaretRect() const {
  const long long row =
      static_cast<long long>(caret_.line) - static_cast<long long>(FirstVisibleLine());
  const int x = kMargin - horizontalScrollBar()->value() + XOf(caret_);
  return QRect(x, kMargin + static_cast<int>(row) * LineHeight(), 1, LineHeight());
}

void CSKListEdit::EnsureCaretVisible() {
  QScrollBar* vertical = verticalScrollBar();
  const int rows = VisibleLines();
  const int line = static_cast<int>(caret_.line);
  if (line < vertical->value()) vertical->setValue(line);
  if (line >= vertical->value() + rows) vertical->setValue(line - rows + 1);
  QScrollBar* horizontal = horizontalScrollBar();
  const int x = XOf(caret_);
  const int room = viewport()->width() - 2 * kMargin;
  // A caret that leaves the view sideways is brought a quarter of the room inside the edge. With
  // room 400, value 0 and x 500, the value becomes 500 - 400 + 100 = 200.
  if (x < horizontal->value()) horizontal->setValue(std::max(0, x - room / 4));
  if (x > horizontal->value() + room) horizontal->setValue(x - room + room / 4);
}

// The vertical range ends when the last line sits at the bottom. The horizontal range leaves room
// for both margins and one pixel for the caret after the widest line.
void CSKListEdit::UpdateScrollBars() {
  const int rows = VisibleLines();
  QScrollBar* vertical = verticalScrollBar();
  vertical->setRange(0, std::max(0, static_cast<int>(text_.LineCount()) - rows));
  vertical->setPageStep(rows);
  QScrollBar* horizontal = horizontalScrollBar();
  const int room = viewport()->width();
  horizontal->setRange(0, std::max(0, widest_ + 2 * kMargin + 1 - room));
  horizontal->setPageStep(room);
}

// The longest line by characters stands for the widest; lines drawn wider widen it.
void CSKListEdit::MeasureWidest() {
  widest_ = std::max(fontMetrics().horizontalAdvance(LineString(text_.LongestLine())),
                     fontMetrics().horizontalAdvance(LineString(caret_.line)));
}

// The caret shows at once after any move or edit. The timer flips it at half the system flash
// time; with no focus or a zero flash time the caret stays steady and the timer stops.
void CSKListEdit::RestartBlink() {
  caret_shown_ = true;
  const int period = QApplication::cursorFlashTime() / 2;
  if (hasFocus() && period > 0) {
    blink_.start(period, this);
  } else {
    blink_.stop();
  }
}

void CSKListEdit::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

// Paint reads the scroll values directly, so a scroll needs only a repaint, not a pixel scroll.
void CSKListEdit::scrollContentsBy(int, int) { viewport()->update(); }

void CSKListEdit::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.fillRect(event->rect(), palette().color(QPalette::Base));
  const size_t first = FirstVisibleLine();
  // Two lines past the visible count, so a partly shown bottom line is still drawn.
  const size_t last = std::min(text_.LineCount(), first + static_cast<size_t>(VisibleLines()) + 2);
  const int widest = widest_;
  for (size_t line = first; line < last; ++line) {
    PaintLine(painter, line, kMargin + static_cast<int>(line - first) * LineHeight());
  }
  // A line drawn wider than the widest known makes room for itself once painting is over.
  if (widest_ > widest) QTimer::singleShot(0, this, [this] { UpdateScrollBars(); });
}

// The selected part is drawn by filling the highlight and drawing the whole line again in the
// highlighted colour, clipped to the selection. This splits the glyphs exactly at the selection
// edge.
void CSKListEdit::PaintLine(QPainter& painter, size_t line, int y) {
  const QString text = LineString(line);
  const QFontMetrics metrics = fontMetrics();
  const int x = kMargin - horizontalScrollBar()->value();
  const int baseline = y + metrics.ascent();
  // Any drawn line wider than widest_ raises it, which paintEvent turns into a deferred
  // scroll-range update.
  widest_ = std::max(widest_, metrics.horizontalAdvance(text));
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(x, baseline, text);

  const auto [from, to] = Ordered(anchor_, caret_);
  if (from != to && line >= from.line && line <= to.line) {
    const int begin = line == from.line ? static_cast<int>(from.column) : 0;
    const int end = line == to.line ? static_cast<int>(std::min<size_t>(to.column, text.size()))
                                    : static_cast<int>(text.size());
    // A selected line break shows as a blank's width.
    const int tail = line < to.line ? metrics.horizontalAdvance(u' ') : 0;
    const QRect selected(
        x + metrics.horizontalAdvance(text, begin), y,
        metrics.horizontalAdvance(text, end) - metrics.horizontalAdvance(text, begin) + tail,
        LineHeight());
    painter.save();
    painter.setClipRect(selected);
    painter.fillRect(selected, palette().color(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(x, baseline, text);
    painter.restore();
  }
  if (line != caret_.line) return;
  const QRect caret = CaretRect();
  // The preedit text is drawn underlined over a background fill at the caret, and the caret is
  // drawn after the preedit.
  if (!preedit_.isEmpty()) {
    QFont underlined = font();
    underlined.setUnderline(true);
    const QRect composing(caret.left(), y, metrics.horizontalAdvance(preedit_) + 1, LineHeight());
    painter.fillRect(composing, palette().color(QPalette::Base));
    painter.save();
    painter.setFont(underlined);
    painter.drawText(caret.left(), baseline, preedit_);
    painter.restore();
  }
  if (hasFocus() && caret_shown_ && isEnabled()) {
    painter.fillRect(caret.translated(metrics.horizontalAdvance(preedit_), 0),
                     palette().color(QPalette::Text));
  }
}

}  // namespace tessaro
