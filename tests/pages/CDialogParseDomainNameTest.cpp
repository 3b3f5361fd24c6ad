/*
 * Exercises the analyzer page through its widgets, the way a user would. Each test hands its steps
 * to the list-tool fixture through Run. The steps paste lines into the input box, set the
 * conditions, and click automatic or manual analysis. The test then reads the result box, the
 * rewritten input, the usage counters and any notice the fixture's host_ recorded. Paste and the
 * condition setters share the one input box and condition widgets, so every case resets what it
 * depends on before it clicks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QTest>

#include "ListToolPageFixture.h"
#include "app/MainWindowLoop.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "query/QueryEngine.h"
#include "skin/CSKEdit.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKListEdit.h"
#include "skin/DialogResult.h"

namespace tessaro {
namespace {

using test::WaitUntil;

// Expectations are built from the program's own string table, looked up by number and converted
// from UTF-16, so they follow whatever text the resources hold.
QString Text(int number) { return QString::fromStdU16String(StrRes::Instance().Get(number)); }
// Literals are decoded as UTF-8 because several of them hold Chinese names and messages.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Control ids of the page's widgets, passed to the fixture's Click, Box, Check, Control and
// TypeInto lookups.
constexpr int kAnalyzerButton = 1264;
constexpr int kInputBox = 1050;
constexpr int kResultBox = 1071;
constexpr int kLetters = 1052;
constexpr int kDigits = 1053;
constexpr int kHyphen = 1054;
constexpr int kCom = 1078;
constexpr int kCn = 1079;
constexpr int kCustom = 1080;
constexpr int kCustomText = 1062;
constexpr int kTwoSyllables = 1082;
constexpr int kThreeSyllables = 1083;
constexpr int kMinLength = 1063;
constexpr int kMaxLength = 1064;
constexpr int kManual = 1068;
constexpr int kAutomatic = 1069;
constexpr int kSendToQuery = 1072;

// One of each kind a trader pastes: the groups' names, upper case, a stray character, a
// duplicate, a line that is no name, a Chinese name and a second-level suffix.
constexpr char kPasted[] =
    "888.com\n ABC.com\na8.com\n8888.com\n88888.com\nzhongguo.com\n88.cn\nxyz.cn\n1234.cn\n"
    "beijing.cn\n中文.cn\nabc.com.cn\n  a_b-c.com \nbad line\nabc.com\n";

// Binds the shared list-tool fixture to the analyzer page by its opening button.
class AnalyzerPageTest : public test::ListToolPageTest {
 protected:
  void Run(const std::function<void()>& steps) { RunOn(kAnalyzerButton, steps); }

  // Pastes the lines over the input box's text, as a user does with Ctrl+A and Ctrl+V.
  void Paste(const QString& lines) {
    QApplication::clipboard()->setText(lines);
    Box(kInputBox)->setFocus();
    // Ctrl+A selects the whole text first, so the paste replaces the lines of an earlier case
    // instead of adding to them.
    QTest::keyClick(Box(kInputBox), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Box(kInputBox), Qt::Key_V, Qt::ControlModifier);
  }
};

TEST_F(AnalyzerPageTest, AutomaticAnalysisGroupsTheNamesUnderTheirHeadersAndCleansTheInput) {
  Run([&] {
    EXPECT_TRUE(Check(kLetters)->isChecked());
    EXPECT_FALSE(Control(1056)->isVisible());
    EXPECT_FALSE(Control(kCustomText)->isEnabled());
    EXPECT_EQ(static_cast<CSKEdit*>(Control(kCustomText))->text(), Text(96));
    EXPECT_EQ(static_cast<CSKEdit*>(Control(kMinLength))->text(), Q("0"));
    // The counter is read before the run, so the check below measures only this click.
    const int uses = Uses(u"auto_parse_domain");
    Paste(Q(kPasted));
    // Both watchers record whether the busy cursor was up when each box signalled a change.
    WatchBusyCursor(Box(kInputBox), &CSKListEdit::textChanged);
    WatchBusyCursor(Box(kResultBox), &CSKListEdit::textChanged);
    Click(kAutomatic);
    // One true per box means each box was rewritten exactly once, and both times under the busy
    // cursor.
    EXPECT_EQ(busy_when_signalled_, (std::vector<bool>{true, true}));  // both boxes rewritten
    // Each header is followed by its one matching name and a blank line. The last header,
    // Text(109), collects the names no other group took: 88888.com, ab-c.com, abc.com.cn and
    // 中文.cn. ABC.com and the later abc.com come out once, lower-cased, under Text(102). "bad line"
    // appears nowhere.
    EXPECT_EQ(BoxText(kResultBox), Text(100) + Q("\n888.com\n\n") + Text(102) + Q("\nabc.com\n\n") +
                                       Text(104) + Q("\na8.com\n\n") + Text(105) +
                                       Q("\n8888.com\n\n") + Text(107) + Q("\nzhongguo.com\n\n") +
                                       Text(101) + Q("\n88.cn\n\n") + Text(103) +
                                       Q("\nxyz.cn\n\n") + Text(106) + Q("\n1234.cn\n\n") +
                                       Text(108) + Q("\nbeijing.cn\n\n") + Text(109) +
                                       Q("\n88888.com\nab-c.com\nabc.com.cn\n中文.cn\n"));
    // The cleaned input keeps every line and its order, duplicates and upper case included.
    // Surrounding spaces are trimmed, "a_b-c.com" loses its underscore to "ab-c.com", and "bad
    // line" becomes ".badline".
    EXPECT_EQ(BoxText(kInputBox),
              Q("888.com\nABC.com\na8.com\n8888.com\n88888.com\nzhongguo.com\n88.cn\nxyz.cn\n"
                "1234.cn\nbeijing.cn\n中文.cn\nabc.com.cn\nab-c.com\n.badline\nabc.com\n"));
    // One automatic run adds exactly one use.
    EXPECT_EQ(Uses(u"auto_parse_domain"), uses + 1);
    // An empty question list means the run raised no dialog.
    EXPECT_TRUE(host_.questions().empty());
    Shoot(QStringLiteral("analyzer_page_automatic_groups"));
  });
}

// Each row sets the conditions from the page's defaults (字母 only, lengths 0 to 0) and runs
// 手动分析 on the same list.
TEST_F(AnalyzerPageTest, ManualAnalysisKeepsTheNamesThatPassThePinyinAndOtherConditions) {
  // Each case lists the boxes to check, the two length texts and the names manual analysis must
  // keep from the same six-line list.
  const struct {
    std::vector<int> checked;
    const char* min_length;
    const char* max_length;
    const char* result;
  } cases[] = {
      {{kHyphen, kTwoSyllables}, "0", "0", "xian.com\nzhong-guo.com\nzhongguo.cn\n"},
      {{kHyphen, kTwoSyllables, kCom}, "0", "0", "xian.com\nzhong-guo.com\n"},
      {{kHyphen, kTwoSyllables, kThreeSyllables, kCom},
       "0",
       "0",
       "xian.com\nzhong-guo-ren.com\nzhong-guo.com\n"},
      {{kTwoSyllables, kCom}, "0", "0", "xian.com\n"},  // without 横线- the hyphens are refused
      {{kDigits}, "3", "4", "8888.cn\nabc.com\nxian.com\n"},
      {{kDigits, kCn}, "3", "0", "8888.cn\nzhongguo.cn\n"},
  };
  Run([&] {
    const int uses = Uses(u"custom_parse_domain");
    int runs = 0;
    for (const auto& c : cases) {
      // All six optional conditions are set explicitly each time; kLetters is left at its checked
      // default, so a case only differs by what it lists.
      for (int id : {kDigits, kHyphen, kCom, kCn, kTwoSyllables, kThreeSyllables}) {
        SetChecked(id, std::find(c.checked.begin(), c.checked.end(), id) != c.checked.end());
      }
      TypeInto(kMinLength, Q(c.min_length));
      TypeInto(kMaxLength, Q(c.max_length));
      // The same list is pasted every time, so only the conditions change between rows.
      Paste(Q("zhong-guo.com\nzhongguo.cn\nabc.com\nxian.com\nzhong-guo-ren.com\n8888.cn\n"));
      Click(kManual);
      EXPECT_EQ(BoxText(kResultBox), Q(c.result)) << c.result;
      ++runs;
      // The screenshot records the second case, .com with two syllables and hyphens.
      if (runs == 2) Shoot(QStringLiteral("analyzer_page_manual_pinyin"));
    }
    // Each accepted manual run counts one use.
    EXPECT_EQ(Uses(u"custom_parse_domain"), uses + runs);
    EXPECT_TRUE(host_.questions().empty());
  });
}

TEST_F(AnalyzerPageTest, RefusedConditionsLeaveTheResultAndCountNothing) {
  Run([&] {
    Paste(Q("abc.com\n"));
    Click(kManual);
    // A first accepted run sets a known result, so a refused run can be seen leaving it in place.
    ASSERT_EQ(BoxText(kResultBox), Q("abc.com\n"));
    const int uses = Uses(u"custom_parse_domain");
    // Each case breaks one condition and names the caption and text numbers of the notice it must
    // raise: min above max, a negative min, an empty min, or no letters allowed.
    const struct {
      std::function<void()> set;
      int caption;
      int text;
    } cases[] = {
        {[&] {
           TypeInto(kMinLength, Q("3"));
           TypeInto(kMaxLength, Q("2"));
         },
         121, 120},
        {[&] { TypeInto(kMinLength, Q("-1")); }, 121, 120},
        {[&] { TypeInto(kMinLength, Q("")); }, 121, 120},
        {[&] { SetChecked(kLetters, false); }, 119, 118},
    };
    for (const auto& c : cases) {
      c.set();
      Paste(Q("xyz.com\n"));
      Click(kManual);
      ExpectLastNotice(c.caption, c.text);
      EXPECT_EQ(BoxText(kResultBox), Q("abc.com\n"));
      // The defaults are restored after each case, so the next one fails only for its own reason.
      TypeInto(kMinLength, Q("0"));
      TypeInto(kMaxLength, Q("0"));
      SetChecked(kLetters, true);
    }
    // Refused runs add no use.
    EXPECT_EQ(Uses(u"custom_parse_domain"), uses);
  });
}

// Checked, the custom-suffix edit shows how suffixes are separated with its caret before the ";",
// so typing a suffix makes a valid list; a full-width semicolon is refused.
TEST_F(AnalyzerPageTest, CustomSuffixesWidenWhatIsAcceptedAndAreCheckedFirst) {
  Run([&] {
    // The custom-suffix edit is disabled and shows Text(96) until kCustom is checked.
    auto* edit = static_cast<CSKEdit*>(Control(kCustomText));
    Click(kCustom);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_EQ(edit->text(), Q(";"));
    // Caret at 0 means the typed ".xyz" lands before the ";", giving ".xyz;".
    EXPECT_EQ(edit->cursorPosition(), 0);
    test::TypeText(edit, Q(".xyz"));
    Paste(Q("abc.xyz\nabc.com\nabc.top\n"));
    Click(kManual);
    // With kCustom checked and only .xyz listed, abc.com and abc.top drop out even though .com is
    // a suffix the page knows.
    EXPECT_EQ(BoxText(kResultBox), Q("abc.xyz\n"));
    TypeInto(kCustomText, Q(".xyz；.top"));
    Click(kManual);
    // The full-width separator is refused with notice 123/122 before any analysis.
    ExpectLastNotice(123, 122);
    // Unchecking disables the edit again and puts back its Text(96) prompt.
    Click(kCustom);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(edit->text(), Text(96));
  });
}

TEST_F(AnalyzerPageTest, SendingToTheQueryTakesTheNamesWithoutTheHeaders) {
  Run([&] {
    Paste(Q("888.com\nabc.com\nzhongguo.cn\n88888.com\n"));
    Click(kAutomatic);
    Click(kSendToQuery);
    // The page switch is waited for rather than checked at once. Column 1 then holds the names in
    // result order, without the group headers.
    ASSERT_TRUE(WaitUntil([&] { return window_.CurrentPage() == CMainDlg::kQueryPage; }));
    EXPECT_EQ(Column(1),
              (QStringList{Q("888.com"), Q("abc.com"), Q("zhongguo.cn"), Q("88888.com")}));
  });
}

TEST_F(AnalyzerPageTest, SendingToTheQueryWhileARunGoesOnIsRefused) {
  Run([&] {
    // The fixture gets the hand-over button and the steps that leave a run going when that button
    // is clicked.
    ExpectHandOverRefusedDuringARun(kSendToQuery, [&] {
      Paste(Q("abc.com\n"));
      Click(kAutomatic);
    });
  });
}

TEST_F(AnalyzerPageTest, ImportsGb18030AndUtf8ListsAndExportsTheResultToReadItBack) {
  const std::filesystem::path gb = program_.path() / "gb.txt";
  const std::filesystem::path utf8 = program_.path() / "utf8.txt";
  // The GB18030 file uses CRLF line ends; the UTF-8 file has no final newline. Both must load as
  // LF lines ending in "\n".
  ASSERT_TRUE(WriteFileBytes(gb, Utf16ToGb18030(u"中国.cn\r\nabc.com\r\n")));
  ASSERT_TRUE(WriteFileBytes(utf8, Utf16ToUtf8(u"网络.com\nxyz.cn")));
  Run([&] {
    for (const auto& [file, expected] :
         {std::pair{gb, Q("中国.cn\nabc.com\n")}, std::pair{utf8, Q("网络.com\nxyz.cn\n")}}) {
      // Each queued answer is taken by the next file request, so it is queued before clicking
      // 1048, which loads that file into the input box.
      host_.AnswerNextFile(QString::fromStdString(file.string()));
      Click(1048);
      EXPECT_EQ(BoxText(kInputBox), expected);
    }
    Click(kAutomatic);
    const QString result = BoxText(kResultBox);
    host_.AnswerNextFile(QString::fromStdString((program_.path() / "groups.txt").string()));
    // Answers the question that follows the export with No.
    host_.AnswerNextBox(kIdNo);
    Click(1061);
    // Three requests: the two imports and the export, whose default name is "result".
    ASSERT_EQ(host_.file_requests().size(), 3u);
    EXPECT_EQ(host_.file_requests()[2].default_name, Q("result"));
    ExpectLastNotice(513, 511);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(program_.path() / "groups.txt", &bytes));
    // The export holds the result box text in GB18030 with each "\n" turned into "\r\n".
    EXPECT_EQ(Gb18030ToUtf16(bytes), QString(result).replace(Q("\n"), Q("\r\n")).toStdU16String());
    // Read back into the input box, the groups' names are analysed again; the headers are no
    // names and drop out.
    Click(1049);
    // Clicking 1049 empties the input box, so the reload below starts from nothing.
    EXPECT_TRUE(Box(kInputBox)->Lines().IsEmpty());
    host_.AnswerNextFile(QString::fromStdString((program_.path() / "groups.txt").string()));
    Click(1048);
    Click(kAutomatic);
    // Analysing the exported file again gives the identical grouped result.
    EXPECT_EQ(BoxText(kResultBox), result);
  });
}

}  // namespace
}  // namespace tessaro
