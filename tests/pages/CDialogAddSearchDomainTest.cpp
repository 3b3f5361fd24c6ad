/*
 * Drives the add-domains dialog the way the query page does. Run queues a handler for the next
 * modal window and then opens the dialog with DoModal, so the handler types, pastes and clicks
 * while DoModal blocks. After the dialog returns its result code, Names reads back the query
 * engine's list in order, and each case checks that list. The cases cover typed and pasted lines
 * being cleaned up and added once each, Cancel adding nothing, and a paste of 100,000 lines.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>

#include "app/MainWindowLoop.h"
#include "pages/CDialogAddSearchDomain.h"
#include "query/QueryEngine.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListEdit.h"
#include "skin/DialogResult.h"
#include "skin/UiTestProgram.h"

namespace tessaro {
namespace {

// Collects the domain of each item the singleton query engine holds, in the engine's order, so a
// case can compare the whole list in one expectation.
std::vector<std::u16string> Names() {
  std::vector<std::u16string> names;
  for (const WhoisResult& item : QueryEngine::Instance().Items()) names.push_back(item.domain);
  return names;
}

class AddDialogTest : public testing::Test {
 protected:
  CSKListEdit* Box() { return dialog_.Control<CSKListEdit>(1235); }

  // Runs the dialog as the query page does; `act` fills the box and presses a button.
  int Run(std::function<void()> act) {
    // The handler has to be queued before DoModal, because DoModal does not return until a button
    // closes the dialog; the handler runs once the modal window is up.
    test::AnswerNextModal([act = std::move(act)](QWidget*) { act(); });
    return dialog_.DoModal();
  }

  // Types the lines as a user does, Enter after each; Chinese text comes from the input method.
  void Type(const QStringList& lines) {
    for (const QString& line : lines) {
      // A committed input-method string inserts text as a typing user would, including characters
      // that a single key click cannot produce.
      QInputMethodEvent typed;
      typed.setCommitString(line);
      QApplication::sendEvent(Box(), &typed);
      QTest::keyClick(Box(), Qt::Key_Return);
    }
  }

  void Paste(const QString& text) {
    // Goes through the system clipboard and Ctrl+V, so the box's own paste path handles the text
    // and its mixed line breaks.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(Box(), Qt::Key_V, Qt::ControlModifier);
  }

  test::UiTestProgram program_;
  CDialogAddSearchDomain dialog_;
};

TEST_F(AddDialogTest, AddsEveryLineOnceNormalisedAndDropsBlankLines) {
  QueryEngine::Instance().Add(u"listed.com");
  const int result = Run([&] {
    Type({QStringLiteral("ABC.com")});
    Paste(QStringLiteral("\n  abc.com \r\n\twww.abc.com\n\n   \nlisted.com\nxinghe.net.cn\n"));
    Type({QStringLiteral("域名交易.中国")});
    test::SaveScreenshot(dialog_, QStringLiteral("add_dialog"));
    // Control 1236 ends the dialog with kIdOk, as the result checked below shows.
    QTest::mouseClick(dialog_.Control(1236), Qt::LeftButton);
  });
  EXPECT_EQ(result, kIdOk);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"listed.com", u"abc.com", u"xinghe.net.cn",
                                                  u"域名交易.中国"}));
}

TEST_F(AddDialogTest, CancelAddsNothing) {
  const int result = Run([&] {
    Type({QStringLiteral("abc.com"), QStringLiteral("abd.com")});
    // Control 1350 ends the dialog with kIdCancel, and none of the typed lines reach the engine.
    QTest::mouseClick(dialog_.Control(1350), Qt::LeftButton);
  });
  EXPECT_EQ(result, kIdCancel);
  EXPECT_TRUE(Names().empty());
}

TEST_F(AddDialogTest, TakesAPasteOfAHundredThousandLinesWhole) {
  QString text;
  for (int i = 0; i < 100'000; ++i) text += QStringLiteral("name%1.com\r\n").arg(i);
  const int result = Run([&] {
    Paste(text);
    QTest::keyClick(Box(), Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selects the whole box. The selection must equal the pasted text minus every CR, which
    // shows that none of the 100,000 lines was cut.
    EXPECT_EQ(Box()->SelectedText(), QString(text).remove(u'\r'));
    QTest::mouseClick(dialog_.Control(1236), Qt::LeftButton);
  });
  EXPECT_EQ(result, kIdOk);
  const std::vector<std::u16string> names = Names();
  ASSERT_EQ(names.size(), 100'000u);
  EXPECT_EQ(names.front(), u"name0.com");
  EXPECT_EQ(names.back(), u"name99999.com");
}

}  // namespace
}  // namespace tessaro
