// Paints the pictures of the program's skin into the folder given on the command line (or, with
// --icons, the application icon under the name given into a hicolor theme folder). One look for
// every window: a deep blue caption band, white work areas, soft grey borders, blue accents.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgGenerator>
#include <QtMath>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// The shared palette: the two band colours feed Band, kAccent the current tab's bar, kPrimary the
// tip ring, kBorder the one-pixel dividers, kCanvas the main work area and kFooter the button
// footers.
const QColor kBandTop(22, 64, 140);
const QColor kBandBottom(33, 94, 196);
const QColor kAccent(56, 189, 248);
const QColor kPrimary(37, 99, 214);
const QColor kBorder(223, 228, 236);
const QColor kCanvas(243, 245, 249);
const QColor kFooter(248, 249, 251);

// Set once by main before any picture is painted; every saved name is relative to it.
QString output_dir;
// Cleared by any failed write, and main turns it into exit code 1. Painting carries on after a
// failure, so every other picture is still attempted.
bool all_saved = true;

// QImage::save picks the format from the name's suffix. A name with a folder part, as in
// ApplicationIcons, needs that folder to exist already.
void Save(const QImage& image, const QString& name) {
  if (!image.save(output_dir + u'/' + name)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
    all_saved = false;
  }
}

// Premultiplied ARGB keeps transparent areas and antialiased edges intact; without a fill colour
// the picture starts fully transparent.
QImage Blank(int width, int height, const QColor& fill = Qt::transparent) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(fill);
  return image;
}

// The painter is destroyed when Paint returns, so all drawing is finished before the caller saves
// the image.
void Paint(QImage& image, const std::function<void(QPainter&)>& draw) {
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  draw(painter);
}

// A vertical gradient from kBandTop at row top to kBandBottom at row bottom, for use with
// fillRect.
QLinearGradient Band(int top, int bottom) {
  QLinearGradient gradient(0, top, 0, bottom);
  gradient.setColorAt(0, kBandTop);
  gradient.setColorAt(1, kBandBottom);
  return gradient;
}

// Soft light discs in the band's right corner: kept unscaled by the corner-preserving mode.
void BandDecoration(QPainter& painter, int width, int band_height) {
  // Saving and restoring the state keeps the clip and the translucent brush from leaking into the
  // drawing that follows the band.
  painter.save();
  // Clipping to the band's last 100 columns keeps both discs inside the corner that is drawn
  // unscaled. The second disc is centred below the band, so only its top shows.
  painter.setClipRect(QRect(width - 100, 0, 100, band_height));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 16));
  painter.drawEllipse(QPointF(width - 20, 6), 70, 70);
  painter.setBrush(QColor(255, 255, 255, 12));
  painter.drawEllipse(QPointF(width - 52, band_height + 6), 44, 44);
  painter.restore();
}

void MainBackground() {
  // The layout runs as follows: the band fills rows 0–91, a white strip fills rows 92–125 with a
  // border line on row 125, the canvas follows, and the footer takes rows 624–659 (36 rows). A
  // darker line sits on the last row, with translucent blue one-pixel lines on both sides.
  const int width = 1000, height = 660, band = 92;
  QImage image = Blank(width, height, kCanvas);
  Paint(image, [&](QPainter& p) {
    p.fillRect(QRect(0, 0, width, band), Band(0, band));
    BandDecoration(p, width, band);
    p.fillRect(QRect(0, band, width, 34), Qt::white);
    p.fillRect(QRect(0, band + 33, width, 1), kBorder);
    p.fillRect(QRect(0, 624, width, height - 624), kFooter);
    p.fillRect(QRect(0, 624, width, 1), kBorder);
    p.fillRect(QRect(0, height - 1, width, 1), QColor(200, 207, 218));
    p.fillRect(QRect(0, 0, 1, height), QColor(18, 54, 120, 90));
    p.fillRect(QRect(width - 1, 0, 1, height), QColor(18, 54, 120, 90));
  });
  Save(image, QStringLiteral("main_bg.png"));
}

