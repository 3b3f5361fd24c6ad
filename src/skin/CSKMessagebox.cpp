#include "skin/CSKMessagebox.h"

#include "skin/CSKImageButton.h"
#include "skin/CSKStatic.h"
#include "skin/DialogHost.h"
#include "skin/DialogResult.h"
#include "skin/SkinLook.h"
#include "ui_20101.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 20101;
constexpr int kIconId = 21001;
constexpr int kMessageId = 21002;
constexpr int kButtonIds[] = {21003, 21004, 21005};

// The icon pictures of section message, read by the first message box.
struct IconPaths {
  QString error;
  QString warning;
  QString info;
};

const IconPaths& Icons() {
  static const IconPaths paths{SkinLook::Value(u"message", u"icon_error"),
                               SkinLook::Value(u"message", u"icon_warning"),
                               SkinLook::Value(u"message", u"icon_info")};
  return paths;
}

// Captions of the left, middle and right buttons per button set; empty keeps the template's.
struct Captions {
  const char16_t* left;
  const char16_t* middle;
  const char16_t* right;
};
constexpr Captions kCaptions[] = {
    {nullptr, u"确定", nullptr}, {u"确定", nullptr, u"取消"}, {u"终止", u"重试", u"忽略"},
    {u"是", u"否", u"取消"},     {u"是", nullptr, u"否"},     {u"重试", nullptr, u"取消"},
};

}  // namespace

CSKMessagebox::CSKMessagebox(const QString& text, const QString& caption, unsigned type,
                             QWidget* parent)
    : CSKDialog(kTemplateId, parent), text_(text), type_(type) {
  Ui::Dialog20101().setupUi(this);
  setWindowTitle(caption);
  for (int button = kLeft; button <= kRight; ++button) {
    connect(ButtonAt(static_cast<Button>(button)), &QAbstractButton::clicked, this,
            [this, button] { done(ResultFor(static_cast<Button>(button), type_)); });
  }
}

CSKMessagebox::~CSKMessagebox() = default;

int CSKMessagebox::ResultFor(Button button, unsigned type) {
  const unsigned set = type & 0xF;
  switch (button) {
    case kLeft:
      if (set == 1) return kIdOk;
      if (set == 2) return kIdAbort;
      if (set == 3 || set == 4) return kIdYes;
      if (set == 5) return kIdRetry;
      break;
    case kMiddle:
      if (set == 0) return kIdOk;
      if (set == 2) return kIdRetry;
      if (set == 3) return kIdNo;
      break;
    case kRight:
      if (set == 2) return kIdIgnore;
      if (set == 4) return kIdNo;
      if (set == 1 || set == 3 || set == 5) return kIdCancel;
      break;
  }
  return kIdCancel;
}

CSKImageButton* CSKMessagebox::ButtonAt(Button button) const {
  return Control<CSKImageButton>(kButtonIds[button]);
}

void CSKMessagebox::OnInitDialog() {
  CSKDialog::OnInitDialog();
  if (auto* message = Control<CSKStatic>(kMessageId)) message->setText(text_);
  ArrangeButtons();
  SetCaptions();
  SetIcon();
}

// One button fills the gap between the outer two; two buttons widen into the middle one's place.
void CSKMessagebox::ArrangeButtons() {
  CSKImageButton* left = ButtonAt(kLeft);
  CSKImageButton* middle = ButtonAt(kMiddle);
  CSKImageButton* right = ButtonAt(kRight);
  const QRect l = left->geometry(), m = middle->geometry(), r = right->geometry();
  const unsigned set = type_ & 0xF;
  if (set == 0) {
    const int l_right = l.x() + l.width();
    middle->setGeometry(l_right, l.y(), r.x() - l_right, m.height());
    left->hide();
    right->hide();
  } else if (set == 1 || set == 4 || set == 5) {
    const int a = m.width() / 8;
    const int m_right = m.x() + m.width();
    left->setGeometry(l.x() + a, l.y(), m.x() + a - l.x(), l.height());
    right->setGeometry(m_right - a, m.y(), r.x() + r.width() + a - m_right, m.height());
    middle->hide();
  }
}

void CSKMessagebox::SetCaptions() {
  const unsigned set = type_ & 0xF;
  if (set >= std::size(kCaptions)) return;
  const Captions& captions = kCaptions[set];
  const char16_t* texts[] = {captions.left, captions.middle, captions.right};
  for (int button = kLeft; button <= kRight; ++button) {
    if (texts[button])
      ButtonAt(static_cast<Button>(button))->setText(QString::fromUtf16(texts[button]));
  }
}

void CSKMessagebox::SetIcon() {
  auto* icon = Control<CSKStatic>(kIconId);
  if (icon == nullptr) return;
  const unsigned kind = type_ & 0xF0;
  const IconPaths& icons = Icons();
  icon->SetPicture(kind == 0x10 ? icons.error : kind == 0x30 ? icons.warning : icons.info);
}

int ShowMessageBox(std::u16string_view caption, std::u16string_view text, unsigned type) {
  return DialogHost::Current().MessageBox(
      QString::fromUtf16(caption.data(), static_cast<qsizetype>(caption.size())),
      QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())), type);
}

}  // namespace tessaro
