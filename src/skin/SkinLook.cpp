/*
 * Reads a control's look from the shared UiConfig by section and key and applies it to Qt widgets.
 * Colours and fonts change only when their keys are present, so earlier settings otherwise stay.
 * Edits start black on white and may then take text_color. DrawDialogBackground copies the
 * enclosing CSKDialog's back buffer under a control, so the control seems transparent.
 * InstallApplicationLook sets the style, font and palette for the whole application.
 */
#include "skin/SkinLook.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

#include "skin/CSKDialog.h"
#include "skin/UiColor.h"
#include "skin/UiConfig.h"

namespace tessaro::SkinLook {

QString Value(const std::u16string& section, const std::u16string& key) {
  return QString::fromStdU16String(UiConfig::Instance().Get(section, key));
}

void ReadColor(const std::u16string& section, const std::u16string& key, std::uint8_t missing,
               QColor* color) {
  // Returning before parsing leaves *color as it was, so the caller's default survives an absent
  // key.
  if (!UiConfig::Instance().Has(section, key)) return;
  const UiColor parsed = ParseUiColor(UiConfig::Instance().Get(section, key), missing);
  *color = QColor(parsed.red, parsed.green, parsed.blue);
}

void ApplyFontKeys(const std::u16string& section, QWidget* control) {
  const UiConfig& config = UiConfig::Instance();
  // Without any of the three keys, setFont is not called at all and the control keeps whatever
  // font it has.
  if (!config.Has(section, u"font_name") && !config.Has(section, u"font_bold") &&
      !config.Has(section, u"font_size")) {
    return;
  }
  QFont font = control->font();
  const QString name = Value(section, u"font_name");
  // Family names longer than 31 characters are ignored, as is an empty one.
  if (!name.isEmpty() && name.size() <= 31) font.setFamily(name);
  if (Value(section, u"font_bold") == u"1") font.setWeight(QFont::Bold);
  bool parsed = false;
  // font_size is in tenths of a point: 95 gives 9.5 points; text that is no integer, or 0, keeps
  // the current size.
  const int tenths = Value(section, u"font_size").toInt(&parsed);
  if (parsed && tenths != 0) font.setPointSizeF(tenths / 10.0);
  control->setFont(font);
}

void SetEditColors(QWidget* edit) {
  QPalette own = edit->palette();
  own.setColor(QPalette::Base, Qt::white);
  own.setColor(QPalette::Text, Qt::black);
  edit->setPalette(own);
}

void ReadEditTextColor(const std::u16string& section, QWidget* edit) {
  QPalette own = edit->palette();
  QColor color = own.color(QPalette::Text);
  ReadColor(section, u"text_color", 255, &color);
  own.setColor(QPalette::Text, color);
  edit->setPalette(own);
}

void DrawDialogBackground(QPainter& painter, const QWidget* control) {
  // Walks up the parents and uses only the nearest CSKDialog; with none among them nothing is
  // painted.
  for (const QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
    const auto* dialog = qobject_cast<const CSKDialog*>(parent);
    if (dialog == nullptr) continue;
    const QImage& buffer = dialog->BackBuffer();
    // An empty back buffer paints nothing, so the widget's own background shows.
    if (buffer.isNull()) return;
    // The control's top-left in dialog coordinates picks the matching part of the buffer: a
    // control at (10, 20) of size 80 by 24 gets buffer rectangle (10, 20, 80, 24) drawn at its own
    // origin.
    const QPoint origin = control->mapTo(dialog, QPoint(0, 0));
    painter.drawImage(QPoint(0, 0), buffer, QRect(origin, control->size()));
    return;
  }
}

void InstallApplicationLook(QApplication& application) {
  application.setStyle(QStyleFactory::create("Fusion"));
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPointSizeF(9.5);
  font.setStyleStrategy(QFont::PreferAntialias);
  application.setFont(font);
  QPalette palette = application.palette();
  palette.setColor(QPalette::Highlight, QColor(47, 111, 214));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Window, QColor(245, 247, 250));
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, QColor(34, 40, 49));
  palette.setColor(QPalette::WindowText, QColor(34, 40, 49));
  palette.setColor(QPalette::Button, QColor(248, 249, 251));
  // Setting a role sets it for every state; what is disabled must still look greyed.
  const QColor disabled_text(160, 168, 180);
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, disabled_text);
  }
  application.setPalette(palette);
}

}  // namespace tessaro::SkinLook
