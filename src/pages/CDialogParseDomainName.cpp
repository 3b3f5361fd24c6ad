/*
 * Wires the analyzer page. The constructor builds the widgets from the generated form, and
 * OnInitDialog sets the first condition values, hooks up the buttons and sets how controls follow
 * a resize. Each analysis reads every condition control into an AnalyzerConditions and hands the
 * input box's text to the DomainAnalyzer singleton. It then writes back the cleaned input and,
 * when the analyzer ran, the result, and shows the outcome's notice. The import, clear, copy and
 * export buttons go straight to ListBoxCommands on one of the two boxes, and sending to the query
 * list goes through DomainAnalyzer::SendToQuery with the QueryEngine singleton.
 */
#include "pages/CDialogParseDomainName.h"

#include <QCheckBox>

#include "base/StrRes.h"
#include "listtools/DomainAnalyzer.h"
#include "pages/BusyCursor.h"
#include "pages/ListBoxCommands.h"
#include "pages/ListToolNotice.h"
#include "query/QueryEngine.h"
#include "skin/CSKEdit.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListEdit.h"
#include "ui_134.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 134;

constexpr int kInputBox = 1050;
constexpr int kResultBox = 1071;
constexpr int kImport = 1048;
constexpr int kInputClear = 1049;
constexpr int kInputCopy = 1051;
constexpr int kExport = 1061;
constexpr int kResultClear = 1070;
constexpr int kResultCopy = 1055;
constexpr int kSendToQuery = 1072;
constexpr int kManual = 1068;
constexpr int kAutomatic = 1069;

constexpr int kLetters = 1052;
constexpr int kDigits = 1053;
constexpr int kHyphen = 1054;
constexpr int kChinese = 1056;
constexpr int kCom = 1078;
constexpr int kCn = 1079;
constexpr int kCustom = 1080;
constexpr int kCustomText = 1062;
constexpr int kOneSyllable = 1081;
constexpr int kTwoSyllables = 1082;
constexpr int kThreeSyllables = 1083;
constexpr int kMinLength = 1063;
constexpr int kMaxLength = 1064;

// What the custom-suffix edit shows while it is off.
constexpr int kCustomHint = 96;
// The result box is saved under this name unless the user gives another.
constexpr char16_t kResultFileName[] = u"result";

}  // namespace

CDialogParseDomainName::CDialogParseDomainName(QWidget* parent)
    : CSKDialog(kTemplateId, parent, Kind::kChild) {
  // The Ui object is a temporary: setupUi parents the controls to this page, so they outlive it
  // and can be looked up by id afterwards.
  Ui::Dialog134().setupUi(this);
}

CDialogParseDomainName::~CDialogParseDomainName() = default;

// Typed shorthands over Control<> for the three kinds of control the page reads.
CSKListEdit* CDialogParseDomainName::Box(int id) const { return Control<CSKListEdit>(id); }

QCheckBox* CDialogParseDomainName::Check(int id) const { return Control<QCheckBox>(id); }

CSKEdit* CDialogParseDomainName::Edit(int id) const { return Control<CSKEdit>(id); }

void CDialogParseDomainName::OnInitDialog() {
  CSKDialog::OnInitDialog();
  // Letters start checked. The Chinese check starts unchecked and hidden, so the user cannot turn
  // it on here.
  Check(kLetters)->setChecked(true);
  Check(kChinese)->setChecked(false);
  Check(kChinese)->hide();
  // Both length edits start at "0"; Conditions passes them to the analyzer as text, not parsed.
  Edit(kMinLength)->setText(QStringLiteral("0"));
  Edit(kMaxLength)->setText(QStringLiteral("0"));
  // The toggled signal fires only on a change, so the off state (disabled, showing the hint) is
  // set by hand once here.
  OnCustomToggled(false);
  ConnectCommands();
  // The result box takes what the page gains; the input box grows in height beside it.
  std::vector<ResizeRule> rules = {
      {kInputBox, kGrowHeight, 100}, {kResultBox, kGrowBoth, 100}, {kSendToQuery, kMoveXY, 100}};
  // The six buttons under the two boxes only move down as the page grows.
  for (int id : {kImport, kInputClear, kInputCopy, kExport, kResultClear, kResultCopy}) {
    rules.push_back({id, kMoveY, 100});
  }
  SetResizeRules(std::move(rules));
}

