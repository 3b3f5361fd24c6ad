#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>
#include <deque>
#include <string>
#include <string_view>

#include "skin/ListEditText.h"
#include "skin/SkinnedControl.h"

class QMenu;

namespace tessaro {

// A skinned multi-line edit for lists of any length: one item per line, no wrapping, no limit
// on its text. It holds its lines in a ListEditText and draws only the lines in view, so ten
// million lines take a second's fraction to set and about their own size in memory, and an edit
// costs the same wherever it is. It edits as the system's edit control does: caret, selection by
// keys and mouse, typing (also through an input method), cut, copy, paste, undo and a context
// menu; Ctrl+A selects all; Tab leaves it. UI thread only.
class CSKListEdit : public QAbstractScrollArea, public SkinnedControl {
  Q_OBJECT

 public:
  explicit CSKListEdit(QWidget* parent = nullptr);
  ~CSKListEdit() override;

  void ApplySkin(const std::u16string& section) override;

  // The whole text, lines joined by CR LF, as the system's edit control gives it.
  std::u16string Text() const;
  // Replaces the whole text (any line breaks); the caret goes to the start and nothing is left
  // to undo, as when a program sets an edit control's text.
  void SetText(std::u16string_view text);
  // SetText for a text the caller gives away: the box keeps its memory instead of a copy, so a
  // list of ten million names costs no second copy and no time to lay out.
  void TakeText(std::u16string&& text);
  const ListEditText& Lines() const { return text_; }

  // The commands of the page buttons and the context menu; those that change the text can be
  // undone.
  void SelectAll();
  void Clear();
  void Copy() const;
  void Cut();
  void Paste();
  void Undo();
  void Redo();

  TextPosition Caret() const { return caret_; }
  bool HasSelection() const { return caret_ != anchor_; }
  QString SelectedText() const;
  // Puts the caret there (clamped into the text), scrolling it into view; with `extend` the
  // selection runs from where it began to there.
  void MoveCaret(TextPosition position, bool extend = false);
  // Replaces the selection (or inserts at the caret) as typing does.
  void InsertText(std::u16string_view text);
  // The first line in view.
  size_t FirstVisibleLine() const;
  QMenu* ContextMenu() const { return menu_; }

 signals:
  void textChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void changeEvent(QEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 private:
  // One edit as undo sees it: at `from`, `removed` gave way to `inserted`.
  struct Edit {
    TextPosition from;
    std::u16string removed;
    std::u16string inserted;
    bool typing = false;
  };
  enum class Move { kLeft, kRight, kUp, kDown, kHome, kEnd, kPageUp, kPageDown, kStart, kFinish };

  // After SetText: caret at the start, nothing to undo.
  void TextSet();
  void Replace(TextPosition from, TextPosition to, std::u16string_view text, bool typing);
  void Record(Edit edit);
  void ApplyEdit(const Edit& edit, bool undo);
  void TextReplaced();
  bool HandleShortcut(QKeyEvent* event);
  bool HandleMove(QKeyEvent* event);
  TextPosition Moved(Move move) const;
  TextPosition WordStart(TextPosition position, int direction) const;
  void DeleteBackward();
  void DeleteForward();

  int LineHeight() const;
  int VisibleLines() const;
  QString LineString(size_t line) const;
  int XOf(TextPosition position) const;
  TextPosition PositionAt(QPoint point) const;
  QRect CaretRect() const;
  void EnsureCaretVisible();
  void UpdateScrollBars();
  void MeasureWidest();
  void RestartBlink();
  void PaintLine(QPainter& painter, size_t line, int y);

  ListEditText text_;
  TextPosition caret_;
  TextPosition anchor_;
  int preferred_x_ = -1;  // where Up and Down keep the caret; -1: where it is
  QString preedit_;       // what an input method is composing at the caret
  int widest_ = 0;        // the widest line seen, in pixels
  bool caret_shown_ = true;
  bool selecting_ = false;  // the left button is down and drags a selection
  QBasicTimer blink_;
  std::deque<Edit> undo_;
  std::deque<Edit> redo_;
  size_t undo_chars_ = 0;
  QMenu* menu_ = nullptr;
};

}  // namespace tessaro
