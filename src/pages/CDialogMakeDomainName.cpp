/*
 * Page 130 turns its controls into DomainGenerator calls. OnInitDialog sets captions from the
 * string table, fills the letter and digit counts, ticks only .cn, wires the buttons and sets the
 * resize rules. The generate buttons fill the front or back box with combinations, the join button
 * crosses both boxes into the prefix box once JoinSizeNotice is answered, and the add button hands
 * the prefix text and the ticked suffixes to the process-wide generator. Every Notice a command
 * returns goes through AskListToolNotice, and controls are found by their template ids.
 */
#include "pages/CDialogMakeDomainName.h"

#include <QCheckBox>
#include <QRadioButton>
#include <string_view>

#include "base/StrRes.h"
#include "listtools/DomainGenerator.h"
#include "pages/BusyCursor.h"
#include "pages/ListBoxCommands.h"
#include "pages/ListToolNotice.h"
#include "query/QueryEngine.h"
#include "skin/CSKComboBox.h"
#include "skin/CSKEdit.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListEdit.h"
#include "skin/CSKStatic.h"
#include "ui_130.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 130;

constexpr int kLetters = 1006;
constexpr int kDigits = 1007;
constexpr int kLetterCount = 1008;
constexpr int kDigitCount = 1009;
constexpr int kLettersFirst = 1010;
constexpr int kDigitsFirst = 1011;
constexpr int kToFront = 1012;
constexpr int kToBack = 1013;
constexpr int kSwap = 1019;
constexpr int kJoin = 1022;
constexpr int kAddToQuery = 1027;
constexpr int kCustom = 1041;
constexpr int kCustomText = 1042;

constexpr int kForeignTitle = 1046;
constexpr int kDomesticTitle = 1047;

constexpr int kFrontBox = 1021;
constexpr int kBackBox = 1026;
constexpr int kPrefixBox = 1020;
// The prefix list is saved under this name unless the user gives another.
constexpr char16_t kPrefixFileName[] = u"qianzhui";

// The counts of letters and digits: string k of these is k + 1 characters.
constexpr int kFirstCountText = 20;
constexpr int kCountItems = 4;

// A box and the ids of its buttons; -1 where it has no such button.
struct BoxButtons {
  int box;
  int import;
  int export_;
  int clear;
  int copy;
};
// Only the prefix box has an export button; the front and back boxes carry -1 there, so no export
// is wired and no resize rule is made for it.
constexpr BoxButtons kBoxButtons[] = {
    {kFrontBox, 1015, -1, 1016, 1039},
    {kBackBox, 1017, -1, 1018, 1040},
    {kPrefixBox, 1023, 1024, 1025, 1028},
};

// The suffix check boxes, in the order of their ids, with their captions.
struct SuffixBox {
  int id;
  int caption;
  std::u16string_view suffix;
};
// The suffix strings are passed to SuffixChoice::Check, which ticks only entries found in
// SuffixOrder; a suffix that is not there is dropped without notice.
constexpr SuffixBox kSuffixBoxes[] = {
    {1029, 51, u".com"},    {1030, 52, u".net"},    {1031, 53, u".org"},  {1032, 54, u".biz"},
    {1033, 55, u".info"},   {1034, 56, u".name"},   {1035, 57, u".cn"},   {1036, 58, u".com.cn"},
    {1037, 59, u".net.cn"}, {1038, 60, u".org.cn"}, {1043, 61, u".中国"}, {1162, 62, u".wang"},
    {1163, 66, u".top"},    {1164, 70, u".cc"},
};

// The captions of the other controls (1044 to 1047 are the group titles).
struct Caption {
  int id;
  int text;
};
// Several buttons share a text: 40 for every import button, 41 for every clear button, 43 for
// every copy button.
constexpr Caption kCaptions[] = {
    {kLetters, 32},       {kDigits, 33}, {kLettersFirst, 34}, {kDigitsFirst, 35},
    {kToFront, 36},       {kToBack, 37}, {1015, 40},          {1017, 40},
    {1023, 40},           {1016, 41},    {1018, 41},          {1025, 41},
    {1039, 43},           {1040, 43},    {1028, 43},          {kSwap, 44},
    {kJoin, 45},          {1024, 46},    {1045, 47},          {kForeignTitle, 48},
    {kDomesticTitle, 49}, {1044, 50},    {kCustom, 63},       {kAddToQuery, 64},
};

