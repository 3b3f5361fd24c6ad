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

// The left, middle and right buttons of each button set (the low four type bits): caption and
// result; a button without a caption is not shown.
struct Choice {
  const char16_t* caption;
  int result;
};
constexpr Choice kNone = {nullptr, kIdCancel};
constexpr Choice kButtonSets[][3] = {
    {kNone, {u"确定", kIdOk}, kNone},
    {{u"确定", kIdOk}, kNone, {u"取消", kIdCancel}},
    {{u"终止", kIdAbort}, {u"重试", kIdRetry}, {u"忽略", kIdIgnore}},
    {{u"是", kIdYes}, {u"否", kIdNo}, {u"取消", kIdCancel}},
    {{u"是", kIdYes}, kNone, {u"否", kIdNo}},
    {{u"重试", kIdRetry}, kNone, {u"取消", kIdCancel}},
};

// The buttons of the type's set; nothing for a set beyond the table (the template's three).
const Choice* ButtonSet(unsigned type) {
  const unsigned set = type & 0xF;
  return set < std::size(kButtonSets) ? kButtonSets[set] : nullptr;
}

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
  const Choice* buttons = ButtonSet(type);
  return buttons != nullptr ? buttons[button].result : kIdCancel;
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
  MarkDefaultButton();
}

CSKMessagebox::Button CSKMessagebox::DefaultButton() const {
  const Choice* buttons = ButtonSet(type_);
  return buttons != nullptr && buttons[kLeft].caption == nullptr ? kMiddle : kLeft;
}

// One primary button, the default: the left one, or the middle one when it is alone. The left
// button's look is the primary one and the right button's the secondary one, so only the middle
// button changes its part; the default button starts with the focus.
void CSKMessagebox::MarkDefaultButton() {
  const Button primary = DefaultButton();
  const int look = kButtonIds[primary == kMiddle ? kLeft : kRight];
  ButtonAt(kMiddle)->ApplySkin(QStringLiteral("%1-%2").arg(kTemplateId).arg(look).toStdU16String());
  ButtonAt(primary)->setFocus(Qt::OtherFocusReason);
}

// One button fills the gap between the outer two; two buttons widen into the middle one's place.
void CSKMessagebox::ArrangeButtons() {
  CSKImageButton* left = ButtonAt(kLeft);
  CSKImageButton* middle = ButtonAt(kMiddle);
  CSKImageButton* right = ButtonAt(kRight);
  const QRect l = left->geometry(), m = middle->geometry(), r = right->geometry();
  const Choice* buttons = ButtonSet(type_);
  if (buttons == nullptr) return;
  if (buttons[kLeft].caption == nullptr) {
    const int l_right = l.x() + l.width();
    middle->setGeometry(l_right, l.y(), r.x() - l_right, m.height());
    left->hide();
    right->hide();
  } else if (buttons[kMiddle].caption == nullptr) {
    const int a = m.width() / 8;
    const int m_right = m.x() + m.width();
    left->setGeometry(l.x() + a, l.y(), m.x() + a - l.x(), l.height());
    right->setGeometry(m_right - a, m.y(), r.x() + r.width() + a - m_right, m.height());
    middle->hide();
  }
}

void CSKMessagebox::SetCaptions() {
  const Choice* buttons = ButtonSet(type_);
  if (buttons == nullptr) return;
  for (int button = kLeft; button <= kRight; ++button) {
    if (const char16_t* caption = buttons[button].caption) {
      ButtonAt(static_cast<Button>(button))->setText(QString::fromUtf16(caption));
    }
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
