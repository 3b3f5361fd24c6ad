/*
 * Extends the query page fixture for the generator and analyzer pages. RunOn records which
 * title-bar button opens the page, and ToolPage and Control depend on that value, so they work
 * only inside RunOn. Controls are looked up by id, and a missing one counts as a test failure. The
 * run helpers start a query that never finishes and then check, through the questions recorded by
 * host_, how the page refuses to hand names over. ClickAndShootTheQuestion swaps the answering
 * host for the real message box for one click.
 */
#include "ListToolPageFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPainter>
#include <QTest>

#include "app/MainWindowLoop.h"
#include "base/StrRes.h"
#include "query/QueryEngine.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListEdit.h"
#include "skin/CSKMessagebox.h"
#include "skin/DialogResult.h"
#include "store/SqliteDb.h"

namespace tessaro::test {

void ListToolPageTest::RunOn(int page_button, const std::function<void()>& steps) {
  // Stored before Run, because ToolPage picks the page from this value.
  page_button_ = page_button;
  Run([&] {
    QTest::mouseClick(window_.Control<CSKImageButton>(page_button), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return ToolPage()->isVisible(); }));
    steps();
  });
}

CSKDialog* ListToolPageTest::ToolPage() const {
  // Any button other than 1260 maps to the analyzer page.
  return window_.Page(page_button_ == 1260 ? CMainDlg::kGeneratorPage : CMainDlg::kAnalyzerPage);
}

QWidget* ListToolPageTest::Control(int id) const {
  QWidget* control = ToolPage()->Control(id);
  // The failure is non-fatal, so a missing control still returns null to the caller.
  EXPECT_NE(control, nullptr) << "no control " << id;
  return control;
}

// qobject_cast yields null when the control is of a different type.
CSKListEdit* ListToolPageTest::Box(int id) const { return qobject_cast<CSKListEdit*>(Control(id)); }

QCheckBox* ListToolPageTest::Check(int id) const { return qobject_cast<QCheckBox*>(Control(id)); }

QString ListToolPageTest::BoxText(int id) const {
  // Turning CRLF into LF lets "a\r\nb" compare equal to the test's "a\nb".
  return QString::fromStdU16String(Box(id)->Text())
      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void ListToolPageTest::Click(int id) { QTest::mouseClick(Control(id), Qt::LeftButton); }

void ListToolPageTest::SetChecked(int id, bool checked) {
  // Clicks only when the state differs, because a click on an already matching box would flip it
  // back.
  if (Check(id)->isChecked() != checked) Click(id);
}

void ListToolPageTest::TypeInto(int id, const QString& text) {
  QWidget* edit = Control(id);
  edit->setFocus();
  // Ctrl+A and Delete go through the edit's own key handling, unlike the selectAll call in
  // ReplaceText.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  TypeText(edit, text);
}

void ListToolPageTest::ExpectLastNotice(int caption, int text) const {
  const auto string = [](int number) {
    return QString::fromStdU16String(StrRes::Instance().Get(number));
  };
  // Stops here when no box was asked, so back() is never called on an empty list.
  ASSERT_FALSE(host_.questions().empty());
  EXPECT_EQ(host_.questions().back().caption, string(caption));
  EXPECT_EQ(host_.questions().back().text, string(text));
}

void ListToolPageTest::StartAQueryThatRunsOn() {
  // With every reply silent, the run cannot finish during the test. Button 1261 leads to the query
  // page, where AddNames and ClickStart act.
  server_.SetDefaultReply(FakeWhoisServer::Reply::Silence());
  QTest::mouseClick(window_.Control<CSKImageButton>(1261), Qt::LeftButton);
  AddNames({QStringLiteral("slow.com")});
  ClickStart();
  ASSERT_TRUE(engine_.IsRunning());
  QTest::mouseClick(window_.Control<CSKImageButton>(page_button_), Qt::LeftButton);
  ASSERT_TRUE(ToolPage()->isVisible());
}

bool ListToolPageTest::BusyCursorShown() {
  const QCursor* cursor = QApplication::overrideCursor();
  return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

void ListToolPageTest::ExpectHandOverRefusedDuringARun(int button,
                                                       const std::function<void()>& fill) {
  StartAQueryThatRunsOn();
  // Remembered so that a refused hand-over can be shown not to have switched pages.
  const int page = window_.CurrentPage();
  fill();
  Click(button);
  ExpectLastNotice(190, 191);
  QTest::qWait(50);  // a message, had one been posted, would have arrived
  EXPECT_EQ(window_.CurrentPage(), page);
  // The query list still holds only slow.com.
  EXPECT_EQ(engine_.Count(), 1);
}

int ListToolPageTest::Uses(const std::u16string& item) const {
  // SqliteDb::Scalar returns text, which toInt turns into 0 when it is not a number.
  return QString::fromStdU16String(
             SqliteDb::Scalar(
                 u"SELECT times FROM statistics_use_info WHERE item = '" + item + u"';",
                 SqliteDb::Handle()))
      .toInt();
}

void ListToolPageTest::Shoot(const QString& name) {
  QTest::qWait(20);
  Screenshot(name);
}

void ListToolPageTest::ClickAndShootTheQuestion(int id, const QString& screenshot, int answer) {
  // Removing the host lets the real message box appear; the host is reinstalled once Click
  // returns.
  DialogHost::Install(nullptr);
  AnswerNextModal([&](QWidget* dialog) {
    auto* box = qobject_cast<CSKMessagebox*>(dialog);
    ASSERT_NE(box, nullptr);
    // Lets the box lay itself out and paint before it is grabbed.
    QApplication::processEvents();
    QImage image = window_.grab().toImage();
    QPainter painter(&image);
    // Centres the box on the window image. For example, a 300x200 box on an 800x600 window is
    // drawn at (250,200).
    const QPoint at =
        (QPoint(window_.width(), window_.height()) - QPoint(box->width(), box->height())) / 2;
    painter.drawImage(at, box->grab().toImage());
    painter.end();
    QDir().mkpath(QStringLiteral(TESSARO_SCREENSHOT_DIR));
    image.save(QStringLiteral(TESSARO_SCREENSHOT_DIR "/") + screenshot + QStringLiteral(".png"));
    // Clicks the first visible button whose question-box result equals the wanted answer.
    for (auto button : {CSKMessagebox::kLeft, CSKMessagebox::kMiddle, CSKMessagebox::kRight}) {
      CSKImageButton* candidate = box->ButtonAt(button);
      if (candidate->isVisible() && CSKMessagebox::ResultFor(button, kQuestionBox) == answer) {
        QTest::mouseClick(candidate, Qt::LeftButton);
        return;
      }
    }
    ADD_FAILURE() << "no button answers " << answer;
  });
  Click(id);
  DialogHost::Install(&host_);
}

}  // namespace tessaro::test