// A window with a caption band, a white body and a light footer for its buttons.
void DialogBackground(const QString& name, int width, int height, int footer) {
  // Dialog caption bands are 32 rows tall, against 92 in the main window.
  const int band = 32;
  QImage image = Blank(width, height, Qt::white);
  Paint(image, [&](QPainter& p) {
    p.fillRect(QRect(0, 0, width, band), Band(0, band));
    BandDecoration(p, width, band);
    // A footer height of 0 leaves the whole body white with no divider.
    if (footer > 0) {
      p.fillRect(QRect(0, height - footer, width, footer), kFooter);
      p.fillRect(QRect(0, height - footer, width, 1), kBorder);
    }
    p.setPen(QColor(180, 190, 205));
    p.setBrush(Qt::NoBrush);
    // The half-pixel offset puts the 1-px pen on pixel centres, so the frame covers exactly the
    // outermost ring of pixels: columns 0 and width-1, rows 0 and height-1.
    p.drawRect(QRectF(0.5, 0.5, width - 1, height - 1));
  });
  Save(image, name);
}

enum class Glyph { kMinimise, kMaximise, kRestore, kClose };

void CaptionButton(Glyph glyph, const QString& prefix) {
  const int width = 36, height = 28;
  // Indexed by state in the order of states below. Normal is transparent so the caption band shows
  // through, close turns red on hover and press, and the others get a faint white wash.
  const QColor backgrounds[3] = {
      Qt::transparent, glyph == Glyph::kClose ? QColor(229, 72, 77) : QColor(255, 255, 255, 38),
      glyph == Glyph::kClose ? QColor(196, 43, 48) : QColor(255, 255, 255, 22)};
  const char* states[3] = {"normal", "hover", "pressed"};
  // One picture per state, three files per glyph.
  for (int state = 0; state < 3; ++state) {
    QImage image = Blank(width, height);
    Paint(image, [&](QPainter& p) {
      p.fillRect(image.rect(), backgrounds[state]);
      QPen pen(Qt::white, 1.3);
      pen.setCapStyle(Qt::RoundCap);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      // The centre of the 36×28 button is (18, 14). Every glyph reaches at most 5 px from it, so
      // each is a 10-px mark.
      const QPointF c(width / 2.0, height / 2.0);
      switch (glyph) {
        case Glyph::kMinimise:
          // The half-pixel shift puts the dash on row 14.5, the centre of pixel row 14.
          p.drawLine(QPointF(c.x() - 5, c.y() + 0.5), QPointF(c.x() + 5, c.y() + 0.5));
          break;
        case Glyph::kMaximise:
          p.drawRect(QRectF(c.x() - 5, c.y() - 5, 10, 10));
          break;
        // The front window is an 8×8 square shifted down and left. The polyline draws only the
        // visible top and right edges of a second square offset 2 px up and right: from (c-3, c-3)
        // up, across to c+5, down to c+3 and back to c+3.
        case Glyph::kRestore:
          p.drawRect(QRectF(c.x() - 5, c.y() - 3, 8, 8));
          p.drawPolyline(QPolygonF({QPointF(c.x() - 3, c.y() - 3), QPointF(c.x() - 3, c.y() - 5),
                                    QPointF(c.x() + 5, c.y() - 5), QPointF(c.x() + 5, c.y() + 3),
                                    QPointF(c.x() + 3, c.y() + 3)}));
          break;
        case Glyph::kClose:
          p.drawLine(QPointF(c.x() - 5, c.y() - 5), QPointF(c.x() + 5, c.y() + 5));
          p.drawLine(QPointF(c.x() + 5, c.y() - 5), QPointF(c.x() - 5, c.y() + 5));
          break;
      }
    });
    // For example, the close glyph in its hover state becomes sys_close_hover.png.
    Save(image, QStringLiteral("sys_%1_%2.png").arg(prefix, states[state]));
  }
}

// The product mark: a rounded blue tile with a white globe and an orbiting accent, drawn on a
// 64-unit square scaled to the painter's size.
void PaintLogo(QPainter& p, qreal size) {
  // All coordinates below are in a 64-unit square. The scale maps them to the target, so at size
  // 16 the factor is 0.25 and the 4-unit pen becomes 1 px.
  constexpr qreal kUnits = 64;
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / kUnits, size / kUnits);
  QLinearGradient tile(0, 0, kUnits, kUnits);
  tile.setColorAt(0, QColor(56, 189, 248));
  tile.setColorAt(1, QColor(29, 78, 216));
  p.setPen(Qt::NoPen);
  p.setBrush(tile);
  // The tile is inset 2 units on every side with corner radius 14, leaving a transparent margin
  // for antialiasing.
  p.drawRoundedRect(QRectF(2, 2, kUnits - 4, kUnits - 4), 14, 14);
  QPen pen(Qt::white, 4);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // The globe is a 34-unit circle centred at (32, 32). The narrow 14-unit ellipse is its meridian
  // and the line at y 32 its equator.
  p.drawEllipse(QRectF(15, 15, 34, 34));
  p.drawEllipse(QRectF(25, 15, 14, 34));
  p.drawLine(QPointF(16, 32), QPointF(48, 32));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 214, 102));
  // The accent dot of radius 5.5 sits at (48, 17), on the globe's upper-right rim.
  p.drawEllipse(QPointF(48, 17), 5.5, 5.5);
}

