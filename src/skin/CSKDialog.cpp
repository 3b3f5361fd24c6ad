/*
 * Implements a skinned dialog drawn without system decorations. Create runs OnInitDialog once,
 * which skins child controls by their ctrlId, loads the process-wide caption images, records the
 * starting size, places the caption buttons and reads the dialog's own skin section. Painting
 * copies from a back buffer holding the background colour, picture and title, which is rebuilt
 * whenever it is marked stale; the caption buttons are drawn live on top. Mouse handlers track
 * hover and pressed buttons, move or resize the window and act on release, while resizes shift the
 * buttons and apply per-control resize rules.
 */
#include "skin/CSKDialog.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QWindow>

#include "skin/DialogResult.h"
#include "skin/PrivateMessageEvent.h"
#include "skin/SkinLook.h"
#include "skin/SkinnedControl.h"

namespace tessaro {
namespace {

constexpr int kCornerPiece = 100;  // corners kept unscaled by the corner-preserving mode
constexpr int kStretchBand = 10;   // the band that is stretched to fill the rest
constexpr int kResizeBorder = 4;   // where a resizable frameless window can be sized

enum CaptionImage { kMinimiseImage, kMaximiseImage, kRestoreImage, kCloseImage };

// The caption buttons and the logo, loaded by the first dialog that initialises.
struct CaptionImages {
  // Once set, later loads return at once, so every dialog shares the images of the first.
  bool loaded = false;
  // Each array is indexed by CaptionImage.
  CSKImage normal[4];
  CSKImage hover[4];
  CSKImage pressed[4];
  CSKImage logo;
};

CaptionImages& Captions() {
  static CaptionImages images;
  return images;
}

void LoadCaptionImages() {
  CaptionImages& images = Captions();
  if (images.loaded) return;
  static const char16_t* const kPrefixes[] = {u"min", u"max", u"restore", u"close"};
  for (int i = 0; i < 4; ++i) {
    const std::u16string prefix = kPrefixes[i];
    images.normal[i].Load(SkinLook::Value(u"system_btn", prefix + u"_normal_pic"));
    images.hover[i].Load(SkinLook::Value(u"system_btn", prefix + u"_hover_pic"));
    images.pressed[i].Load(SkinLook::Value(u"system_btn", prefix + u"_Pressed_pic"));
  }
  images.logo.Load(SkinLook::Value(u"dialog", u"logo_pic"));
  images.loaded = true;
}

// Walks the controls of a dialog: its descendants, but not those of nested dialogs (pages).
template <class Visit>
void ForEachControl(const QObject* parent, const Visit& visit) {
  for (QObject* child : parent->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // Non-widget children are skipped, and nested CSKDialogs are skipped together with everything
    // inside them.
    if (widget == nullptr || qobject_cast<CSKDialog*>(widget) != nullptr) continue;
    if (visit(widget)) return;
    ForEachControl(widget, visit);
  }
}

int ControlId(const QWidget* widget) {
  bool valid = false;
  // Missing or non-numeric ctrlId values give -1.
  const int id = widget->property("ctrlId").toInt(&valid);
  return valid ? id : -1;
}

QRegion RoundedRegion(QSize size) {
  QPainterPath path;
  // The extra pixel on width and height lets the region take in the window's last column and row.
  path.addRoundedRect(QRectF(0, 0, size.width() + 1, size.height() + 1), 2, 2);
  return QRegion(path.toFillPolygon().toPolygon());
}

}  // namespace

CSKDialog::CSKDialog(unsigned template_id, QWidget* parent, Kind kind)
    : QDialog(parent), template_id_(template_id), kind_(kind) {
  // A child dialog is embedded as a plain widget (a page); every other kind becomes a frameless
  // top-level window.
  if (kind_ == Kind::kChild) {
    setWindowFlags(Qt::Widget);
  } else {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  }
  // paintEvent fills every damaged pixel from the back buffer, so Qt need not erase first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Tracking delivers moves without a button held, which the hover states and resize cursors need.
  setMouseTracking(true);
}

CSKDialog::~CSKDialog() = default;

void CSKDialog::Create() {
  // The guard keeps OnInitDialog to a single run, whether reached through Create or DoModal.
  if (created_) return;
  created_ = true;
  OnInitDialog();
}

int CSKDialog::DoModal() {
  ended_ = false;
  Create();
  // If OnInitDialog already called done, exec is skipped and the stored result is returned.
  return ended_ ? result() : exec();
}

void CSKDialog::done(int result) {
  ended_ = true;
  QDialog::done(result);
}

void CSKDialog::OnInitDialog() {
  ApplyControlSkins();
  LoadCaptionImages();
  // client_size_ is the base for shifting caption buttons on resize, and initial_size_ is the base
  // for resize rules.
  client_size_ = size();
  initial_size_ = size();
  if (!IsChild()) {
    setMinimumSize(size());
    setMask(RoundedRegion(size()));
    show_title_ = true;
    // This runs after LoadCaptionImages because button rectangles take their sizes from the normal
    // images.
    SetSystemButtons(false, false, true);
  }
  // Read last so the skin's show_title of 0 can override the default just set.
  ReadSkin();
}

void CSKDialog::ApplyControlSkins() {
  ForEachControl(this, [this](QWidget* widget) {
    const int id = ControlId(widget);
    if (auto* skinned = dynamic_cast<SkinnedControl*>(widget); skinned && id >= 0) {
      // For example, template 130 and control 1001 give the section "130-1001".
      skinned->ApplySkin(QStringLiteral("%1-%2").arg(template_id_).arg(id).toStdU16String());
    }
    return false;
  });
}

void CSKDialog::ReadSkin() {
  const std::u16string section = QString::number(template_id_).toStdU16String();
  const QString picture = SkinLook::Value(section, u"bg_pic");
  if (!picture.isEmpty()) background_image_.Load(picture);
  const QString type = SkinLook::Value(section, u"bg_pic_type");
  // Any other value, including none, selects the corner-preserving mode.
  background_mode_ = type == u"direct"    ? kDirect
                     : type == u"stretch" ? kStretch
                                          : kCornerPreserving;
  if (SkinLook::Value(section, u"show_title") == u"0") show_title_ = false;
  const QString text = SkinLook::Value(section, u"text");
  if (!text.isEmpty()) setWindowTitle(text);
  SkinLook::ReadColor(section, u"bg_color", 255, &background_color_);
  // Child widgets that fill with the window colour match the painted background.
  QPalette own = palette();
  own.setColor(QPalette::Window, background_color_);
  setPalette(own);
  back_buffer_stale_ = true;
}

QWidget* CSKDialog::Control(int id) const {
  QWidget* found = nullptr;
  ForEachControl(this, [&](QWidget* widget) {
    // The first control in walk order with a matching ctrlId is the one returned.
    if (ControlId(widget) != id) return false;
    found = widget;
    return true;
  });
  return found;
}

void CSKDialog::SetSystemButtons(bool minimise, bool maximise, bool close) {
  has_minimise_ = minimise;
  has_maximise_ = maximise;
  has_close_ = close;
  // Changing window flags on a shown window hides it in Qt, so this is done only before showing.
  if (!IsChild() && !isVisible()) {  // the window system offers minimising and maximising too
    setWindowFlag(Qt::WindowMinimizeButtonHint, minimise);
    setWindowFlag(Qt::WindowMaximizeButtonHint, maximise);
  }
  const CaptionImages& images = Captions();
  // Buttons are laid right to left from 2 px inside the right edge, in the order close, maximise,
  // minimise. With 36-px images in a 480-wide window they start at 442, 406 and 370.
  int right = width() - 2;
  const auto place = [&](bool present, int part, int image) {
    // Absent parts keep a null rectangle, which the resize shift and PartRect treat as nothing.
    part_rects_[part] = QRect();
    if (!present) return;
    const QSize size = images.normal[image].Size();
    part_rects_[part] = QRect(right - size.width(), 1, size.width(), size.height());
    right -= size.width();
  };
  place(close, kClosePart, kCloseImage);
  place(maximise, kMaximisePart, kMaximiseImage);
  place(minimise, kMinimisePart, kMinimiseImage);
  update();
}

void CSKDialog::SetBackgroundImage(const QString& path) {
  background_image_.Load(path);
  back_buffer_stale_ = true;
  update();
}

QRect CSKDialog::PartRect(int part) const {
  // kNoPart and other out-of-range values give a null rectangle, so update(PartRect(...)) repaints
  // nothing for them.
  return part >= 0 && part < kNoPart ? part_rects_[part] : QRect();
}

std::intptr_t CSKDialog::OnMessage(int, std::intptr_t, std::intptr_t) { return 0; }

void CSKDialog::RenderBackBuffer() {
  // The buffer always matches the current size. Where the picture does not reach, the background
  // colour shows.
  back_buffer_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  back_buffer_.fill(background_color_);
  QPainter painter(&back_buffer_);
  DrawBackgroundImage(painter);
  if (show_title_) DrawTitle(painter);
  back_buffer_stale_ = false;
}

void CSKDialog::DrawBackgroundImage(QPainter& painter) {
  if (background_image_.IsNull()) return;
  switch (background_mode_) {
    case kDirect:
      background_image_.Draw(painter, QPoint(0, 0));
      break;
    case kStretch:
      background_image_.DrawStretched(painter, rect());
      break;
    default:
      DrawCornerPreserving(painter);
  }
}

// Keeps the picture's right 100 columns and bottom 100 rows unscaled at the window's edges and
// stretches a 10-pixel band before them over the rest.
void CSKDialog::DrawCornerPreserving(QPainter& painter) {
  // Example: for a 480×360 picture in a 600×400 window, columns 370–379 are stretched over 380–499
  // and the right piece lands at 500–599. Rows 250–259 are stretched over 260–299 and the bottom
  // piece lands at 300–399.
  const QImage& image = background_image_.Image();
  const int cw = width(), ch = height(), w = image.width(), h = image.height();
  const int piece = kCornerPiece;
  QImage scratch(cw, ch, QImage::Format_ARGB32_Premultiplied);
  scratch.fill(Qt::transparent);
  {
    QPainter copy(&scratch);
    // Source mode copies the picture's pixels, alpha included, instead of blending them onto the
    // transparent scratch.
    copy.setCompositionMode(QPainter::CompositionMode_Source);
    copy.drawImage(QPoint(0, 0), image, QRect(0, 0, w - piece, h - piece));
    copy.drawImage(QPoint(cw - piece, 0), image, QRect(w - piece, 0, piece, h - piece));
    copy.drawImage(QPoint(0, ch - piece), image, QRect(0, h - piece, cw - piece, piece));
    copy.drawImage(QPoint(cw - piece, ch - piece), image,
                   QRect(w - piece, h - piece, piece, piece));
  }
  painter.drawImage(QPoint(0, 0), scratch);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (cw > w) {
    painter.drawImage(QRect(w - piece, 0, cw - w, ch), scratch,
                      QRect(w - piece - kStretchBand, 0, kStretchBand, ch));
  }
  if (ch > h) {
    // The band is read from back_buffer_, which already holds the horizontal stretch, so the
    // stretched rows span the full width.
    const QImage band = back_buffer_.copy(0, h - piece - kStretchBand, cw, kStretchBand);
    painter.drawImage(QRect(0, h - piece, cw, ch - h), band);
  }
}

void CSKDialog::DrawTitle(QPainter& painter) {
  const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize);
  const QRect logo(logo_position_, QSize(icon, icon));
  Captions().logo.DrawStretched(painter, logo);
  // The text starts 4 px after the logo and ends at the window's middle. A 16-px logo at (8, 8)
  // gives x 28 and, in a 480-wide window, a width of 212.
  const QRect text(logo.right() + 1 + 4, logo.top(), width() / 2 - (logo.right() + 5), icon);
  // With no room left, only the logo is drawn.
  if (text.width() <= 0) return;
  painter.setFont(font());
  painter.setPen(title_color_);
  const QString title =
      painter.fontMetrics().elidedText(windowTitle(), Qt::ElideRight, text.width());
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
}