void CDialogParseDomainName::ConnectCommands() {
  // Each button is a CSKImageButton; connecting with this page as context ends the connection when
  // the page goes.
  const auto on_click = [this](int id, auto handler) {
    connect(Control<CSKImageButton>(id), &QAbstractButton::clicked, this, handler);
  };
  // The two box pointers are taken once and captured by value in the handlers below.
  CSKListEdit* input = Box(kInputBox);
  CSKListEdit* result = Box(kResultBox);
  on_click(kImport, [input] { ListBoxCommands::Import(input); });
  on_click(kInputClear, [input] { ListBoxCommands::Clear(input); });
  on_click(kInputCopy, [input] { ListBoxCommands::Copy(input); });
  on_click(kExport,
           [result] { ListBoxCommands::Export(*result, QString::fromUtf16(kResultFileName)); });
  on_click(kResultClear, [result] { ListBoxCommands::Clear(result); });
  on_click(kResultCopy, [result] { ListBoxCommands::Copy(result); });
  on_click(kManual, [this] { OnAnalyze(false); });
  on_click(kAutomatic, [this] { OnAnalyze(true); });
  on_click(kSendToQuery, [this] { OnSendToQuery(); });
  // Only the custom check reacts as it changes; the other checks are read when an analysis starts.
  connect(Check(kCustom), &QCheckBox::toggled, this, &CDialogParseDomainName::OnCustomToggled);
}

// Reads every control at the moment of the call, so a change made after an analysis affects only
// the next one.
AnalyzerConditions CDialogParseDomainName::Conditions() const {
  AnalyzerConditions conditions;
  conditions.letters = Check(kLetters)->isChecked();
  conditions.digits = Check(kDigits)->isChecked();
  conditions.hyphen = Check(kHyphen)->isChecked();
  conditions.chinese = Check(kChinese)->isChecked();
  conditions.com = Check(kCom)->isChecked();
  conditions.cn = Check(kCn)->isChecked();
  conditions.custom = Check(kCustom)->isChecked();
  conditions.custom_text = Edit(kCustomText)->text().toStdU16String();
  conditions.one_syllable = Check(kOneSyllable)->isChecked();
  conditions.two_syllables = Check(kTwoSyllables)->isChecked();
  conditions.three_syllables = Check(kThreeSyllables)->isChecked();
  conditions.min_length = Edit(kMinLength)->text().toStdU16String();
  conditions.max_length = Edit(kMaxLength)->text().toStdU16String();
  return conditions;
}

// The cleaned input goes back into the input box also when the conditions are refused.
void CDialogParseDomainName::OnAnalyze(bool automatic) {
  DomainAnalyzer::Outcome outcome;
  {
    // The cursor stays busy through the analysis and then through refilling the boxes, and is
    // normal again before the notice appears.
    BusyCursor busy;
    const AnalyzerConditions conditions = Conditions();
    const std::u16string input = Box(kInputBox)->Text();
    DomainAnalyzer& analyzer = DomainAnalyzer::Instance();
    outcome = automatic ? analyzer.AnalyzeAuto(input, conditions)
                        : analyzer.AnalyzeManual(input, conditions);
  }
  {
    BusyCursor busy;
    // The outcome's strings are moved into the boxes and are not read again.
    Box(kInputBox)->TakeText(std::move(outcome.cleaned_input));
    // When the analyzer did not run, the result box keeps what it held before.
    if (outcome.ran) Box(kResultBox)->TakeText(std::move(outcome.result_text));
  }
  // Reached whether or not the analyzer ran, so a refusal and a finished run both reach the user
  // through this one call.
  AskListToolNotice(outcome.notice);
}

// Checked, the edit takes suffixes, its caret before the ";" that shows how to separate them;
// unchecked, it shows what it is for.
void CDialogParseDomainName::OnCustomToggled(bool checked) {
  CSKEdit* edit = Edit(kCustomText);
  edit->setEnabled(checked);
  if (checked) {
    edit->setText(QStringLiteral(";"));
    edit->setCursorPosition(0);
    edit->setFocus();
  } else {
    // While unchecked, Conditions still reads this hint as custom_text, with custom false beside
    // it.
    edit->setText(QString::fromStdU16String(StrRes::Instance().Get(kCustomHint)));
  }
}

void CDialogParseDomainName::OnSendToQuery() {
  Notice refusal;
  {
    BusyCursor busy;  // every line goes through the query list's checks
    // The result box's whole text goes over as one string; the Notice returned is shown only once
    // the cursor is normal again.
    refusal = DomainAnalyzer::SendToQuery(Box(kResultBox)->Text(), QueryEngine::Instance());
  }
  AskListToolNotice(refusal);
}

}  // namespace tessaro
