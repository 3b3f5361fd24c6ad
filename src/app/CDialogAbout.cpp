/*
 * Builds dialog 160 from its generated form. At init it puts the version and the data folder into
 * the formats already held by their static texts. It then registers the resize rules: the
 * separator grows in height and each text control grows in width as the page grows.
 */
#include "app/CDialogAbout.h"

#include "base/DataDir.h"
#include "base/StrRes.h"
#include "base/TextFormat.h"
#include "skin/CSKStatic.h"
#include "ui_160.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 160;
constexpr int kSeparator = 1601;
constexpr int kVersion = 1604;
constexpr int kDataText = 1610;
constexpr int kTexts[] = {1603, 1604, 1605, 1606, 1607, 1608, 1609, 1610, 1611, 1612};

}  // namespace

CDialogAbout::CDialogAbout(QWidget* parent) : CSKDialog(kTemplateId, parent, Kind::kChild) {
  Ui::Dialog160().setupUi(this);
}

void CDialogAbout::OnInitDialog() {
  CSKDialog::OnInitDialog();
  // The template's (or the configuration's) texts are the formats of these two.
  Fill(kVersion, StrRes::Instance().Version());
  Fill(kDataText, DataDir::Path().u16string());
  std::vector<ResizeRule> rules = {{kSeparator, kGrowHeight, 100}};
  for (const int text : kTexts) rules.push_back({text, kGrowWidth, 100});
  SetResizeRules(std::move(rules));
}

void CDialogAbout::Fill(int control, const std::u16string& value) {
  auto* text = Control<CSKStatic>(control);
  // The control's current text is the format, so the template's "%s" is replaced by the value and
  // the result becomes the new text.
  text->setText(QString::fromStdU16String(FormatText(text->text().toStdU16String(), {value})));
}

}  // namespace tessaro