void CSKDialog::DrawCaptionButtons(QPainter& painter) {
  const CaptionImages& images = Captions();
  const auto draw = [&](bool present, int part, int image) {
    if (!present) return;
    // The pressed state wins over hover, and hover wins over normal.
    const CSKImage& picture = pressed_part_ == part ? images.pressed[image]
                              : hover_part_ == part ? images.hover[image]
                                                    : images.normal[image];
    picture.Draw(painter, part_rects_[part].topLeft());
  };
  draw(has_close_, kClosePart, kCloseImage);
  // A maximised window shows the restore glyph in the maximise slot.
  draw(has_maximise_, kMaximisePart, isMaximized() ? kRestoreImage : kMaximiseImage);
  draw(has_minimise_, kMinimisePart, kMinimiseImage);
}

void CSKDialog::paintEvent(QPaintEvent* event) {
  // A size change also forces a rebuild, because the buffer must match the widget.
  if (back_buffer_stale_ || back_buffer_.size() != size()) RenderBackBuffer();
  QPainter painter(this);
  // Only the damaged area is copied. Buttons are drawn on each paint, so hover and press changes
  // need no rebuild.
  painter.drawImage(event->rect(), back_buffer_, event->rect());
  DrawCaptionButtons(painter);
}

int CSKDialog::PartAt(QPoint point) const {
  // Absent buttons are ignored here even where they still have a rectangle.
  if (has_close_ && part_rects_[kClosePart].contains(point)) return kClosePart;
  if (has_maximise_ && part_rects_[kMaximisePart].contains(point)) return kMaximisePart;
  if (has_minimise_ && part_rects_[kMinimisePart].contains(point)) return kMinimisePart;
  return kNoPart;
}