// Looks the number up in the string table and converts the text to a QString.
QString QText(int number) { return QString::fromStdU16String(StrRes::Instance().Get(number)); }

void SetCaption(QWidget* control, const QString& text) {
  // Only buttons and CSKStatic labels take a caption; any other control under an id is left
  // unchanged.
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<CSKStatic*>(control)) {
    label->setText(text);
  }
}

}  // namespace

CDialogMakeDomainName::CDialogMakeDomainName(QWidget* parent)
    : CSKDialog(kTemplateId, parent, Kind::kChild) {
  Ui::Dialog130().setupUi(this);
}

CDialogMakeDomainName::~CDialogMakeDomainName() = default;

CSKListEdit* CDialogMakeDomainName::Box(int id) const { return Control<CSKListEdit>(id); }

QCheckBox* CDialogMakeDomainName::Check(int id) const { return Control<QCheckBox>(id); }

void CDialogMakeDomainName::OnInitDialog() {
  CSKDialog::OnInitDialog();
  SetCaptions();
  SetUpCombinations();
  for (const SuffixBox& suffix : kSuffixBoxes) {
    // Only .cn starts ticked.
    Check(suffix.id)->setChecked(suffix.suffix == u".cn");
  }
  // The custom edit stays disabled until the custom box is toggled on.
  Control<CSKEdit>(kCustomText)->setEnabled(false);
  ConnectCommands();
  ConnectBoxCommands();
  // The boxes grow with the page, the prefix list also in width; the suffixes keep to the right.
  std::vector<ResizeRule> rules = {{kFrontBox, kGrowHeight, 100},
                                   {kBackBox, kGrowHeight, 100},
                                   {kPrefixBox, kGrowBoth, 100},
                                   {kAddToQuery, kMoveXY, 100}};
  for (const BoxButtons& buttons : kBoxButtons) {
    for (int id : {buttons.import, buttons.export_, buttons.clear, buttons.copy}) {
      // Buttons under the boxes move down with them; -1 marks a button the box lacks.
      if (id >= 0) rules.push_back({id, kMoveY, 100});
    }
  }
  for (const SuffixBox& suffix : kSuffixBoxes) rules.push_back({suffix.id, kMoveX, 100});
  for (int id : {kForeignTitle, kDomesticTitle, kCustom, kCustomText}) {
    rules.push_back({id, kMoveX, 100});
  }
  SetResizeRules(std::move(rules));
}

void CDialogMakeDomainName::SetCaptions() {
  for (const Caption& caption : kCaptions) SetCaption(Control(caption.id), QText(caption.text));
  for (const SuffixBox& suffix : kSuffixBoxes) SetCaption(Check(suffix.id), QText(suffix.caption));
}

void CDialogMakeDomainName::SetUpCombinations() {
  for (int id : {kLetterCount, kDigitCount}) {
    auto* combo = Control<CSKComboBox>(id);
    // The items are strings 20 to 23, and index 0, chosen here, means one character.
    for (int item = 0; item < kCountItems; ++item) combo->addItem(QText(kFirstCountText + item));
    combo->setCurrentIndex(0);
  }
  Check(kLetters)->setChecked(false);
  Check(kDigits)->setChecked(false);
  Control<QRadioButton>(kLettersFirst)->setChecked(true);
  // Called directly because ConnectCommands, which wires the check boxes to this method, runs only
  // after this one.
  UpdateCombinationControls();
}

// A count can be chosen while its kind is used; the order only while both are.
void CDialogMakeDomainName::UpdateCombinationControls() {
  const bool letters = Check(kLetters)->isChecked();
  const bool digits = Check(kDigits)->isChecked();
  Control(kLetterCount)->setEnabled(letters);
  Control(kDigitCount)->setEnabled(digits);
  Control(kLettersFirst)->setEnabled(letters && digits);
  Control(kDigitsFirst)->setEnabled(letters && digits);
}

