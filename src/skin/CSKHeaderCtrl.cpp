/*
 * Paints a horizontal header from the list section's pictures, composing everything in an
 * offscreen image that is copied to the viewport in one draw. The pictures are loaded once and
 * shared by every header. Mouse move, press, release and leave update the hover and pressed
 * indices and repaint, and the base handlers still run, so clicks and sorting reach the list. The
 * paint order is fixed: background, bottom line, separators, sorted item, then pressed or hover,
 * and finally the texts on top.
 */
#include "skin/CSKHeaderCtrl.h"

#include <QMouseEvent>
#include <QPainter>

#include "skin/CSKImage.h"
#include "skin/SkinLook.h"

namespace tessaro {
namespace {

// The header pictures of section list, loaded by the first header.
struct HeaderPictures {
  CSKImage normal;
  CSKImage hover;
  CSKImage pressed;
  CSKImage sort;
  CSKImage separator;
};

// A function-local static built by the lambda, so the five pictures are read only on the first
// call. A key without a picture leaves that image empty.
const HeaderPictures& Pictures() {
  static const HeaderPictures pictures = [] {
    HeaderPictures loaded;
    loaded.normal.Load(SkinLook::Value(u"list", u"hd_item_normal_pic"));
    loaded.hover.Load(SkinLook::Value(u"list", u"hd_item_hover_pic"));
    loaded.pressed.Load(SkinLook::Value(u"list", u"hd_item_pressed_pic"));
    loaded.sort.Load(SkinLook::Value(u"list", u"hd_item_sort_pic"));
    loaded.separator.Load(SkinLook::Value(u"list", u"hd_separate_pic"));
    return loaded;
  }();
  return pictures;
}

// A one-pixel frame whose edges are given as left, top and the exclusive right and bottom.
void Frame(QPainter& painter, int left, int top, int right, int bottom, const QColor& color) {
  // With left 10 and right 20 the rectangle is 9 wide, and a one-pixel pen draws its outline on
  // columns 10 through 19.
  painter.setPen(color);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));  // covers left..right-1
}

}  // namespace

CSKHeaderCtrl::CSKHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  // Loads the shared pictures now rather than at the first paint.
  Pictures();
  // Tracking on both the header and its viewport makes move events arrive with no button held,
  // which the hover look needs.
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  setSectionsClickable(true);
  // The base highlighting is turned off because the pictures draw the highlight.
  setHighlightSections(false);
}

void CSKHeaderCtrl::SetSortedItem(int item) {
  // Any value outside 0 to count minus 1 paints no sorted look, because the paint checks it with
  // IsItem.
  sorted_item_ = item;
  viewport()->update();
}

QRect CSKHeaderCtrl::ItemRect(int index) const {
  // Uses the viewport position, so scrolled sections get their on-screen x, and the full viewport
  // height.
  return QRect(sectionViewportPosition(index), 0, sectionSize(index), viewport()->height());
}

int CSKHeaderCtrl::HitTest(QPoint point) const {
  // Hidden sections are skipped. With 3 sections and a point right of the last, the result is 3,
  // which IsItem rejects, so nothing shows as hovered.
  for (int index = 0; index < count(); ++index) {
    if (!isSectionHidden(index) && ItemRect(index).contains(point)) return index;
  }
  return count();
}