QImage LogoImage(int size) {
  QImage image = Blank(size, size);
  QPainter painter(&image);
  PaintLogo(painter, size);
  return image;
}

// The in-program logo is always painted at 64×64.
void Logo() { Save(LogoImage(64), QStringLiteral("logo.png")); }

// The application icon for the desktop's hicolor theme: the product mark at every size menus and
// launchers ask for, and as a scalable picture.
void ApplicationIcons(const QString& name) {
  // Each size goes to SIZExSIZE/apps/NAME.png under output_dir, e.g. 48x48/apps/NAME.png.
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString folder = QStringLiteral("%1x%1/apps").arg(size);
    // The result of mkpath is not checked here; a folder that could not be made shows up as a
    // failed Save.
    QDir(output_dir).mkpath(folder);
    Save(LogoImage(size), folder + u'/' + name + QStringLiteral(".png"));
  }
  QDir(output_dir).mkpath(QStringLiteral("scalable/apps"));
  // The generator writes the file while the painter paints. The file is completed when the painter
  // is destroyed at the end of the function.
  QSvgGenerator svg;
  svg.setFileName(output_dir + QStringLiteral("/scalable/apps/") + name + QStringLiteral(".svg"));
  // Size and view box both being 64 makes PaintLogo's scale factor 1, so its units map one to one.
  svg.setSize(QSize(64, 64));
  svg.setViewBox(QRect(0, 0, 64, 64));
  svg.setTitle(QStringLiteral("Tessaro"));
  QPainter painter;
  // begin fails when the file cannot be opened, and that counts as a failed write just like a
  // failed Save.
  if (!painter.begin(&svg)) {
    std::fprintf(stderr, "cannot write scalable/apps/%s.svg\n", qPrintable(name));
    all_saved = false;
    return;
  }
  PaintLogo(painter, 64);
}

void RoundedButton(const QString& name, int width, int height, const QColor& top,
                   const QColor& bottom, const QColor& border) {
  QImage image = Blank(width, height);
  Paint(image, [&](QPainter& p) {
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    // A border with alpha 0 means no pen, so the gradient alone fills the rounded rectangle.
    p.setPen(border.alpha() ? QPen(border, 1) : Qt::NoPen);
    p.setBrush(fill);
    // The half-pixel inset centres the 1-px border on the outer pixels, as in DialogBackground;
    // the corner radius is 4.
    p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 4, 4);
  });
  Save(image, name);
}

// Each family has four states with the suffixes _normal, _hover, _pressed and _disable. Dialog
// action buttons are 80×30 and the default ones 76×24.
void Buttons() {
  // Primary action (blue) and secondary action (white) buttons of dialogs.
  RoundedButton("btn_primary_normal.png", 80, 30, QColor(47, 111, 224), QColor(33, 94, 206),
                QColor(28, 82, 186));
  RoundedButton("btn_primary_hover.png", 80, 30, QColor(72, 132, 238), QColor(52, 113, 224),
                QColor(40, 98, 204));
  RoundedButton("btn_primary_pressed.png", 80, 30, QColor(28, 80, 178), QColor(26, 74, 166),
                QColor(22, 64, 148));
  RoundedButton("btn_primary_disable.png", 80, 30, QColor(176, 196, 230), QColor(168, 189, 226),
                QColor(160, 180, 216));
  RoundedButton("btn_secondary_normal.png", 80, 30, Qt::white, QColor(246, 248, 251),
                QColor(200, 208, 220));
  RoundedButton("btn_secondary_hover.png", 80, 30, QColor(240, 246, 255), QColor(232, 240, 253),
                QColor(126, 166, 232));
  RoundedButton("btn_secondary_pressed.png", 80, 30, QColor(222, 233, 250), QColor(214, 227, 248),
                QColor(96, 140, 214));
  RoundedButton("btn_secondary_disable.png", 80, 30, QColor(245, 246, 248), QColor(241, 243, 246),
                QColor(220, 224, 230));
  // The default pictures of buttons without their own: plain fills inside the framed border.
  RoundedButton("btn_default_normal.png", 76, 24, QColor(250, 252, 255), QColor(236, 242, 249),
                Qt::transparent);
  RoundedButton("btn_default_hover.png", 76, 24, QColor(236, 246, 255), QColor(220, 236, 252),
                Qt::transparent);
  RoundedButton("btn_default_pressed.png", 76, 24, QColor(214, 231, 248), QColor(202, 223, 245),
                Qt::transparent);
  RoundedButton("btn_default_disable.png", 76, 24, QColor(245, 245, 245), QColor(238, 238, 238),
                Qt::transparent);
}

