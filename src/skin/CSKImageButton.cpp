/*
 * Draws a skinned button: its dialog's background first, then the picture for the current state,
 * then its text in one centred line, then a focus frame. ApplySkin reads the button's own pictures
 * and its style, text, colour, font and cursor keys from its section. The default pictures from
 * btn_default_pic are loaded once and shared by every button. hovering_ is kept by the enter,
 * leave and enable events, and together with isEnabled and isDown it decides the state that picks
 * the picture.
 */
#include "skin/CSKImageButton.h"

#include <QEvent>
#include <QPainter>

#include "skin/SkinLook.h"

namespace tessaro {
namespace {

constexpr int kFocusInset = 3;  // the focus frame's distance from the button's edge

// The program's default button pictures (section btn_default_pic), loaded by the first button.
struct DefaultPictures {
  // A flag rather than static initialisation. A picture that failed to load stays empty and is not
  // read again.
  bool loaded = false;
  CSKImage normal;
  CSKImage hover;
  CSKImage pressed;
  CSKImage disabled;
};

DefaultPictures& Defaults() {
  static DefaultPictures pictures;
  if (!pictures.loaded) {
    pictures.normal.Load(SkinLook::Value(u"btn_default_pic", u"normal_pic"));
    pictures.hover.Load(SkinLook::Value(u"btn_default_pic", u"hover_pic"));
    pictures.pressed.Load(SkinLook::Value(u"btn_default_pic", u"Pressed_pic"));
    pictures.disabled.Load(SkinLook::Value(u"btn_default_pic", u"disable_pic"));
    pictures.loaded = true;
  }
  return pictures;
}

void LoadOwn(const std::u16string& section, const std::u16string& key, CSKImage* image) {
  // An empty value leaves the image as it was, so reapplying a section without the key keeps an
  // earlier picture.
  const QString path = SkinLook::Value(section, key);
  if (!path.isEmpty()) image->Load(path);
}

// The two frames around a default picture: outer and inner colour by state.
void DrawDefaultFrames(QPainter& painter, CSKImageButton::State state, QRect* area) {
  const bool disabled = state == CSKImageButton::State::kDisabled;
  const bool active =
      state == CSKImageButton::State::kHover || state == CSKImageButton::State::kPressed;
  const QColor outer = disabled ? QColor(189, 189, 189) : QColor(164, 189, 214);
  const QColor inner = active ? QColor(216, 235, 245) : QColor(Qt::white);
  painter.setPen(outer);
  painter.setBrush(Qt::NoBrush);
  // For an 80 by 24 area, the outer frame lies on the edge pixels and the inner one a pixel in.
  // The area is then shrunk to 76 by 20, starting two pixels in, for the picture.
  painter.drawRect(area->adjusted(0, 0, -1, -1));
  painter.setPen(inner);
  painter.drawRect(area->adjusted(1, 1, -2, -2));
  *area = area->adjusted(2, 2, -2, -2);
}

}  // namespace

CSKImageButton::CSKImageButton(QWidget* parent) : QAbstractButton(parent) {}

void CSKImageButton::ApplySkin(const std::u16string& section) {
  // Makes sure the shared defaults are loaded before any own picture is read.
  Defaults();
  LoadOwn(section, u"normal_pic", &normal_);
  LoadOwn(section, u"hover_pic", &hover_);
  LoadOwn(section, u"Pressed_pic", &pressed_);
  LoadOwn(section, u"disable_pic", &disabled_);
  // Only the value "1" resizes the button, and only when it has its own normal picture.
  if (SkinLook::Value(section, u"size_to_content") == u"1" && !normal_.IsNull()) {
    resize(normal_.Size());
  }
  const QString style = SkinLook::Value(section, u"picture_style");
  // An empty or unknown style means stretch.
  picture_style_ = style == u"no_stretch"   ? PictureStyle::kNoStretch
                   : style == u"no_picture" ? PictureStyle::kNoPicture
                                            : PictureStyle::kStretch;
  const QString position = SkinLook::Value(section, u"text_pos");
  // An empty or unknown position puts the text to the right.
  text_position_ = position == u"left"     ? TextPosition::kLeft
                   : position == u"top"    ? TextPosition::kTop
                   : position == u"bottom" ? TextPosition::kBottom
                                           : TextPosition::kRight;
  const QString text = SkinLook::Value(section, u"text");
  // An empty text key keeps the button's current text.
  if (!text.isEmpty()) setText(text);
  SkinLook::ReadColor(section, u"text_color", 0, &text_color_);
  SkinLook::ApplyFontKeys(section, this);
  // Any other cursor value leaves the cursor unchanged.
  const QString cursor = SkinLook::Value(section, u"cursor");
  if (cursor == u"arrow") setCursor(Qt::ArrowCursor);
  if (cursor == u"hand") setCursor(Qt::PointingHandCursor);
  update();
}

CSKImageButton::State CSKImageButton::CurrentState() const {
  // The checks run in a fixed order: disabled first, then pressed, then hover, so a disabled
  // button never shows pressed.
  if (!isEnabled()) return State::kDisabled;
  if (isDown()) return State::kPressed;
  if (hovering_) return State::kHover;
  return State::kNormal;
}

const CSKImage* CSKImageButton::Picture(State state, bool* is_default) const {
  const DefaultPictures& defaults = Defaults();
  const CSKImage* own = nullptr;
  const CSKImage* fallback = nullptr;
  switch (state) {
    case State::kDisabled:
      own = &disabled_, fallback = &defaults.disabled;
      break;
    case State::kPressed:
      own = &pressed_, fallback = &defaults.pressed;
      break;
    case State::kHover:
      own = &hover_, fallback = &defaults.hover;
      break;
    case State::kNormal:
      own = &normal_, fallback = &defaults.normal;
      break;
  }
  *is_default = false;
  // Looks first at the state's own picture, then at the own normal picture, and only then at the
  // default for the state. A button that has only a normal picture and is hovered gets that
  // picture unframed. A default may be empty, in which case drawing shows nothing.
  if (!own->IsNull()) return own;
  if (!normal_.IsNull()) return &normal_;
  *is_default = true;
  return fallback;
}

void CSKImageButton::Layout(const CSKImage& reference, QRect* picture, QRect* text) const {
  const QRect client = rect();
  if (picture_style_ == PictureStyle::kStretch) {
    *picture = *text = client;
    return;
  }
  if (picture_style_ == PictureStyle::kNoPicture) {
    *picture = QRect();
    *text = client;
    return;
  }
  // The no_stretch layout uses the reference picture's natural size. For a 100 by 30 client, a 16
  // by 16 picture and text on the right, the picture sits at (0, 7) and the text gets x 16 to 99.
  const QSize size = reference.Size();
  const int center_x = (client.width() - size.width()) / 2;
  const int center_y = (client.height() - size.height()) / 2;
  switch (text_position_) {
    case TextPosition::kLeft:
      *picture = QRect(QPoint(client.width() - size.width(), center_y), size);
      *text = QRect(0, 0, picture->left(), client.height());
      break;
    case TextPosition::kTop:
      *picture = QRect(QPoint(center_x, client.height() - size.height()), size);
      *text = QRect(0, 0, client.width(), picture->top());
      break;
    case TextPosition::kBottom:
      *picture = QRect(QPoint(center_x, 0), size);
      *text = QRect(0, size.height(), client.width(), client.height() - size.height());
      break;
    case TextPosition::kRight:
      *picture = QRect(QPoint(0, center_y), size);
      *text = QRect(size.width(), 0, client.width() - size.width(), client.height());
      break;
  }
}

void CSKImageButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The button has no background of its own, so the dialog's background is drawn under it first.
  SkinLook::DrawDialogBackground(painter, this);
  // The own normal picture, or else the default one, sets the no_stretch layout size and whether
  // anything is drawn.
  const CSKImage& reference = normal_.IsNull() ? Defaults().normal : normal_;
  if (reference.IsNull()) return;  // without any picture the button shows nothing
  QRect picture_rect;
  QRect text_rect;
  Layout(reference, &picture_rect, &text_rect);
  const State state = CurrentState();
  if (state == State::kPressed || state == State::kHover)
    text_rect.setBottom(text_rect.bottom() - 2);
  // The picture rectangle is null only in no_picture style.
  if (!picture_rect.isNull()) {
    bool is_default = false;
    const CSKImage* picture = Picture(state, &is_default);
    // Default pictures get two frames, and the rectangle shrinks so that the picture fits inside
    // them.
    if (is_default) DrawDefaultFrames(painter, state, &picture_rect);
    picture->DrawStretched(painter, picture_rect);
  }
  if (!text_rect.isEmpty()) {
    painter.setFont(font());
    // A disabled button uses the fixed grey rather than its configured colour.
    painter.setPen(state == State::kDisabled ? DisabledTextColor() : text_color_);
    painter.drawText(text_rect, Qt::AlignCenter | Qt::TextSingleLine, text());
  }
  if (ShowsFocusFrame()) DrawFocusFrame(painter);
}