// Only a top-level dialog with a maximise button, while not maximised, can be resized from its
// edges.
bool CSKDialog::IsResizable() const { return !IsChild() && has_maximise_ && !isMaximized(); }

Qt::Edges CSKDialog::EdgesAt(QPoint point) const {
  Qt::Edges edges;
  if (!IsResizable()) return edges;
  // Each edge band is 4 px wide, and a corner yields two edges: (1, 1) gives left and top.
  if (point.x() < kResizeBorder) edges |= Qt::LeftEdge;
  if (point.x() >= width() - kResizeBorder) edges |= Qt::RightEdge;
  if (point.y() < kResizeBorder) edges |= Qt::TopEdge;
  if (point.y() >= height() - kResizeBorder) edges |= Qt::BottomEdge;
  return edges;
}

void CSKDialog::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QDialog::mousePressEvent(event);
  const int part = PartAt(event->position().toPoint());
  // On a top-level dialog, a press outside the buttons starts a system resize at an edge or a
  // system move elsewhere. If the platform refuses the move, a manual drag from the frame's
  // top-left offset takes over.
  if (part == kNoPart && !IsChild()) {
    QWindow* window = windowHandle();
    const Qt::Edges edges = EdgesAt(event->position().toPoint());
    const bool system_done =
        window && (edges ? window->startSystemResize(edges) : window->startSystemMove());
    if (!system_done && !edges) {
      dragging_ = true;
      drag_offset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
  }
  // A press outside the buttons also clears any earlier pressed part.
  if (part != pressed_part_) {
    pressed_part_ = part;
    update(PartRect(part));
  }
}