using IconPainter = std::function<void(QPainter&, const QRectF&)>;

// Every IconPainter draws in white inside r; PageTab passes the 20×20 square at (18, 14).
void IconGenerate(QPainter& p, const QRectF& r) {
  // A four-pointed spark with a small companion: making new names.
  const auto spark = [&](QPointF c, qreal radius) {
    QPainterPath path;
    path.moveTo(c.x(), c.y() - radius);
    path.quadTo(c, QPointF(c.x() + radius, c.y()));
    path.quadTo(c, QPointF(c.x(), c.y() + radius));
    path.quadTo(c, QPointF(c.x() - radius, c.y()));
    path.quadTo(c, QPointF(c.x(), c.y() - radius));
    p.drawPath(path);
  };
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  // With r at (18, 14) and 20 px wide, the large spark is centred at (26.4, 25) with radius 8.4.
  // The small one is centred at (35.6, 17.2) with radius 4.
  spark(QPointF(r.left() + r.width() * 0.42, r.top() + r.height() * 0.55), r.width() * 0.42);
  spark(QPointF(r.right() - r.width() * 0.12, r.top() + r.height() * 0.16), r.width() * 0.2);
}

void IconSearch(QPainter& p, const QRectF& r) {
  QPen pen(Qt::white, 2.4);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // The lens takes 62% of the box, 12.4 px at size 20. The handle runs from just inside its lower
  // right to the box's lower-right corner.
  const QRectF lens(r.left() + 1, r.top() + 1, r.width() * 0.62, r.height() * 0.62);
  p.drawEllipse(lens);
  p.drawLine(QPointF(lens.right() - 1.5, lens.bottom() - 1.5),
             QPointF(r.right() - 1, r.bottom() - 1));
}

void IconGlobe(QPainter& p, const QRectF& r) {
  QPen pen(Qt::white, 2);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const QRectF globe = r.adjusted(1, 1, -1, -1);
  p.drawEllipse(globe);
  // Insetting 28% of the width on each side leaves a meridian ellipse 44% as wide as the globe.
  p.drawEllipse(globe.adjusted(globe.width() * 0.28, 0, -globe.width() * 0.28, 0));
  p.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
}

