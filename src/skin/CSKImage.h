#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

namespace tessaro {

// A picture of the skin, kept premultiplied so that it is drawn with its per-pixel alpha.
// An image that failed to load is empty and draws nothing.
class CSKImage {
 public:
  // Loads the file; a picture with alpha has every colour byte set to byte * alpha / 255
  // (rounded down). False (and empty) when the file cannot be read.
  bool Load(const QString& path);

  bool IsNull() const { return image_.isNull(); }
  QSize Size() const { return image_.size(); }
  const QImage& Image() const { return image_; }

  // At natural size with its top-left corner at the point.
  void Draw(QPainter& painter, QPoint at) const;
  // The whole image scaled into the rectangle.
  void DrawStretched(QPainter& painter, const QRect& target) const;

 private:
  QImage image_;
};

}  // namespace tessaro
