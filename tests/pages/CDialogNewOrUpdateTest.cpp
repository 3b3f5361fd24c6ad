/*
 * Tests the record editor by running it modally through a harness. Each test sets a mode and a
 * key, queues a callback that acts on the dialog once it shows, runs DoModal, and then checks the
 * end code and the record the dialog hands back. Stored rows come from OtherDomainStore and query
 * items from QueryEngine, both reached through Instance(), so a row a test inserts is read back
 * within that test by the id the store returns. The parameterised test checks each mode's texts
 * and which edits are read-only; the others follow typing, checkbox clicks and date parsing into
 * the saved record.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QTest>

#include "app/MainWindowLoop.h"
#include "base/StrRes.h"
#include "pages/CDialogNewOrUpdate.h"
#include "query/QueryEngine.h"
#include "skin/CSKEdit.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "skin/UiTestProgram.h"
#include "store/OtherDomainStore.h"
#include "store/StoreTestSupport.h"

namespace tessaro {
namespace {

using Mode = CDialogNewOrUpdate::Mode;

// Looks up a string resource by number and turns its UTF-16 into a QString, so it can be compared
// with widget text.
QString Text(int number) { return QString::fromStdU16String(StrRes::Instance().Get(number)); }
// Today's date in the yyyy-MM-dd shape the editor saves dates in, as the adding test checks.
QString Today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// These helpers cast the modal widget to CSKDialog and fetch a control by id; the cast relies on
// the widget being the editor itself, which the mode test checks.
CSKEdit* Edit(QWidget* dialog, int id) {
  return static_cast<CSKDialog*>(dialog)->Control<CSKEdit>(id);
}
QCheckBox* Check(QWidget* dialog, int id) {
  return static_cast<CSKDialog*>(dialog)->Control<QCheckBox>(id);
}
QDateEdit* Picker(QWidget* dialog, int id) {
  return static_cast<CSKDialog*>(dialog)->Control<QDateEdit>(id);
}
void Click(QWidget* dialog, int id) {
  QTest::mouseClick(static_cast<CSKDialog*>(dialog)->Control(id), Qt::LeftButton);
}

// A followed row as the store keeps it, with the two dates given.
WhoisResult Stored(std::u16string domain, std::u16string registered, std::u16string expires) {
  // Starts from test::Followed, then sets the registration date and an organization, so a later
  // save can be checked to keep a field the test never touched.
  WhoisResult record = test::Followed(std::move(domain), std::move(expires));
  record.registration_date = std::move(registered);
  record.registrant_organization = u"O'Brien Org";
  return record;
}

class EditorTest : public testing::Test {
 protected:
  // Runs the editor as the pages do, acting on it once it shows; returns its end code.
  int Run(int mode, int key, std::function<void(QWidget*)> act) {
    // The callback must be queued before DoModal, because DoModal blocks until the dialog ends;
    // the callback must itself end the dialog with control 3 or 1332, or DoModal never returns.
    dialog_.set_mode(mode);
    dialog_.set_key(key);
    test::AnswerNextModal(std::move(act));
    return dialog_.DoModal();
  }

  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function returning int; if the
  // insert fails, row_id stays 0.
  int StoreRow(const WhoisResult& record) {
    int row_id = 0;
    EXPECT_TRUE(OtherDomainStore::Instance().InsertToOther(record, &row_id));
    return row_id;
  }

  // Members are built in declaration order, so program_ and host_ exist before dialog_ is built
  // and outlive it when the fixture is destroyed.
  test::UiTestProgram program_;
  test::AnsweringDialogHost host_;
  CDialogNewOrUpdate dialog_;
};

// header, caption and ok are string resource numbers, resolved through Text; screenshot also names
// the test instance.
struct ModeCase {
  int mode;
  int header, caption, ok;
  bool name_editable;
  const char* screenshot;
};

class EditorModeTest : public EditorTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(EditorModeTest, ShowsTheModesTextsAndLocksTheNameOutsideAdding) {
  const ModeCase& c = GetParam();
  const int row_id = StoreRow(Stored(u"shuju88.net", u"2012-06-12", u"2027-06-12"));
  QueryEngine::Instance().Add(u"yunduan.cn");
  // kViewResult reads an item of the query list by index rather than a store row, so it gets key 0
  // while the other modes get the stored row's id.
  const int key = c.mode == Mode::kViewResult ? 0 : row_id;
  const int result = Run(c.mode, key, [&](QWidget* modal) {
    EXPECT_EQ(modal, &dialog_);
    EXPECT_EQ(dialog_.Control<CSKStatic>(1323)->text(), Text(c.header));
    EXPECT_EQ(dialog_.windowTitle(), Text(c.caption));
    EXPECT_EQ(dialog_.Control<CSKImageButton>(3)->text(), Text(c.ok));
    EXPECT_EQ(Edit(modal, 1171)->isReadOnly(), !c.name_editable);
    // In all four modes, view included, every other edit stays writable; view mode drops what was
    // typed instead, as ViewingKeepsNothingTypedAndStillAnswersOk shows.
    for (int id : {1172, 1129, 1128, 1131, 1130, 1132, 1133}) {
      EXPECT_FALSE(Edit(modal, id)->isReadOnly()) << id;
    }
    test::SaveScreenshot(dialog_, c.screenshot);
    // Control 1332 ends the dialog with kIdCancel, which the check below expects.
    Click(modal, 1332);
  });
  EXPECT_EQ(result, kIdCancel);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, EditorModeTest,
    testing::Values(ModeCase{Mode::kAdd, 246, 240, 240, true, "editor_0_add"},
                    ModeCase{Mode::kEdit, 247, 241, 241, false, "editor_1_edit"},
                    ModeCase{Mode::kView, 248, 242, 243, false, "editor_2_view"},
                    ModeCase{Mode::kViewResult, 248, 242, 243, false, "editor_3_view_result"}),
    [](const testing::TestParamInfo<ModeCase>& info) {
      // gtest builds each instance's name from the screenshot field, so those strings must be
      // unique and use only letters, digits and underscores.
      return std::string(info.param.screenshot);
    });

TEST_F(EditorTest, AddingStartsWithTodayCheckedAndAnUncheckedDateSavesEmpty) {
  const int result = Run(Mode::kAdd, 0, [&](QWidget* modal) {
    for (int id : {1162, 1163}) EXPECT_TRUE(Check(modal, id)->isChecked()) << id;
    for (int id : {1174, 1175}) {
      EXPECT_TRUE(Picker(modal, id)->isEnabled()) << id;
      EXPECT_EQ(Picker(modal, id)->date(), QDate::currentDate()) << id;
    }
    // The name is typed with spaces around it; the saved domain below comes out trimmed.
    QTest::keyClicks(Edit(modal, 1171), QStringLiteral("  lanmao.org "));
    QTest::keyClicks(Edit(modal, 1129), QStringLiteral("Example Registrar"));
    // Unchecking the second date box disables its picker and saves that date empty, while the box
    // left checked saves today's date.
    Click(modal, 1163);
    EXPECT_FALSE(Picker(modal, 1175)->isEnabled());
    Click(modal, 3);
  });
  ASSERT_EQ(result, kIdOk);
  const WhoisResult record = dialog_.Record();
  // A record being added has no row id yet.
  EXPECT_EQ(record.row_id, u"");
  EXPECT_EQ(record.domain, u"lanmao.org");
  EXPECT_EQ(record.sponsoring_registrar, u"Example Registrar");
  EXPECT_EQ(QString::fromStdU16String(record.registration_date), Today());
  EXPECT_EQ(record.expiration_date, u"");
}

TEST_F(EditorTest, AddingWithoutANameSaysSoAndStaysOpen) {
  const int result = Run(Mode::kAdd, 0, [&](QWidget* modal) {
    // A name of spaces only counts as no name: OK raises one notice through host_ and leaves the
    // dialog open, so the callback must cancel it itself.
    QTest::keyClicks(Edit(modal, 1171), QStringLiteral("   "));
    Click(modal, 3);
    EXPECT_TRUE(modal->isVisible());
    Click(modal, 1332);
  });
  EXPECT_EQ(result, kIdCancel);
  ASSERT_EQ(host_.questions().size(), 1u);
  EXPECT_EQ(host_.questions()[0].caption, Text(251));
  EXPECT_EQ(host_.questions()[0].text, Text(250));
  EXPECT_EQ(host_.questions()[0].type, kNoticeBox);
}

// A stored date in another shape is shown and saved back as "%Y-%m-%d"; a date the parser does
// not take, or none, leaves its box unchecked and its picker disabled, and is saved empty.
TEST_F(EditorTest, EditingShowsTheStoredRowAndSavesDatesInOneShape) {
  const int row_id = StoreRow(Stored(u"kuaiche.com.cn", u"12-Jun-2012", u""));
  const int result = Run(Mode::kEdit, row_id, [&](QWidget* modal) {
    EXPECT_EQ(Edit(modal, 1171)->text(), QStringLiteral("kuaiche.com.cn"));
    EXPECT_EQ(Edit(modal, 1128)->text(), QStringLiteral("O'Brien Org"));
    EXPECT_TRUE(Check(modal, 1162)->isChecked());
    EXPECT_EQ(Picker(modal, 1174)->date(), QDate(2012, 6, 12));
    EXPECT_FALSE(Check(modal, 1163)->isChecked());
    EXPECT_FALSE(Picker(modal, 1175)->isEnabled());
    EXPECT_EQ(Picker(modal, 1175)->date(), QDate::currentDate());
    QTest::keyClicks(Edit(modal, 1171), QStringLiteral("x"));  // read-only: nothing changes
    // Selecting all first makes the typing replace the registrar instead of being added to it.
    Edit(modal, 1129)->selectAll();
    QTest::keyClicks(Edit(modal, 1129), QStringLiteral("New Registrar"));
    Click(modal, 3);
  });
  ASSERT_EQ(result, kIdOk);
  const WhoisResult record = dialog_.Record();
  // Editing hands back the key it was given, as decimal text, as the record's row id.
  EXPECT_EQ(record.row_id, QString::number(row_id).toStdU16String());
  EXPECT_EQ(record.domain, u"kuaiche.com.cn");
  EXPECT_EQ(record.sponsoring_registrar, u"New Registrar");
  EXPECT_EQ(record.registrant_organization, u"O'Brien Org");
  EXPECT_EQ(record.registration_date, u"2012-06-12");
  EXPECT_EQ(record.expiration_date, u"");
}

TEST_F(EditorTest, CheckingADateAgainUsesThePickersDate) {
  // "not a date" does not parse, so the registration box starts unchecked. Checking it enables the
  // picker, and the picker's date is saved instead of the stored text; the expiry, already in
  // yyyy-MM-dd, is saved unchanged.
  const int row_id = StoreRow(Stored(u"xinghe.net.cn", u"not a date", u"2030-01-31"));
  const int result = Run(Mode::kEdit, row_id, [&](QWidget* modal) {
    EXPECT_FALSE(Check(modal, 1162)->isChecked());
    Click(modal, 1162);
    EXPECT_TRUE(Picker(modal, 1174)->isEnabled());
    Picker(modal, 1174)->setDate(QDate(2019, 2, 28));
    Click(modal, 3);
  });
  ASSERT_EQ(result, kIdOk);
  EXPECT_EQ(dialog_.Record().registration_date, u"2019-02-28");
  EXPECT_EQ(dialog_.Record().expiration_date, u"2030-01-31");
}

TEST_F(EditorTest, ViewingKeepsNothingTypedAndStillAnswersOk) {
  const WhoisResult stored = Stored(u"tessaro.com", u"2009-03-18", u"2027-03-18");
  const int row_id = StoreRow(stored);
  const int result = Run(Mode::kView, row_id, [&](QWidget* modal) {
    QTest::keyClicks(Edit(modal, 1129), QStringLiteral(" typed"));
    Click(modal, 3);
  });
  ASSERT_EQ(result, kIdOk);
  // View mode answers OK but hands back exactly the stored record, plus its row id, so nothing
  // typed is kept.
  WhoisResult expected = stored;
  expected.row_id = QString::number(row_id).toStdU16String();
  EXPECT_EQ(dialog_.Record(), expected);
}

TEST_F(EditorTest, ViewingAResultShowsTheQueryListsItem) {
  QueryEngine& engine = QueryEngine::Instance();
  engine.Add(u"first.com");
  engine.Add(u"Second.COM");
  // Key 1 is the second item added, "Second.COM"; it shows in lower case with no registrar, and
  // its expiry box is unchecked.
  const int result = Run(Mode::kViewResult, 1, [&](QWidget* modal) {
    EXPECT_EQ(Edit(modal, 1171)->text(), QStringLiteral("second.com"));
    EXPECT_EQ(Edit(modal, 1172)->text(), QString());
    EXPECT_FALSE(Check(modal, 1163)->isChecked());
    Click(modal, 3);
  });
  EXPECT_EQ(result, kIdOk);
  EXPECT_EQ(dialog_.Record().domain, u"second.com");
}

}  // namespace
}  // namespace tessaro