void CDialogMakeDomainName::ConnectCommands() {
  for (int id : {kLetters, kDigits}) {
    connect(Check(id), &QCheckBox::toggled, this, [this] { UpdateCombinationControls(); });
  }
  // The check box's bool goes straight to setEnabled, so the edit follows the box.
  connect(Check(kCustom), &QCheckBox::toggled, Control(kCustomText), &QWidget::setEnabled);
  const auto on_click = [this](int id, auto handler) {
    connect(Control<CSKImageButton>(id), &QAbstractButton::clicked, this, handler);
  };
  on_click(kToFront, [this] { OnGenerate(kFrontBox); });
  on_click(kToBack, [this] { OnGenerate(kBackBox); });
  on_click(kJoin, [this] { OnJoin(); });
  on_click(kAddToQuery, [this] { OnAddToQuery(); });
}

void CDialogMakeDomainName::ConnectBoxCommands() {
  for (const BoxButtons& buttons : kBoxButtons) {
    CSKListEdit* box = Box(buttons.box);
    const auto on_click = [this](int id, auto handler) {
      // An id of -1 connects nothing.
      if (id >= 0) connect(Control<CSKImageButton>(id), &QAbstractButton::clicked, this, handler);
    };
    on_click(buttons.import, [box] { ListBoxCommands::Import(box); });
    on_click(buttons.export_,
             [box] { ListBoxCommands::Export(*box, QString::fromUtf16(kPrefixFileName)); });
    on_click(buttons.clear, [box] { ListBoxCommands::Clear(box); });
    on_click(buttons.copy, [box] { ListBoxCommands::Copy(box); });
  }
}

void CDialogMakeDomainName::OnGenerate(int box) {
  const auto count = [this](int check, int combo) {
    // A ticked kind gives its combo index plus one, an unticked kind gives zero; letters ticked at
    // index 1 with digits unticked asks for (2, 0).
    return Check(check)->isChecked() ? Control<CSKComboBox>(combo)->currentIndex() + 1 : 0;
  };
  DomainGenerator::Combinations combinations = DomainGenerator::GenerateCombinations(
      count(kLetters, kLetterCount), count(kDigits, kDigitCount),
      Control<QRadioButton>(kLettersFirst)->isChecked());
  // The box is replaced only when the notice lets the command go on and text came back. With
  // nothing ticked there is no text and the box keeps its lines, while counts above 4 together,
  // such as 3 letters and 2 digits, bring the refusal.
  if (!AskListToolNotice(combinations.notice) || !combinations.text) return;
  Box(box)->TakeText(std::move(*combinations.text));
}

void CDialogMakeDomainName::OnJoin() {
  // Both texts are read once, so the size notice and the join see the same lines.
  const std::u16string front = Box(kFrontBox)->Text();
  const std::u16string back = Box(kBackBox)->Text();
  if (!AskListToolNotice(DomainGenerator::JoinSizeNotice(front, back))) return;
  // The cursor is set after the question, so it does not show over the message box.
  BusyCursor busy;
  Box(kPrefixBox)
      ->TakeText(DomainGenerator::Instance().Join(front, back, Check(kSwap)->isChecked()));
}

void CDialogMakeDomainName::OnAddToQuery() {
  Notice refusal;
  {
    BusyCursor busy;  // the lines of a long prefix list take a moment to read
    refusal = DomainGenerator::Instance().RequestAddToQuery(
        Box(kPrefixBox)->Text(), ChosenSuffixes(), QueryEngine::Instance());
  }
  // The busy cursor's scope has closed, so the cursor is restored before this message shows.
  AskListToolNotice(refusal);
}

SuffixChoice CDialogMakeDomainName::ChosenSuffixes() const {
  SuffixChoice choice;
  for (const SuffixBox& suffix : kSuffixBoxes) {
    if (Check(suffix.id)->isChecked()) choice.Check(suffix.suffix);
  }
  choice.custom = Check(kCustom)->isChecked();
  // The custom text is read even when its box is unticked; CollectSuffixes ignores it in that
  // case.
  choice.custom_text = Control<CSKEdit>(kCustomText)->text().toStdU16String();
  return choice;
}

}  // namespace tessaro