void IconStar(QPainter& p, const QRectF& r) {
  QPolygonF star;
  const QPointF c = r.center() + QPointF(0, 1);
  // The ten points alternate between the outer radius width/2 (10 px at 20) and the inner radius
  // width/4.6 (about 4.3 px). They step by 36°, and starting at -90° puts the first tip straight
  // up, with the centre 1 px below the box centre.
  for (int i = 0; i < 10; ++i) {
    const qreal radius = (i % 2 == 0) ? r.width() / 2 : r.width() / 4.6;
    const qreal angle = -M_PI / 2 + i * M_PI / 5;
    star << QPointF(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
  }
  QPen pen(Qt::white, 2);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPolygon(star);
}

void IconChart(QPainter& p, const QRectF& r) {
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // Bars are width/5 wide, 4 px at 20. Their left edges sit 0.5, 2.1 and 3.7 bar widths in (2, 8.4
  // and 14.8 px), and they stand on the bottom at 45%, 80% and 60% of the height.
  const qreal bar = r.width() / 5;
  const qreal heights[] = {0.45, 0.8, 0.6};
  for (int i = 0; i < 3; ++i) {
    const qreal h = r.height() * heights[i];
    p.drawRoundedRect(QRectF(r.left() + bar * (0.5 + 1.6 * i), r.bottom() - h, bar, h), 1.5, 1.5);
  }
}

void IconGear(QPainter& p, const QRectF& r) {
  const QPointF c = r.center();
  QPainterPath gear;
  const int teeth = 8;
  // This walks 16 arcs of π/8 each, the even ones at the outer radius (teeth) and the odd ones at
  // the inner radius. Their end points are joined by straight lines, giving radial flanks. At 20
  // px the radii are 10 and about 7.7.
  for (int i = 0; i < teeth * 2; ++i) {
    const qreal radius = (i % 2 == 0) ? r.width() / 2 : r.width() / 2.6;
    const qreal a0 = (i - 0.5) * M_PI / teeth;
    const qreal a1 = (i + 0.5) * M_PI / teeth;
    const QPointF p0(c.x() + radius * std::cos(a0), c.y() + radius * std::sin(a0));
    const QPointF p1(c.x() + radius * std::cos(a1), c.y() + radius * std::sin(a1));
    if (i == 0)
      gear.moveTo(p0);
    else
      gear.lineTo(p0);
    gear.lineTo(p1);
  }
  gear.closeSubpath();
  QPainterPath hole;
  hole.addEllipse(c, r.width() / 5.5, r.width() / 5.5);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // Subtracting the hole, radius about 3.6 at 20 px, leaves it transparent, so the tab's
  // background shows through.
  p.drawPath(gear.subtracted(hole));
}

// A page tab: icon at the left; hover, pressed and current (disabled) states lay a light pill
// behind it, the current one with an accent bar.
void PageTab(const QString& name, const IconPainter& icon) {
  const int width = 140, height = 48;
  struct Look {
    const char* state;
    int alpha;
    bool bar;
  };
  // alpha is the opacity of the white pill behind the icon. Normal has none, and disable, the
  // current page, has the strongest pill plus the accent bar.
  const Look looks[] = {
      {"normal", 0, false}, {"hover", 30, false}, {"pressed", 18, false}, {"disable", 46, true}};
  for (const Look& look : looks) {
    QImage image = Blank(width, height);
    Paint(image, [&](QPainter& p) {
      if (look.alpha > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, look.alpha));
        p.drawRoundedRect(QRectF(2, 2, width - 4, height - 4), 8, 8);
      }
      if (look.bar) {
        p.setBrush(kAccent);
        // The bar is 44 px wide, centred on column 70 and covering rows 43–45.
        p.drawRoundedRect(QRectF(width / 2.0 - 22, height - 5, 44, 3), 1.5, 1.5);
      }
      icon(p, QRectF(18, 14, 20, 20));
    });
    // For example, the query tab's hover state becomes tab_query_hover.png.
    Save(image, QStringLiteral("tab_%1_%2.png").arg(name, look.state));
  }
}

void HeaderPictures() {
  const int height = 26;
  const auto header = [&](const QString& name, const QColor& top, const QColor& bottom) {
    // Header pieces are 40×26 vertical gradients.
    QImage image = Blank(40, height);
    Paint(image, [&](QPainter& p) {
      QLinearGradient fill(0, 0, 0, height);
      fill.setColorAt(0, top);
      fill.setColorAt(1, bottom);
      p.fillRect(image.rect(), fill);
    });
    Save(image, name);
  };
  header("hd_normal.png", QColor(250, 251, 253), QColor(240, 243, 247));
  header("hd_hover.png", QColor(239, 247, 255), QColor(223, 238, 252));
  header("hd_pressed.png", QColor(214, 232, 250), QColor(204, 225, 247));
  header("hd_sort.png", QColor(232, 243, 254), QColor(218, 235, 252));
  // The separator is 3 px wide. Its line sits in the middle column from row 3 to row 22 and fades
  // to transparent at both ends.
  QImage separator = Blank(3, height);
  Paint(separator, [&](QPainter& p) {
    QLinearGradient line(0, 0, 0, height);
    line.setColorAt(0, QColor(214, 220, 229, 0));
    line.setColorAt(0.5, QColor(206, 213, 223));
    line.setColorAt(1, QColor(214, 220, 229, 0));
    p.fillRect(QRectF(1, 3, 1, height - 6), line);
  });
  Save(separator, QStringLiteral("hd_separator.png"));
}

