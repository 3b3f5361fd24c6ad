/*
 * Draws a skinned static as text, picture or line: ApplySkin reads the kind, colours and layout
 * from a skin section, and paintEvent fills the background, then draws by kind. Wrapped text lines
 * are cached under a key of width and font, so a repaint wraps again only after one of them
 * changed; setText clears the key. A single-shot timer can hide the static.
 */
#include "skin/CSKStatic.h"

#include <QPainter>
#include <QTimerEvent>

#include "skin/SkinLook.h"
#include "skin/TextWrap.h"

namespace tessaro {

CSKStatic::CSKStatic(QWidget* parent) : QWidget(parent) {
  // Mouse events pass to the widget beneath, so a static laid over a dialog never takes its
  // clicks.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CSKStatic::ApplySkin(const std::u16string& section) {
  ReadKind(section);
  // Only the value "0" turns transparency off; any other value keeps the dialog background.
  transparent_ = SkinLook::Value(section, u"bg_transparent") != u"0";
  SkinLook::ReadColor(section, u"bg_color", 255, &background_color_);
  update();
}

void CSKStatic::ReadKind(const std::u16string& section) {
  const QString type = SkinLook::Value(section, u"type");
  // The picture kind loads its picture and returns early, reading no text, alignment or font keys.
  if (type == u"pic") {
    kind_ = Kind::kPicture;
    SetPicture(SkinLook::Value(section, u"pic"));
    return;
  }
  if (type == u"dot_h" || type == u"dot_v" || type == u"line_h" || type == u"line_v") {
    kind_ = type == u"dot_h"    ? Kind::kDotH
            : type == u"dot_v"  ? Kind::kDotV
            : type == u"line_h" ? Kind::kLineH
                                : Kind::kLineV;
    SkinLook::ReadColor(section, u"text_color", 0, &text_color_);
    return;
  }
  kind_ = Kind::kText;
  const QString text = SkinLook::Value(section, u"text");
  // An escaped \n in the skin value becomes a real line break; an empty value leaves the current
  // text.
  if (!text.isEmpty()) setText(QString(text).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
  SkinLook::ReadColor(section, u"text_color", 0, &text_color_);
  const QString align_h = SkinLook::Value(section, u"align_text_h");
  horizontal_ = align_h == u"right"    ? Qt::AlignRight
                : align_h == u"center" ? Qt::AlignHCenter
                                       : Qt::AlignLeft;
  const QString align_v = SkinLook::Value(section, u"align_text_v");
  vertical_ = align_v == u"bottom"   ? Qt::AlignBottom
              : align_v == u"center" ? Qt::AlignVCenter
                                     : Qt::AlignTop;
  SkinLook::ApplyFontKeys(section, this);
}

void CSKStatic::setText(const QString& text) {
  text_ = text;
  lines_key_.clear();
  update();
}

void CSKStatic::SetPicture(const QString& path) {
  if (kind_ != Kind::kPicture) return;
  picture_.Load(path);
  // A picture that fails to load leaves the widget's size unchanged.
  if (!picture_.IsNull()) resize(picture_.Size());
  update();
}

void CSKStatic::HideAfter(int milliseconds) { hide_timer_.start(milliseconds, this); }

void CSKStatic::timerEvent(QTimerEvent* event) {
  if (event->timerId() != hide_timer_.timerId()) return QWidget::timerEvent(event);
  hide_timer_.stop();
  hide();
}

void CSKStatic::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (transparent_) {
    SkinLook::DrawDialogBackground(painter, this);
  } else {
    painter.fillRect(rect(), background_color_);
  }
  switch (kind_) {
    case Kind::kText:
      DrawText(painter);
      break;
    case Kind::kPicture:
      picture_.Draw(painter, QPoint(0, 0));
      break;
    default:
      DrawLine(painter);
  }
}

const QStringList& CSKStatic::Lines() const {
  // For example, width 120 gives a key of "120|" followed by the font's key; the empty key left by
  // setText never matches, so new text is always wrapped again.
  const QString key = QString::number(width()) + u'|' + font().key();
  if (key != lines_key_) {
    lines_ = WrapText(text_, fontMetrics(), width());
    lines_key_ = key;
  }
  return lines_;
}

void CSKStatic::DrawText(QPainter& painter) {
  painter.setFont(font());
  painter.setPen(text_color_);
  const QStringList& lines = Lines();
  const int line_height = fontMetrics().lineSpacing();
  const int text_height = static_cast<int>(lines.size()) * line_height;
  int top = 0;
  // Text taller than the static gives a negative top, so centred text overflows both edges and
  // bottom-aligned text loses its first lines.
  if (vertical_ == Qt::AlignVCenter) top = (height() - text_height) / 2;
  if (vertical_ == Qt::AlignBottom) top = height() - text_height;
  for (const QString& line : lines) {
    painter.drawText(QRect(0, top, width(), line_height),
                     static_cast<int>(horizontal_) | Qt::AlignTop | Qt::TextSingleLine, line);
    top += line_height;
  }
}

void CSKStatic::DrawLine(QPainter& painter) {
  const bool dotted = kind_ == Kind::kDotH || kind_ == Kind::kDotV;
  painter.setPen(QPen(text_color_, 1, dotted ? Qt::DotLine : Qt::SolidLine));
  const bool horizontal = kind_ == Kind::kDotH || kind_ == Kind::kLineH;
  // The line runs along the top or the left edge, one pixel wide.
  painter.drawLine(QPoint(0, 0), horizontal ? QPoint(width(), 0) : QPoint(0, height()));
}

}  // namespace tessaro