void CSKDialog::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (dragging_) {
    move(event->globalPosition().toPoint() - drag_offset_);
    return;
  }
  const Qt::Edges edges = EdgesAt(point);
  // Top-left and bottom-right corners get the falling diagonal cursor, the other two corners the
  // rising one, then come sides and top or bottom.
  if ((edges & Qt::LeftEdge && edges & Qt::TopEdge) ||
      (edges & Qt::RightEdge && edges & Qt::BottomEdge)) {
    setCursor(Qt::SizeFDiagCursor);
  } else if (edges & (Qt::LeftEdge | Qt::RightEdge) && edges & (Qt::TopEdge | Qt::BottomEdge)) {
    setCursor(Qt::SizeBDiagCursor);
  } else if (edges & (Qt::LeftEdge | Qt::RightEdge)) {
    setCursor(Qt::SizeHorCursor);
  } else if (edges) {
    setCursor(Qt::SizeVerCursor);
  } else {
    unsetCursor();
  }
  const int part = PartAt(point);
  if (part == hover_part_) return;
  const QRect old_rect = PartRect(hover_part_);
  hover_part_ = part;
  // Both the old and the new button area are repainted in one update.
  update(old_rect | PartRect(part));
}

void CSKDialog::mouseReleaseEvent(QMouseEvent* event) {
  // Any button release ends a manual drag.
  dragging_ = false;
  if (event->button() != Qt::LeftButton) return QDialog::mouseReleaseEvent(event);
  if (pressed_part_ == kNoPart) return;
  const QRect old_rect = PartRect(pressed_part_);
  pressed_part_ = kNoPart;
  update(old_rect);
  // The action goes to the part under the pointer at release; outside every part the default case
  // just repaints.
  ActOnPart(PartAt(event->position().toPoint()));
}

void CSKDialog::ActOnPart(int part) {
  switch (part) {
    case kClosePart:
      // Closing a QDialog runs reject, which ends it with kIdCancel.
      close();
      break;
    case kMaximisePart:
      ToggleMaximised();
      break;
    case kMinimisePart:
      showMinimized();
      break;
    default:
      update();
  }
}

