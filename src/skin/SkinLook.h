#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <string>

class QApplication;
class QPainter;
class QWidget;

// What the skinned classes share: reading their keys from the process-wide UiConfig, fonts,
// transparency by the parent dialog's back buffer, and the program-wide look.
namespace tessaro::SkinLook {

QString Value(const std::u16string& section, const std::u16string& key);
// Sets *color when the key is present (missing components take `missing`).
void ReadColor(const std::u16string& section, const std::u16string& key, std::uint8_t missing,
               QColor* color);
// font_name (1 to 31 characters), font_bold "1" and font_size in tenths of a point change the
// control's current font; without any of them the font stays.
void ApplyFontKeys(const std::u16string& section, QWidget* control);
// The colours every skinned edit starts with: black text on white.
void SetEditColors(QWidget* edit);
// The edit's text colour from the section's text_color (missing components 255), when present.
void ReadEditTextColor(const std::u16string& section, QWidget* edit);
// Paints, under the control, the part of its dialog's back buffer that the control covers.
void DrawDialogBackground(QPainter& painter, const QWidget* control);

// The program's font (a CJK face), style and selection colours; called once by every front end.
void InstallApplicationLook(QApplication& application);

}  // namespace tessaro::SkinLook
