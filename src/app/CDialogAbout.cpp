#include "app/CDialogAbout.h"

#include "base/StrRes.h"
#include "base/TextFormat.h"
#include "skin/CSKStatic.h"
#include "ui_160.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 160;
constexpr int kSeparator = 1601;
constexpr int kVersion = 1604;
constexpr int kTexts[] = {1603, 1604, 1605, 1606, 1607, 1608, 1609, 1610, 1611, 1612};

}  // namespace

CDialogAbout::CDialogAbout(QWidget* parent) : CSKDialog(kTemplateId, parent, Kind::kChild) {
  Ui::Dialog160().setupUi(this);
}

void CDialogAbout::OnInitDialog() {
  CSKDialog::OnInitDialog();
  // The template's (or the configuration's) text is the format of the version line.
  auto* version = Control<CSKStatic>(kVersion);
  version->setText(QString::fromStdU16String(
      FormatText(version->text().toStdU16String(), {StrRes::Instance().Version()})));
  std::vector<ResizeRule> rules = {{kSeparator, kGrowHeight, 100}};
  for (const int text : kTexts) rules.push_back({text, kGrowWidth, 100});
  SetResizeRules(std::move(rules));
}

}  // namespace tessaro
