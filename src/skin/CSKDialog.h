#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "skin/CSKImage.h"

namespace tessaro {

// The base of every dialog and page: borderless, paints its own background (colour and picture
// from its section of the UI configuration), logo, title and caption buttons, is dragged by its
// free client area, moves and grows its controls by resize rules and never closes on Escape or
// Enter. Its last painted background (the back buffer) is what transparent controls show.
// Controls are found by the numeric id in their "ctrlId" property. UI thread only.
class CSKDialog : public QDialog {
  Q_OBJECT

 public:
  enum class Kind { kWindow, kChild };
  enum Part { kMinimisePart = 0, kMaximisePart = 1, kClosePart = 2, kNoPart = 3 };
  enum BackgroundMode { kDirect = 0, kStretch = 1, kCornerPreserving = 2 };
  enum ResizeMode {
    kMoveX = 0,
    kMoveY = 1,
    kMoveXY = 2,
    kGrowWidth = 3,
    kGrowHeight = 4,
    kGrowBoth = 5
  };
  struct ResizeRule {
    int control_id;
    int mode;
    int percent;  // share of the size change, 0 to 100; other values are ignored
  };

  // A kChild dialog is a page inside another window: no title, no caption buttons, no dragging.
  explicit CSKDialog(unsigned template_id, QWidget* parent = nullptr, Kind kind = Kind::kWindow);
  ~CSKDialog() override;

  // Initialises the dialog once (OnInitDialog); DoModal does it itself.
  void Create();
  // Shows the dialog modally and returns its end code. A dialog that ended while it initialised
  // returns that code without showing.
  int DoModal();
  void done(int result) override;

  unsigned TemplateId() const { return template_id_; }
  bool IsChild() const { return kind_ == Kind::kChild; }

  // The control with that id among this dialog's controls (not those of nested dialogs).
  QWidget* Control(int id) const;
  template <class T>
  T* Control(int id) const {
    return dynamic_cast<T*>(Control(id));
  }

  void SetSystemButtons(bool minimise, bool maximise, bool close);
  void SetBackgroundImage(const QString& path);
  void SetResizeRules(std::vector<ResizeRule> rules);

  // The client area as last painted: background, logo and title; empty before the first paint.
  const QImage& BackBuffer() const { return back_buffer_; }
  int HoverPart() const { return hover_part_; }
  int PressedPart() const { return pressed_part_; }
  QRect PartRect(int part) const;

  // A private message (number 1224 and up) sent or posted to this dialog; pages override it.
  virtual std::intptr_t OnMessage(int message, std::intptr_t wparam, std::intptr_t lparam);

 protected:
  // Subclasses call the base first, then add their own set-up (resize rules, texts, ...).
  virtual void OnInitDialog();

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void customEvent(QEvent* event) override;
  // Closing ends a modal dialog with kIdCancel.
  void reject() override;

 private:
  void ReadSkin();
  void ApplyControlSkins();
  void RenderBackBuffer();
  void DrawBackgroundImage(QPainter& painter);
  void DrawCornerPreserving(QPainter& painter);
  void DrawTitle(QPainter& painter);
  void DrawCaptionButtons(QPainter& painter);
  int PartAt(QPoint point) const;
  void ActOnPart(int part);
  void ToggleMaximised();
  void ApplyResizeRules();
  Qt::Edges EdgesAt(QPoint point) const;
  bool IsResizable() const;

  unsigned template_id_;
  Kind kind_;
  bool created_ = false;
  bool ended_ = false;
  QSize client_size_;
  QSize initial_size_;  // the size the rules measure changes from: at creation or when given
  std::vector<ResizeRule> resize_rules_;
  // How far each rule has moved or grown its control so far; each resize applies its share of
  // the whole change minus this, so rounding never adds up over many small steps.
  std::vector<QPoint> applied_moves_;
  CSKImage background_image_;
  QColor background_color_{252, 252, 252};
  int background_mode_ = kCornerPreserving;
  QImage back_buffer_;
  bool back_buffer_stale_ = true;
  bool has_minimise_ = false;
  bool has_maximise_ = false;
  bool has_close_ = false;
  QRect part_rects_[3];
  int hover_part_ = kNoPart;
  int pressed_part_ = kNoPart;
  bool show_title_ = false;
  QPoint logo_position_{8, 6};
  QColor title_color_{Qt::white};
  // Dragging where the window system cannot move the window itself.
  bool dragging_ = false;
  QPoint drag_offset_;
};

}  // namespace tessaro
