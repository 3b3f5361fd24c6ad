#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "skin/CSKImage.h"
#include "skin/SkinnedControl.h"

namespace tessaro {

// A skinned static: text, picture or a dotted or solid line, drawn over its dialog's background
// (transparent) or over its own colour. Mouse clicks go through to the dialog beneath.
class CSKStatic : public QWidget, public SkinnedControl {
  Q_OBJECT

 public:
  enum class Kind { kText, kPicture, kDotH, kDotV, kLineH, kLineV };

  explicit CSKStatic(QWidget* parent = nullptr);

  void ApplySkin(const std::u16string& section) override;

  QString text() const { return text_; }
  void setText(const QString& text);
  // Only for the picture kind: shows the picture and takes its size, keeping the position.
  void SetPicture(const QString& path);
  // Hides the static after that many milliseconds (a transient notice).
  void HideAfter(int milliseconds);

  Kind kind() const { return kind_; }
  QColor TextColor() const { return text_color_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  void ReadKind(const std::u16string& section);
  void DrawText(QPainter& painter);
  // The text's lines at the current width and font, worked out again only when one changed.
  const QStringList& Lines() const;
  void DrawLine(QPainter& painter);

  QString text_;
  Kind kind_ = Kind::kText;
  CSKImage picture_;
  Qt::Alignment horizontal_ = Qt::AlignLeft;
  Qt::Alignment vertical_ = Qt::AlignTop;
  QColor text_color_{6, 6, 6};
  QColor background_color_{Qt::white};
  bool transparent_ = true;
  QBasicTimer hide_timer_;
  mutable QStringList lines_;
  mutable QString lines_key_;  // the width and font the lines were made for; empty: none
};

}  // namespace tessaro
