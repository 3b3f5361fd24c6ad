/*
 * Drives the name-generator list tool through the ListToolPageTest fixture. Each case opens the
 * page with its main-window button and runs steps while it is shown. The steps fill the front and
 * back boxes with letter or digit combinations, join them into the prefix box, and hand prefixes
 * with the chosen suffixes to the query page. Generate sets the check boxes, picks counts with the
 * keyboard and clicks the target button. host_ records every question box and file request and
 * supplies the next answer, so AnswerNextBox or AnswerNextFile must come before the click that
 * asks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QRadioButton>
#include <QTest>

#include "ListToolPageFixture.h"
#include "app/MainWindowLoop.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "base/TextFormat.h"
#include "export/TxtExport.h"
#include "query/QueryEngine.h"
#include "skin/CSKComboBox.h"
#include "skin/CSKEdit.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKListEdit.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"

namespace tessaro {
namespace {

using test::WaitUntil;

// Fetches string resource `number`, so captions are compared against the resource table rather
// than against literal text.
QString Text(int number) { return QString::fromStdU16String(StrRes::Instance().Get(number)); }
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Control identifiers on the generator page, named by the role each plays in these cases.
constexpr int kGeneratorButton = 1260;
constexpr int kLetters = 1006;
constexpr int kDigits = 1007;
constexpr int kLetterCount = 1008;
constexpr int kDigitCount = 1009;
constexpr int kToFront = 1012;
constexpr int kToBack = 1013;
constexpr int kJoin = 1022;
constexpr int kAddToQuery = 1027;
constexpr int kCustom = 1041;
constexpr int kCustomText = 1042;
constexpr int kCom = 1029;
constexpr int kCn = 1035;
constexpr int kFrontBox = 1021;
constexpr int kBackBox = 1026;
constexpr int kPrefixBox = 1020;

class GeneratorPageTest : public test::ListToolPageTest {
 protected:
  // Opens the page with its main-window button and runs `steps` while it is showing.
  void Run(const std::function<void()>& steps) { RunOn(kGeneratorButton, steps); }

  // Chooses a count in a combo as a user does with the keyboard.
  void ChooseCount(int combo_id, int count) {
    auto* combo = static_cast<CSKComboBox*>(Control(combo_id));
    combo->setFocus();
    // Home selects the first entry, which is count 1, and each Down moves one entry further; count
    // 3 takes two presses, and the assert checks that index count - 1 was reached.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 1; i < count; ++i) QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentIndex(), count - 1);
  }
  // Generates every combination of so many letters and digits into the box.
  void Generate(int letters, int digits, int button) {
    // A count combo is enabled only while its kind is checked, so a count is chosen only for the
    // kinds that are checked.
    SetChecked(kLetters, letters > 0);
    SetChecked(kDigits, digits > 0);
    if (letters > 0) ChooseCount(kLetterCount, letters);
    if (digits > 0) ChooseCount(kDigitCount, digits);
    Click(button);
  }
};

TEST_F(GeneratorPageTest, StartsWithItsCaptionsAndEnablesControlsAsTheyAreChecked) {
  Run([&] {
    EXPECT_EQ(Check(kLetters)->text(), Text(32));
    EXPECT_EQ(static_cast<QAbstractButton*>(Control(kAddToQuery))->text(), Text(64));
    EXPECT_EQ(Check(1163)->text(), Text(66));
    EXPECT_EQ(Check(1043)->text(), Text(61));
    EXPECT_EQ(static_cast<CSKStatic*>(Control(1044))->text(), Text(50));
    auto* letter_count = static_cast<CSKComboBox*>(Control(kLetterCount));
    ASSERT_EQ(letter_count->count(), 4);
    EXPECT_EQ(letter_count->itemText(3), Text(23));
    EXPECT_EQ(letter_count->currentIndex(), 0);
    // Among these suffix check boxes, only kCn starts checked.
    const int suffixes[] = {1029, 1030, 1031, 1032, 1033, 1034, 1035,
                            1036, 1037, 1038, 1043, 1162, 1163, 1164};
    for (int id : suffixes) EXPECT_EQ(Check(id)->isChecked(), id == kCn) << id;
    EXPECT_FALSE(Control(1019)->isVisible());
    EXPECT_TRUE(static_cast<QRadioButton*>(Control(1010))->isChecked());

    // Returns the enabled state of each id in order, so one comparison covers the whole group.
    const auto enabled = [&](std::initializer_list<int> ids) {
      std::vector<bool> states;
      for (int id : ids) states.push_back(Control(id)->isEnabled());
      return states;
    };
    const std::initializer_list<int> dependent = {kLetterCount, kDigitCount, 1010, 1011};
    EXPECT_EQ(enabled(dependent), (std::vector<bool>{false, false, false, false}));
    // The digit count follows the digits box alone, while 1010 and 1011 need letters and digits
    // checked together.
    Click(kLetters);
    EXPECT_EQ(enabled(dependent), (std::vector<bool>{true, false, false, false}));
    Click(kDigits);
    EXPECT_EQ(enabled(dependent), (std::vector<bool>{true, true, true, true}));
    Click(kLetters);
    EXPECT_EQ(enabled(dependent), (std::vector<bool>{false, true, false, false}));
    EXPECT_FALSE(Control(kCustomText)->isEnabled());
    Click(kCustom);
    EXPECT_TRUE(Control(kCustomText)->isEnabled());
  });
}

// The road of the page: 676 two-letter words, joined with an empty back box, with .com and .cn,
// reach the query page as 1,352 names.
TEST_F(GeneratorPageTest, TwoLettersWithComAndCnReachTheQueryPageAs1352Names) {
  Run([&] {
    Generate(2, 0, kToFront);
    // 26 × 26 = 676 words, each followed by a line break, so the edit control counts 677 lines.
    EXPECT_EQ(Box(kFrontBox)->Lines().LineCount(), 677u);  // the last line break opens one more
    EXPECT_TRUE(BoxText(kFrontBox).startsWith(Q("aa\nab\nac\n")));
    EXPECT_TRUE(BoxText(kFrontBox).endsWith(Q("zy\nzz\n")));
    // The join must raise the make_domain usage counter by exactly one.
    const int uses = Uses(u"make_domain");
    Click(kJoin);
    EXPECT_EQ(BoxText(kPrefixBox), BoxText(kFrontBox));
    EXPECT_EQ(Uses(u"make_domain"), uses + 1);
    SetChecked(kCom, true);
    Shoot(QStringLiteral("generator_page_with_data"));
    // Records whether the busy cursor is up each time the query list inserts rows; a single true
    // entry means one insertion, made under the busy cursor.
    WatchBusyCursor(List()->model(), &QAbstractItemModel::rowsInserted);
    Click(kAddToQuery);
    // 676 prefixes × 2 suffixes (.com and .cn) = 1,352 names. The count is polled because the list
    // may fill after the click returns.
    ASSERT_TRUE(WaitUntil([&] { return List()->ItemCount() == 1352; }));
    // The query page takes the names under the busy cursor: millions take seconds.
    EXPECT_EQ(busy_when_signalled_, std::vector<bool>{true});
    EXPECT_EQ(window_.CurrentPage(), CMainDlg::kQueryPage);
    // Names come prefix by prefix, with .com before .cn for each prefix.
    EXPECT_EQ(Column(1).mid(0, 4), (QStringList{Q("aa.com"), Q("aa.cn"), Q("ab.com"), Q("ab.cn")}));
    EXPECT_EQ(Cell(1351, 1), Q("zz.cn"));
    // A hand-over of this size raises no question box.
    EXPECT_TRUE(host_.questions().empty());
  });
}

TEST_F(GeneratorPageTest, AJoinOfMoreThan100000NamesIsAskedForAndNoKeepsThePrefixList) {
  Run([&] {
    Generate(2, 0, kToFront);
    // Three digits give 1,000 combinations, plus the empty line after the last break, for 1,001
    // lines.
    Generate(0, 3, kToBack);
    EXPECT_EQ(Box(kBackBox)->Lines().LineCount(), 1001u);
    Box(kPrefixBox)->setFocus();
    test::TypeText(Box(kPrefixBox), Q("kept"));
    // 676 × 1,000 = 676,000 names is above 100,000, so the join asks first; answering No leaves
    // the typed "kept" in place.
    host_.AnswerNextBox(kIdNo);
    Click(kJoin);
    ASSERT_EQ(host_.questions().size(), 1u);
    EXPECT_EQ(host_.questions()[0].caption, Text(571));
    EXPECT_EQ(host_.questions()[0].text, Text(570));
    EXPECT_EQ(host_.questions()[0].type, kQuestionBox);
    EXPECT_EQ(BoxText(kPrefixBox), Q("kept"));

    WatchBusyCursor(Box(kPrefixBox), &CSKListEdit::textChanged);
    // Answering Yes replaces the prefix box with the 676,000 joined lines.
    ClickAndShootTheQuestion(kJoin, QStringLiteral("generator_join_notice"), kIdYes);
    EXPECT_EQ(busy_when_signalled_, std::vector<bool>{true});  // the join shows it is working
    const ListEditText& prefixes = Box(kPrefixBox)->Lines();
    // The 676,000 joined names plus the empty line after the final break.
    ASSERT_EQ(prefixes.LineCount(), 676'001u);
    // Each front word is joined with every back word in turn: aa000, aa001 and so on up to zz999.
    EXPECT_EQ(prefixes.Line(0), u"aa000");
    EXPECT_EQ(prefixes.Line(1), u"aa001");
    EXPECT_EQ(prefixes.Line(675'999), u"zz999");
  });
}

// 456,976 four-letter words (and the empty line after the last break, as the edit control
// counts) joined with 27 or 101 lines: over 10,000,000 names are asked for again, over 15,000,000
// refused; neither touches the prefix list when not answered Yes.
TEST_F(GeneratorPageTest, JoinsOverTenAndFifteenMillionNamesAreAskedForOrRefused) {
  // Each case gives what the back box is filled with, plus the message text number and the box
  // type it must produce.
  const struct {
    int back_letters;
    int back_digits;
    int text;
    unsigned type;
  } cases[] = {{1, 0, 722, kQuestionBox}, {0, 2, 723, kNoticeBox}};
  Run([&] {
    Generate(4, 0, kToFront);
    // 26^4 = 456,976 words plus the empty line after the last break.
    ASSERT_EQ(Box(kFrontBox)->Lines().LineCount(), 456'977u);
    Box(kPrefixBox)->setFocus();
    test::TypeText(Box(kPrefixBox), Q("kept"));
    for (const auto& c : cases) {
      Generate(c.back_letters, c.back_digits, kToBack);
      host_.AnswerNextBox(kIdNo);
      Click(kJoin);
      // Both messages use caption 571; the text number and the box type tell the question from the
      // refusal.
      ExpectLastNotice(571, c.text);
      EXPECT_EQ(host_.questions().back().type, c.type);
      EXPECT_EQ(BoxText(kPrefixBox), Q("kept"));
    }
    EXPECT_EQ(host_.questions().size(), 2u);
  });
}

TEST_F(GeneratorPageTest, MoreThanFourCharactersAreRefused) {
  Run([&] {
    // Three letters and two digits make five characters, above the limit of four, so nothing is
    // generated and one notice is shown.
    Generate(3, 2, kToFront);
    ASSERT_EQ(host_.questions().size(), 1u);
    ExpectLastNotice(31, 30);
    EXPECT_TRUE(Box(kFrontBox)->Lines().IsEmpty());
  });
}

// Custom suffixes come first, in their order; a full-width semicolon or a first suffix without
// its dot refuses the whole hand-over.
TEST_F(GeneratorPageTest, CustomSuffixesAreHandedOverFirstAndRefusedWhenMistyped) {
  Run([&] {
    Box(kPrefixBox)->setFocus();
    test::TypeText(Box(kPrefixBox), Q("abc"));
    SetChecked(kCustom, true);
    const struct {
      const char* typed;
      int caption;
      int text;
    } refused[] = {{".xyz；.abc", 123, 122}, {"xyz;.abc", 125, 124}};
    for (const auto& c : refused) {
      TypeInto(kCustomText, Q(c.typed));
      Click(kAddToQuery);
      ExpectLastNotice(c.caption, c.text);
      // A refusal keeps the generator page in front and adds nothing to the engine.
      EXPECT_EQ(window_.CurrentPage(), CMainDlg::kGeneratorPage);
    }
    EXPECT_EQ(host_.questions().size(), 2u);
    EXPECT_EQ(engine_.Count(), 0);
    TypeInto(kCustomText, Q(".xyz;.abc"));
    Click(kAddToQuery);
    ASSERT_TRUE(WaitUntil([&] { return List()->ItemCount() == 3; }));
    // Custom suffixes come first in the order typed, followed by the checked .cn.
    EXPECT_EQ(Column(1), (QStringList{Q("abc.xyz"), Q("abc.abc"), Q("abc.cn")}));
  });
}

TEST_F(GeneratorPageTest, HandingOverWhileAQueryRunsIsRefusedAndPostsNothing) {
  Run([&] {
    // The lambda first gives the prefix box a name, so the page has something to hand over.
    ExpectHandOverRefusedDuringARun(kAddToQuery, [&] {
      Box(kPrefixBox)->setFocus();
      test::TypeText(Box(kPrefixBox), Q("abc"));
    });
  });
}

// Lists come in as GB18030 (this program's and Chinese editors') or UTF-8 (other Linux
// programs); the prefix list goes out as GB18030 with CR LF and comes back the same.
TEST_F(GeneratorPageTest, ImportsGb18030AndUtf8ListsAndExportsThePrefixListToReadItBack) {
  const std::filesystem::path gb = program_.path() / "front.txt";
  const std::filesystem::path utf8 = program_.path() / "back.txt";
  // The front file is GB18030 with CR LF breaks, and the back file is UTF-8 with LF breaks and no
  // final break.
  ASSERT_TRUE(WriteFileBytes(gb, Utf16ToGb18030(u"中国\r\n域名\r\n")));
  ASSERT_TRUE(WriteFileBytes(utf8, Utf16ToUtf8(u"网\nshop")));
  Run([&] {
    host_.AnswerNextFile(QString::fromStdString(gb.string()));
    Click(1015);
    host_.AnswerNextFile(QString::fromStdString(utf8.string()));
    Click(1017);
    // Whatever the file's encoding or line ends, both boxes end up with LF breaks and a final
    // break.
    EXPECT_EQ(BoxText(kFrontBox), Q("中国\n域名\n"));
    EXPECT_EQ(BoxText(kBackBox), Q("网\nshop\n"));
    ASSERT_EQ(host_.file_requests().size(), 2u);
    EXPECT_FALSE(host_.file_requests()[0].save);
    EXPECT_EQ(host_.file_requests()[0].extension, Q("txt"));
    EXPECT_EQ(host_.file_requests()[0].filter, Q("Txt Files (*.txt)|*.txt|"));
    Click(kJoin);
    // A 2 × 2 join: each front word takes each back word in turn.
    const QString joined = Q("中国网\n中国shop\n域名网\n域名shop\n");
    EXPECT_EQ(BoxText(kPrefixBox), joined);

    // The path is given without an extension; the export adds .txt, as the read below shows.
    host_.AnswerNextFile(QString::fromStdString((program_.path() / "prefixes").string()));
    host_.AnswerNextBox(kIdNo);  // do not open it
    Click(1024);
    ASSERT_EQ(host_.file_requests().size(), 3u);
    EXPECT_TRUE(host_.file_requests()[2].save);
    EXPECT_EQ(host_.file_requests()[2].default_name, Q("qianzhui"));
    ASSERT_EQ(host_.questions().size(), 1u);
    EXPECT_EQ(host_.questions()[0].caption, Text(513));
    EXPECT_EQ(host_.questions()[0].text, Text(511));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(program_.path() / "prefixes.txt", &bytes));
    // Written as GB18030 with CR LF after every line, the last one included.
    EXPECT_EQ(bytes, Utf16ToGb18030(u"中国网\r\n中国shop\r\n域名网\r\n域名shop\r\n"));

    Click(1028);  // 复制
    EXPECT_EQ(QApplication::clipboard()->text(), joined);
    Click(1025);  // 清空
    EXPECT_TRUE(Box(kPrefixBox)->Lines().IsEmpty());
    host_.AnswerNextFile(QString::fromStdString((program_.path() / "prefixes.txt").string()));
    // Importing the exported file restores the same four lines, so export and import reproduce
    // each other.
    Click(1023);
    EXPECT_EQ(BoxText(kPrefixBox), joined);
  });
}

// A file that cannot be read, or is too large for a box, or cannot be written is reported, not
// passed over in silence, and the box keeps its list.
TEST_F(GeneratorPageTest, FilesThatCannotBeReadOrWrittenAreReportedAndTheBoxKept) {
  const std::filesystem::path huge = program_.path() / "huge.txt";
  ASSERT_TRUE(WriteFileBytes(huge, "a.com\r\n"));
  // One byte over the edit-file limit; resize_file lengthens the file without writing the data.
  std::filesystem::resize_file(huge, TxtExport::kMaxEditFileBytes + 1);  // sparse: no disk used
  // The expected too-large message is resource 741 formatted with 256 as its argument.
  const QString too_large =
      QString::fromStdU16String(FormatText(StrRes::Instance().Get(741), {std::int64_t{256}}));
  const struct {
    int button;
    const char* file;
    int caption;
    QString text;
  } cases[] = {
      {1023, "missing.txt", 742, Text(740)},
      {1023, "huge.txt", 742, too_large},
      {1024, "no/such/folder.txt", 514, Text(512)},
  };
  Run([&] {
    Box(kPrefixBox)->setFocus();
    test::TypeText(Box(kPrefixBox), Q("abc"));
    // Each case answers the file dialog with a path that fails in its own way: a missing file, an
    // oversized one, and a folder that does not exist.
    for (const auto& c : cases) {
      host_.AnswerNextFile(QString::fromStdString((program_.path() / c.file).string()));
      Click(c.button);
      ASSERT_FALSE(host_.questions().empty());
      EXPECT_EQ(host_.questions().back().caption, Text(c.caption)) << c.file;
      EXPECT_EQ(host_.questions().back().text, c.text) << c.file;
      // After every failure the prefix box still holds "abc".
      EXPECT_EQ(BoxText(kPrefixBox), Q("abc"));
    }
    // Exactly one message per case, with no extra dialogs.
    EXPECT_EQ(host_.questions().size(), std::size(cases));
  });
}

}  // namespace
}  // namespace tessaro