void CSKHeaderCtrl::paintEvent(QPaintEvent*) {
  const HeaderPictures& pictures = Pictures();
  // Without either picture, nothing is drawn at all, not even the texts.
  if (pictures.normal.IsNull() || pictures.separator.IsNull()) return;
  QImage buffer(viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  buffer.fill(Qt::transparent);  // a header picture with see-through parts must not show garbage
  QPainter painter(&buffer);
  const int height = buffer.height();
  // The normal picture covers the whole viewport, including the empty space past the last section.
  pictures.normal.DrawStretched(painter, buffer.rect());
  painter.setPen(bottom_line_color_);
  painter.drawLine(0, height - 1, buffer.width() - 1, height - 1);
  for (int index = 0; index < count(); ++index) {
    const QRect item = ItemRect(index);
    // A 3-pixel strip starting on the item's last column straddles the boundary: an item at x 0
    // with width 100 gets a separator on 99 to 101. It stops one row short so the bottom line
    // stays visible.
    pictures.separator.DrawStretched(
        painter, QRect(item.left() + item.width() - 1, item.top(), 3, item.height() - 1));
  }
  // Edges as left, top and exclusive right and bottom; item 0 keeps its left edge.
  const auto edges = [&](int index, int* left, int* top, int* right, int* bottom) {
    // Item 1 at x 100 with width 80 gives left 101, right 180 and bottom equal to the viewport
    // height.
    const QRect item = ItemRect(index);
    *left = item.left() + (index == 0 ? 0 : 1);
    *top = item.top();
    *right = item.left() + item.width();
    *bottom = item.top() + item.height();
  };
  int left = 0, top = 0, right = 0, bottom = 0;
  if (IsItem(sorted_item_)) {
    edges(sorted_item_, &left, &top, &right, &bottom);
    // The picture is one row shorter than the item so the bottom line stays visible. The frame
    // runs from top minus 1, so its top edge is clipped, and its right side lands on column right,
    // the next item's first column.
    pictures.sort.DrawStretched(painter, QRect(left, top, right - left, bottom - 1 - top));
    Frame(painter, left, top - 1, right + 1, bottom, QColor(150, 217, 249));
  }
  // Pressed wins over hover through the else. The outer frame's bottom row falls just below the
  // viewport and is clipped, while the inner frame sits one pixel inside on every side.
  if (IsItem(pressed_item_)) {
    edges(pressed_item_, &left, &top, &right, &bottom);
    pictures.pressed.DrawStretched(painter, QRect(left, top, right - left, bottom - 1 - top));
    Frame(painter, left, top, right + 1, bottom + 1, QColor(122, 158, 177));
    Frame(painter, left + 1, top + 1, right, bottom, QColor(147, 201, 227));
  } else if (IsItem(hover_item_)) {
    edges(hover_item_, &left, &top, &right, &bottom);
    pictures.hover.DrawStretched(painter, QRect(left, top, right - left, bottom - 1 - top));
    Frame(painter, left, top - 1, right + 1, bottom, QColor(136, 203, 235));
  }
  // The texts go last so that they sit above every picture and frame.
  for (int index = 0; index < count(); ++index) DrawItemText(painter, index);
  // The painter on the buffer is ended before the buffer is drawn to the viewport.
  painter.end();
  QPainter(viewport()).drawImage(0, 0, buffer);
}

void CSKHeaderCtrl::DrawItemText(QPainter& painter, int index) const {
  // Hidden sections and a header without a model draw no text.
  if (isSectionHidden(index) || model() == nullptr) return;
  // The width of one space serves as a margin on each side.
  const int blank = fontMetrics().horizontalAdvance(QLatin1Char(' '));
  const QRect area = ItemRect(index).adjusted(blank, 0, -blank, 0);
  if (area.width() <= 0) return;
  // The text is cut to 255 characters, then elided to the area's width.
  const QString text =
      model()->headerData(index, orientation(), Qt::DisplayRole).toString().left(255);
  const auto alignment = static_cast<Qt::Alignment>(
      model()->headerData(index, orientation(), Qt::TextAlignmentRole).toInt());
  // Only the horizontal part of the model's alignment is kept, and the text is always centred
  // vertically. For example, AlignRight with AlignTop becomes AlignRight with AlignVCenter, and no
  // horizontal flag means left.
  const Qt::Alignment horizontal = alignment & (Qt::AlignRight | Qt::AlignHCenter);
  painter.setFont(font());
  painter.setPen(text_color_);
  painter.drawText(area, (horizontal ? horizontal : Qt::AlignLeft) | Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
}

void CSKHeaderCtrl::mouseMoveEvent(QMouseEvent* event) {
  const int hit = HitTest(event->position().toPoint());
  // Repaints only when the item under the mouse changes. The count value, meaning none, paints no
  // hover.
  if (hit != hover_item_) {
    hover_item_ = hit;
    viewport()->update();
  }
  QHeaderView::mouseMoveEvent(event);
}

void CSKHeaderCtrl::mousePressEvent(QMouseEvent* event) {
  // The pressed item is recorded before the base handler acts on the click.
  pressed_item_ = HitTest(event->position().toPoint());
  viewport()->update();
  QHeaderView::mousePressEvent(event);
}

void CSKHeaderCtrl::mouseReleaseEvent(QMouseEvent* event) {
  // Any release clears the pressed look, wherever the mouse is.
  pressed_item_ = -1;
  viewport()->update();
  QHeaderView::mouseReleaseEvent(event);
}

bool CSKHeaderCtrl::viewportEvent(QEvent* event) {
  // Leaving the viewport clears both hover and pressed, so dragging out of the header drops the
  // pressed look.
  if (event->type() == QEvent::Leave) {
    hover_item_ = -1;
    pressed_item_ = -1;
    viewport()->update();
  }
  return QHeaderView::viewportEvent(event);
}

}  // namespace tessaro