void MessageIcon(const QString& name, const QColor& color, bool triangle,
                 const std::function<void(QPainter&)>& mark) {
  const int size = 40;
  QImage image = Blank(size, size);
  Paint(image, [&](QPainter& p) {
    QLinearGradient fill(0, 0, 0, size);
    // lighter(112) makes the top 12% brighter than the base colour, which is reached at the
    // bottom.
    fill.setColorAt(0, color.lighter(112));
    fill.setColorAt(1, color);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    if (triangle) {
      QPainterPath path;
      path.moveTo(20, 3);
      path.lineTo(38, 36);
      path.lineTo(2, 36);
      path.closeSubpath();
      // Stroking the triangle with a 3-px round-joined pen in the same gradient rounds its corners
      // while the brush fills it.
      p.setPen(QPen(fill, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPath(path);
    } else {
      p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    }
    mark(p);
  });
  Save(image, name);
}

void MessageIcons() {
  // The round cap also turns each drawPoint into a round dot 3.6 px across.
  QPen white(Qt::white, 3.6);
  white.setCapStyle(Qt::RoundCap);
  MessageIcon("icon_error.png", QColor(220, 53, 69), false, [&](QPainter& p) {
    p.setPen(white);
    p.drawLine(QPointF(14, 14), QPointF(26, 26));
    p.drawLine(QPointF(26, 14), QPointF(14, 26));
  });
  MessageIcon("icon_warning.png", QColor(240, 160, 32), true, [&](QPainter& p) {
    p.setPen(white);
    p.drawLine(QPointF(20, 15), QPointF(20, 25));
    p.drawPoint(QPointF(20, 31));
  });
  MessageIcon("icon_info.png", QColor(37, 99, 214), false, [&](QPainter& p) {
    p.setPen(white);
    p.drawPoint(QPointF(20, 12.5));
    p.drawLine(QPointF(20, 19), QPointF(20, 29));
  });
}

// The expiry reminder's mark: a white bell on an amber disc.
void ReminderIcon() {
  MessageIcon("icon_remind.png", QColor(234, 140, 20), false, [](QPainter& p) {
    QPainterPath bell;
    // The bell is a closed outline from (12, 27) to (28, 27) with a rounded dome peaking at row
    // 10.5. Below it sits a clapper at (20, 29.5), and a knob sits at (20, 9.5).
    bell.moveTo(12, 27);
    bell.cubicTo(14, 25, 13.5, 20, 14, 17);
    bell.cubicTo(14.8, 12.5, 17, 10.5, 20, 10.5);
    bell.cubicTo(23, 10.5, 25.2, 12.5, 26, 17);
    bell.cubicTo(26.5, 20, 26, 25, 28, 27);
    bell.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(bell);
    p.drawEllipse(QPointF(20, 29.5), 2.6, 2.6);
    p.drawEllipse(QPointF(20, 9.5), 1.6, 1.6);
  });
}

// The small hint mark beside a control that carries a tool tip: a blue ring with a question mark.
void TipIcon() {
  const int size = 16;
  QImage image = Blank(size, size);
  Paint(image, [&](QPainter& p) {
    p.setPen(QPen(kPrimary, 1.3));
    p.setBrush(QColor(235, 243, 255));
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    // The default font at an 11-px bold size is used, and the question mark takes the ring's
    // kPrimary pen.
    QFont font;
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QStringLiteral("?"));
  });
  Save(image, QStringLiteral("icon_tip.png"));
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  // Icon mode needs exactly three arguments after the program name; any other count or first word
  // falls back to the one-folder form.
  const bool icons = argc == 4 && std::strcmp(argv[1], "--icons") == 0;
  if (argc != 2 && !icons) {
    std::fprintf(stderr,
                 "usage: tessaro-skin-painter OUTPUT_DIR\n"
                 "       tessaro-skin-painter --icons HICOLOR_DIR ICON_NAME\n");
    // Exit code 2 means a usage error, while 1 means the folder could not be made or some picture
    // failed to save.
    return 2;
  }
  // In icon mode the output folder is the second argument; otherwise it is the first.
  output_dir = QString::fromLocal8Bit(argv[icons ? 2 : 1]);
  // mkpath also succeeds when the folder already exists.
  if (!QDir().mkpath(output_dir)) return 1;
  if (icons) {
    ApplicationIcons(QString::fromLocal8Bit(argv[3]));
    return all_saved ? 0 : 1;
  }
  MainBackground();
  DialogBackground("msgbox_bg.png", 380, 190, 58);
  DialogBackground("dialog_bg.png", 480, 360, 56);
  CaptionButton(Glyph::kMinimise, "min");
  CaptionButton(Glyph::kMaximise, "max");
  CaptionButton(Glyph::kRestore, "restore");
  CaptionButton(Glyph::kClose, "close");
  Logo();
  Buttons();
  PageTab("generate", IconGenerate);
  PageTab("query", IconSearch);
  PageTab("mine", IconGlobe);
  PageTab("followed", IconStar);
  PageTab("analyze", IconChart);
  PageTab("settings", IconGear);
  HeaderPictures();
  MessageIcons();
  ReminderIcon();
  TipIcon();
  return all_saved ? 0 : 1;
}
