#pragma once

#include <QAbstractButton>
#include <QColor>

#include "skin/CSKImage.h"
#include "skin/SkinnedControl.h"

namespace tessaro {

// A skinned push button: a picture per state (normal, hover, pressed, disabled), falling back to
// its normal picture and then to the program's default button pictures (framed), with its text
// beside, over or under the picture. Transparent over its dialog's background.
class CSKImageButton : public QAbstractButton, public SkinnedControl {
  Q_OBJECT

 public:
  enum class State { kNormal, kHover, kPressed, kDisabled };
  enum class PictureStyle { kStretch, kNoStretch, kNoPicture };
  enum class TextPosition { kLeft, kTop, kBottom, kRight };

  explicit CSKImageButton(QWidget* parent = nullptr);

  void ApplySkin(const std::u16string& section) override;

  State CurrentState() const;
  bool IsHovering() const { return hovering_; }
  QColor TextColor() const { return text_color_; }
  static QColor DisabledTextColor() { return QColor(204, 204, 204); }
  // Whether the button draws its focus frame (it has the focus, and the keyboard moved it).
  bool ShowsFocusFrame() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The picture for the state, its own or a default one; *is_default tells which.
  const CSKImage* Picture(State state, bool* is_default) const;
  void Layout(const CSKImage& reference, QRect* picture, QRect* text) const;
  void DrawFocusFrame(QPainter& painter) const;

  PictureStyle picture_style_ = PictureStyle::kStretch;
  TextPosition text_position_ = TextPosition::kRight;
  CSKImage normal_;
  CSKImage hover_;
  CSKImage pressed_;
  CSKImage disabled_;
  QColor text_color_{0, 87, 143};
  bool hovering_ = false;
};

}  // namespace tessaro