// Once the keyboard moved the focus in this window, the focused button shows it, as a
// keyboard user needs; a mouse user is spared the frame.
bool CSKImageButton::ShowsFocusFrame() const {
  return hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

// A dotted frame inside the button in its text colour, which stands out on its own picture.
void CSKImageButton::DrawFocusFrame(QPainter& painter) const {
  QPen pen(text_color_, 1, Qt::DotLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // The extra minus 1 allows for the outline drawing one pixel past the width. For an 80 by 24
  // button, the dots run on columns 3 to 76 and rows 3 to 20.
  painter.drawRect(rect().adjusted(kFocusInset, kFocusInset, -kFocusInset - 1, -kFocusInset - 1));
}

void CSKImageButton::enterEvent(QEnterEvent* event) {
  // A disabled button does not take the hover look.
  if (!hovering_ && isEnabled()) {
    hovering_ = true;
    update();
  }
  QAbstractButton::enterEvent(event);
}

void CSKImageButton::leaveEvent(QEvent* event) {
  // Leaving always clears hover, whatever the enabled state.
  hovering_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void CSKImageButton::changeEvent(QEvent* event) {
  // Disabling drops the hover flag, which only the next enter event sets again.
  if (event->type() == QEvent::EnabledChange && !isEnabled()) hovering_ = false;
  QAbstractButton::changeEvent(event);
}

}  // namespace tessaro
