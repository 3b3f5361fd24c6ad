/*
 * Checks ShowExportResult's message boxes for each outcome of an export. Each NoticeCase row gives
 * whether the file was written, the answer to the first box, how the opener behaves, the boxes
 * expected in order, and whether the path should reach the opener. AnsweringDialogHost records
 * every box it is shown, and FakeOpener records the path it was asked to open. A second test shows
 * each of the three boxes once and saves a screenshot of it.
 */
#include <gtest/gtest.h>

#include "base/StrRes.h"
#include "pages/ShowExportResult.h"
#include "skin/CSKMessagebox.h"
#include "skin/DialogResult.h"
#include "skin/UiTestProgram.h"
#include "support/FakeOpener.h"

namespace tessaro {
namespace {

using Behaviour = test::FakeOpener::Behaviour;

// Loads a string resource by number, so expected captions and texts come from the same resources
// the code under test shows.
QString Text(int number) { return QString::fromStdU16String(StrRes::Instance().Get(number)); }

// caption and text are string-resource numbers; type is a box kind such as kQuestionBox or
// kNoticeBox.
struct Box {
  int caption;
  int text;
  unsigned type;
};

struct NoticeCase {
  const char* name;
  bool written;
  int answer;  // to the question
  Behaviour opener;
  std::vector<Box> boxes;
  bool opened;
};

class ShowExportResultTest : public testing::TestWithParam<NoticeCase> {};

TEST_P(ShowExportResultTest, AsksTellsAndOpens) {
  const NoticeCase& c = GetParam();
  test::UiTestProgram program;
  test::AnsweringDialogHost host;
  // The queued answer goes to the first box, which is the kOpenNow question in every case where
  // the file was written.
  host.AnswerNextBox(c.answer);
  test::FakeOpener opener(c.opener);
  const QString path = QString::fromStdString((program.path() / "表格01.xlsx").string());
  ShowExportResult(c.written, path);
  ASSERT_EQ(host.questions().size(), c.boxes.size());
  for (size_t i = 0; i < c.boxes.size(); ++i) {
    EXPECT_EQ(host.questions()[i].caption, Text(c.boxes[i].caption)) << i;
    EXPECT_EQ(host.questions()[i].text, Text(c.boxes[i].text)) << i;
    EXPECT_EQ(host.questions()[i].type, c.boxes[i].type) << i;
  }
  // An empty OpenedPath means the opener was never asked. NoProgramTakesIt still expects the path,
  // because the opener was called and failed, while NoOpener expects none.
  EXPECT_EQ(opener.OpenedPath(), c.opened ? path.toStdString() : "");
}

// For example, kOpenNow shows text 511 under caption 513 as a question.
const Box kOpenNow{513, 511, kQuestionBox};
const Box kCannotOpen{516, 515, kNoticeBox};
const Box kFailed{514, 512, kNoticeBox};

// In NotWritten only kFailed is shown and nothing is opened, even though the queued answer is yes.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ShowExportResultTest,
    testing::Values(
        NoticeCase{"WrittenAndOpened", true, kIdYes, Behaviour::kSucceeds, {kOpenNow}, true},
        NoticeCase{"WrittenNotOpened", true, kIdNo, Behaviour::kSucceeds, {kOpenNow}, false},
        NoticeCase{
            "NoProgramTakesIt", true, kIdYes, Behaviour::kFails, {kOpenNow, kCannotOpen}, true},
        NoticeCase{"NoOpener", true, kIdYes, Behaviour::kMissing, {kOpenNow, kCannotOpen}, false},
        NoticeCase{"NotWritten", false, kIdYes, Behaviour::kSucceeds, {kFailed}, false}),
    [](const testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

TEST(ShowExportResultLookTest, Screenshots) {
  test::UiTestProgram program;
  for (const Box& box : {kOpenNow, kCannotOpen, kFailed}) {
    CSKMessagebox shown(Text(box.text), Text(box.caption), box.type);
    shown.Create();
    shown.show();
    // Names each screenshot by its text number, for example export_notice_511 for kOpenNow.
    test::SaveScreenshot(shown, QStringLiteral("export_notice_%1").arg(box.text));
  }
}

}  // namespace
}  // namespace tessaro
