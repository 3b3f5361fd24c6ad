#include "skin/CSKImage.h"

#include <QPainter>

namespace tessaro {
namespace {

// Qt rounds when it premultiplies; the skin's pictures are premultiplied rounding down.
QImage Premultiplied(QImage image) {
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* pixel = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int alpha = qAlpha(pixel[x]);
      pixel[x] = qRgba(qRed(pixel[x]) * alpha / 255, qGreen(pixel[x]) * alpha / 255,
                       qBlue(pixel[x]) * alpha / 255, alpha);
    }
  }
  image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  return image;
}

}  // namespace

bool CSKImage::Load(const QString& path) {
  // A key without a picture names none: nothing to read (and no warning from the reader).
  QImage loaded = path.isEmpty() ? QImage() : QImage(path);
  if (loaded.isNull()) {
    image_ = QImage();
    return false;
  }
  image_ = loaded.hasAlphaChannel() ? Premultiplied(std::move(loaded))
                                    : loaded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return true;
}

void CSKImage::Draw(QPainter& painter, QPoint at) const {
  if (!IsNull()) painter.drawImage(at, image_);
}

void CSKImage::DrawStretched(QPainter& painter, const QRect& target) const {
  if (IsNull() || target.isEmpty()) return;
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image_);
  painter.restore();
}

}  // namespace tessaro