void CSKDialog::ToggleMaximised() {
  if (isMaximized()) {
    showNormal();
  } else {
    showMaximized();
  }
  update();
}

void CSKDialog::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double-click anywhere outside the buttons toggles maximising, but only when the maximise
  // button is present.
  if (event->button() == Qt::LeftButton && has_maximise_ &&
      PartAt(event->position().toPoint()) == kNoPart) {
    ToggleMaximised();
  }
}

void CSKDialog::leaveEvent(QEvent* event) {
  if (hover_part_ != kNoPart) {
    // The old part's area is queued for repaint before the index is cleared, since PartRect needs
    // it.
    update(PartRect(hover_part_));
    hover_part_ = kNoPart;
  }
  QDialog::leaveEvent(event);
}

void CSKDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Before Create the reference sizes are not yet recorded, so nothing is adjusted.
  if (!created_) return;
  if (!IsChild()) setMask(RoundedRegion(size()));
  // Buttons keep their distance from the right edge: growing from 480 to 600 moves them 120 px
  // right.
  const int dx = width() - client_size_.width();
  for (QRect& part : part_rects_) {
    if (!part.isNull()) part.translate(dx, 0);
  }
  ApplyResizeRules();
  // Updated last so the next resize measures its shift from this size.
  client_size_ = size();
  back_buffer_stale_ = true;
}

void CSKDialog::SetResizeRules(std::vector<ResizeRule> rules) {
  resize_rules_ = std::move(rules);
  // Moves already applied are reset and the reference size is taken now, so rules measure from the
  // size at registration.
  applied_moves_.assign(resize_rules_.size(), QPoint());
  initial_size_ = size();
}

void CSKDialog::ApplyResizeRules() {
  const QSize change = size() - initial_size_;
  for (size_t i = 0; i < resize_rules_.size(); ++i) {
    const ResizeRule& rule = resize_rules_[i];
    // Percentages outside 0–100 leave the control untouched.
    if (rule.percent < 0 || rule.percent > 100) continue;
    QWidget* control = Control(rule.control_id);
    if (control == nullptr) continue;
    // Each control takes a percent share of the total change. applied_moves_ remembers what was
    // already applied, so each resize adds only the difference. At 50%, growing 480→600 gives a
    // share of 60 and then 600→640 gives 80, a further move of 20; integer division truncates
    // toward zero.
    const QPoint share(rule.percent * change.width() / 100, rule.percent * change.height() / 100);
    const int move_x = share.x() - applied_moves_[i].x();
    const int move_y = share.y() - applied_moves_[i].y();
    applied_moves_[i] = share;
    QRect geometry = control->geometry();
    switch (rule.mode) {
      case kMoveX:
        geometry.translate(move_x, 0);
        break;
      case kMoveY:
        geometry.translate(0, move_y);
        break;
      case kMoveXY:
        geometry.translate(move_x, move_y);
        break;
      case kGrowWidth:
        geometry.setWidth(geometry.width() + move_x);
        break;
      case kGrowHeight:
        geometry.setHeight(geometry.height() + move_y);
        break;
      case kGrowBoth:
        geometry.setSize(geometry.size() + QSize(move_x, move_y));
        break;
      default:
        continue;
    }
    control->setGeometry(geometry);
  }
}

void CSKDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Swallowing these keys stops Escape from rejecting and Enter from pressing a default
      // button.
      event->accept();  // a skinned dialog closes only by its own buttons
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void CSKDialog::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowTitleChange) {
    // The title is baked into the back buffer, so it has to be rebuilt. A state change only
    // repaints, for the maximise and restore glyph.
    back_buffer_stale_ = true;
    update();
  } else if (event->type() == QEvent::WindowStateChange) {
    update();
  }
  QDialog::changeEvent(event);
}

void CSKDialog::customEvent(QEvent* event) {
  if (event->type() != PrivateMessageEvent::kType) return QDialog::customEvent(event);
  const auto* message = static_cast<PrivateMessageEvent*>(event);
  // The event's fields go to OnMessage, and its return value is not used here.
  OnMessage(message->message(), message->wparam(), message->lparam());
}

// Routing through done sets ended_ as well, so DoModal sees the end.
void CSKDialog::reject() { done(kIdCancel); }

}  // namespace tessaro
