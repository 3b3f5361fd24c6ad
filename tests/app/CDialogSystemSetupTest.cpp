// The settings page as users meet it: in the program's main window, run in its real event loop,
// binding accounts against the reference registrar on loopback. Message boxes are answered by
// the host, the add-account dialog by AnswerNextModal.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCheckBox>
#include <QTest>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/CDialogAbout.h"
#include "app/CDialogSystemSetup.h"
#include "app/CMainDlg.h"
#include "app/ExpiryReminders.h"
#include "app/GuiMessageSink.h"
#include "app/LoginFixture.h"
#include "app/MainWindowLoop.h"
#include "base/DataDir.h"
#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "pages/Pages.h"
#include "platform/AutoStart.h"
#include "registrar/AccountStore.h"
#include "registrar/DomainSync.h"
#include "registrar/RegistrarWaits.h"
#include "skin/CSKComboBox.h"
#include "skin/CSKEdit.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "store/MyDomainStore.h"
#include "store/SetupStore.h"
#include "store/SqliteDb.h"
#include "store/StoreTestSupport.h"
#include "support/FakeOpener.h"
#include "support/LoopbackHttpServer.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;
using test::Text;

// The my-domains page, recording what the main window passes to it.
class RecordingPage : public CSKDialog {
 public:
  // Stands in for page 132, which the factory below replaces with it; every message it gets is
  // appended for later checks.
  RecordingPage(QWidget* parent, std::vector<int>* messages)
      : CSKDialog(132, parent, Kind::kChild), messages_(messages) {}
  // Answers 0 to every message.
  std::intptr_t OnMessage(int message, std::intptr_t, std::intptr_t) override {
    messages_->push_back(message);
    return 0;
  }

 private:
  std::vector<int>* messages_;
};

class SettingsPageTest : public test::LoginFixture {
 protected:
  // The page factory puts a RecordingPage at id 132 and builds every other page through
  // Pages::Create.
  SettingsPageTest()
      : window_([this](unsigned id, QWidget* parent) -> CSKDialog* {
          if (id == 132) return new RecordingPage(parent, &my_domains_messages_);
          return Pages::Create(id, parent);
        }) {
    window_.SetHidesOnClose(true);
  }

  // Runs the main window on the settings page and plays `steps` inside its loop.
  void Run(const std::function<void()>& steps) {
    // Clicking control 1265 switches to the settings page; steps run only once the page is
    // visible.
    test::RunMainWindow(window_, [&] {
      QTest::mouseClick(window_.Control<CSKImageButton>(1265), Qt::LeftButton);
      ASSERT_TRUE(test::WaitUntil([&] { return Page()->isVisible(); }));
      steps();
    });
  }

  // The cast relies on the page at kSettingsPage being the CDialogSystemSetup built by
  // Pages::Create.
  CDialogSystemSetup* Page() const {
    return static_cast<CDialogSystemSetup*>(window_.Page(CMainDlg::kSettingsPage));
  }
  template <class T = QWidget>
  T* Control(int id) const {
    return Page()->Control<T>(id);
  }
  CSKListCtrl* List() const { return Control<CSKListCtrl>(1209); }
  CSKStatic* Notice() const { return Control<CSKStatic>(1311); }
  // Reads one column's texts row by row through the list's model.
  QStringList Column(int column) const {
    QStringList texts;
    for (int row = 0; row < List()->ItemCount(); ++row) {
      texts << List()->model()->index(row, column).data().toString();
    }
    return texts;
  }
  void Click(int id) { QTest::mouseClick(Control(id), Qt::LeftButton); }
  void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Clicks the centre of the row's first cell on the viewport, which receives the list's mouse
    // events.
    const QRect cell = List()->visualRect(List()->model()->index(row, 0));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, modifiers, cell.center());
  }
  static std::u16string Setting(const char16_t* key) { return SetupStore::GetSetupValue(key); }
  static void Store(const char16_t* key, const char16_t* value) {
    ASSERT_TRUE(SetupStore::SetSetupValue(key, value));
  }
  static std::u16string Count(const char16_t* sql) {
    return SqliteDb::Scalar(sql, SqliteDb::Handle());
  }
  // The notice of a stored change is up and goes again after a second.
  void ExpectSavedNotice() {
    EXPECT_TRUE(Notice()->isVisible());
    EXPECT_EQ(Notice()->text(), QStringLiteral("\n设置已保存！"));
  }
  // Binds the account and gives it owned domains, as a synchronisation would have.
  static void BindWithDomains(const std::u16string& id, int domains) {
    // The password is derived from the id, as in pass-first01.
    ASSERT_TRUE(AccountStore::Add(id, u"pass-" + id));
    // Static, so domain ids keep growing across calls and tests in the process: three accounts
    // with 3, 2 and 4 domains in a fresh process take ids 1 to 9.
    static int next_domain_id = 1;
    for (int number = 0; number < domains; ++number) {
      MyDomainRecord record =
          test::Owned(next_domain_id++, id + u"-" + Utf8ToUtf16(std::to_string(number)) + u".com");
      record.varnel_id = id;
      ASSERT_TRUE(MyDomainStore::Instance().InsertToMyDomainName(record));
    }
  }
  static std::u16string DomainsOf(const std::u16string& id) {
    return SqliteDb::Scalar(u"SELECT count(*) FROM my_domain_name WHERE varnel_id = '" + id + u"';",
                            SqliteDb::Handle());
  }

  test::AnsweringDialogHost host_;
  std::vector<int> my_domains_messages_;
  CMainDlg window_;
  // Built after window_ because members are constructed in declared order and the sink takes
  // window_'s address.
  GuiMessageSink sink_{&window_};
};

struct ShownCase {
  const char* name;
  const char16_t* expire_remind;
  const char16_t* begin_days;
  const char16_t* interval;
  int days_index;  // -1: nothing selected
  int interval_index;
};

class SettingsShownTest : public SettingsPageTest, public testing::WithParamInterface<ShownCase> {};

TEST_P(SettingsShownTest, TheControlsShowTheStoredSettings) {
  const ShownCase& c = GetParam();
  Store(u"expire_remind", c.expire_remind);
  Store(u"remind_begin_days", c.begin_days);
  Store(u"remind_interval_time", c.interval);
  Store(u"auto_run", u"1");
  Store(u"auto_check_update", u"0");
  Run([&] {
    auto* days = Control<CSKComboBox>(1128);
    auto* hours = Control<CSKComboBox>(1129);
    // 51 items for days 10 to 60, 48 items for hours 1 to 48.
    ASSERT_EQ(days->count(), 51);
    EXPECT_EQ(days->itemText(0), "10");
    EXPECT_EQ(days->itemText(50), "60");
    ASSERT_EQ(hours->count(), 48);
    EXPECT_EQ(hours->itemText(0), "1");
    EXPECT_EQ(hours->itemText(47), "48");
    // The stored value is selected by its text: 30 days is index 20 and 4 hours index 3, while
    // unknown values select nothing.
    EXPECT_EQ(days->currentIndex(), c.days_index);
    EXPECT_EQ(hours->currentIndex(), c.interval_index);
    // Reminders off also disables both lists.
    const bool on = std::u16string(c.expire_remind) == u"1";
    EXPECT_EQ(Control<QCheckBox>(1164)->isChecked(), on);
    EXPECT_EQ(days->isEnabled(), on);
    EXPECT_EQ(hours->isEnabled(), on);
    // auto_run 1 and auto_check_update 0 show as 1163 checked and 1165 unchecked.
    EXPECT_TRUE(Control<QCheckBox>(1163)->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(1165)->isChecked());
    EXPECT_FALSE(Control(1116)->isVisible());  // the save button is never shown
    EXPECT_FALSE(Notice()->isVisible());
  });
  // Showing is not changing: nothing was written.
  EXPECT_EQ(Setting(u"remind_begin_days"), c.begin_days);
  EXPECT_EQ(Setting(u"remind_interval_time"), c.interval);
}

INSTANTIATE_TEST_SUITE_P(Stored, SettingsShownTest,
                         testing::Values(ShownCase{"Delivered", u"1", u"30", u"4", 20, 3},
                                         ShownCase{"Ends", u"1", u"60", u"48", 50, 47},
                                         ShownCase{"Starts", u"1", u"10", u"1", 0, 0},
                                         ShownCase{"OutsideTheLists", u"1", u"5", u"49", -1, -1},
                                         ShownCase{"NotNumbers", u"1", u"", u"x", -1, -1},
                                         ShownCase{"RemindersOff", u"0", u"30", u"4", 20, 3}),
                         [](const testing::TestParamInfo<ShownCase>& info) {
                           return info.param.name;
                         });

TEST_F(SettingsPageTest, EachControlStoresItsSettingAtOnceAndSaysSo) {
  Run([&] {
    struct Flag {
      int id;
      const char16_t* key;
    };
    // Each box is clicked twice and so ends as it began; the expected value is the opposite of
    // what is stored before each click.
    for (const Flag flag : {Flag{1165, u"auto_check_update"}, Flag{1164, u"expire_remind"},
                            Flag{1163, u"auto_run"}}) {
      for (int click = 0; click < 2; ++click) {
        const std::u16string expected = Setting(flag.key) == u"1" ? u"0" : u"1";
        // Hidden before each click so ExpectSavedNotice sees the notice raised by this click.
        Notice()->hide();
        Click(flag.id);
        EXPECT_EQ(Setting(flag.key), expected) << Utf16ToUtf8(flag.key);
        EXPECT_EQ(Control<QCheckBox>(flag.id)->isChecked(), expected == u"1");
        ExpectSavedNotice();
      }
    }
    QTest::keyClick(Control(1128), Qt::Key_Down);  // 30 -> 31
    EXPECT_EQ(Setting(u"remind_begin_days"), u"31");
    ExpectSavedNotice();
    test::SaveScreenshot(window_, "settings_notice");
    // End and Home move to the last and first items: 48 hours and 10 days.
    QTest::keyClick(Control(1129), Qt::Key_End);
    EXPECT_EQ(Setting(u"remind_interval_time"), u"48");
    QTest::keyClick(Control(1128), Qt::Key_Home);
    EXPECT_EQ(Setting(u"remind_begin_days"), u"10");
    // A second after the last change the notice has gone.
    const auto shown = std::chrono::steady_clock::now();
    EXPECT_TRUE(test::WaitUntil([&] { return !Notice()->isVisible(); }, 3s));
    // The notice stays about a second: at least 900 ms after the last change.
    EXPECT_GE(std::chrono::steady_clock::now() - shown, 900ms);
  });
}

TEST_F(SettingsPageTest, RemindersOffDisablesTheListsAndStopsTheTimer) {
  Run([&] {
    const QTimer& timer = window_.Reminders()->Timer();
    ASSERT_TRUE(timer.isActive());
    // The reminder timer runs every remind_interval_time hours: 4 hours is 4 * 3,600,000 =
    // 14,400,000 ms.
    EXPECT_EQ(timer.interval(), 4 * 3'600'000);
    Click(1164);
    EXPECT_FALSE(Control(1128)->isEnabled());
    EXPECT_FALSE(Control(1129)->isEnabled());
    EXPECT_TRUE(test::WaitUntil([&] { return !timer.isActive(); }));
    Click(1164);
    EXPECT_TRUE(Control(1128)->isEnabled());
    EXPECT_TRUE(test::WaitUntil([&] { return timer.isActive(); }));
    QTest::keyClick(Control(1129), Qt::Key_End);  // 48 hours
    // 48 hours is 48 * 3,600,000 = 172,800,000 ms.
    EXPECT_TRUE(test::WaitUntil([&] { return timer.interval() == 172'800'000; }));
    EXPECT_TRUE(timer.isActive());
  });
}

TEST_F(SettingsPageTest, AutoStartEntryAppearsAndGoes) {
  Run([&] {
    Click(1163);
    // Checking 1163 writes the autostart entry under the test's program folder, and the entry must
    // pass desktop-file-validate.
    ASSERT_TRUE(std::filesystem::is_regular_file(AutoStart::EntryFile()));
    EXPECT_EQ(AutoStart::EntryFile(), program_.path() / "config" / "autostart" / "tessaro.desktop");
    const std::string command =
        "desktop-file-validate '" + AutoStart::EntryFile().string() + "' >/dev/null 2>&1";
    // Runs the validator through the shell; any non-zero status fails, including a missing tool.
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(Setting(u"auto_run"), u"1");
    Click(1163);
    EXPECT_FALSE(std::filesystem::exists(AutoStart::EntryFile()));
    EXPECT_EQ(Setting(u"auto_run"), u"0");
  });
  // A successful change raises no message box.
  EXPECT_TRUE(host_.questions().empty());
}

// The box stays as it was, nothing is stored and the user learns why.
TEST_F(SettingsPageTest, AnAutoStartEntryThatCannotBeWrittenChangesNothing) {
  std::filesystem::create_directories(program_.path() / "config");
  // A plain file takes the autostart folder's path, so the entry cannot be written.
  WriteFileBytes(program_.path() / "config" / "autostart", "a file where the folder should be");
  Run([&] {
    Click(1163);
    EXPECT_FALSE(Control<QCheckBox>(1163)->isChecked());
    EXPECT_FALSE(Notice()->isVisible());
  });
  EXPECT_EQ(Setting(u"auto_run"), u"0");
  ASSERT_EQ(host_.questions().size(), 1u);
  // Exactly one message box, with text 731.
  EXPECT_EQ(host_.questions()[0].text, Text(731));
}

TEST_F(SettingsPageTest, ASettingThatCannotBeStoredPutsTheControlBack) {
  // The trigger aborts every update of system_setup, so no setting can be stored.
  ASSERT_EQ(SqliteDb::Exec(SqliteDb::Handle(),
                           u"CREATE TRIGGER refuse BEFORE UPDATE ON system_setup "
                           u"BEGIN SELECT RAISE(ABORT, 'disk full'); END;"),
            SQLITE_OK);
  Run([&] {
    Click(1164);
    // The refused click is undone: the box is checked again, the lists stay enabled, and the
    // notice shows 732 instead of the saved text.
    EXPECT_TRUE(Control<QCheckBox>(1164)->isChecked());
    EXPECT_TRUE(Control(1128)->isEnabled());
    EXPECT_TRUE(Notice()->isVisible());
    EXPECT_EQ(Notice()->text(), u'\n' + Text(732));
    QTest::keyClick(Control(1129), Qt::Key_Down);
    // The interval list returns to 4 after the refused change.
    EXPECT_EQ(Control<CSKComboBox>(1129)->currentText(), "4");
    Click(1163);  // the entry written for it goes again
    EXPECT_FALSE(Control<QCheckBox>(1163)->isChecked());
    EXPECT_FALSE(std::filesystem::exists(AutoStart::EntryFile()));
    // Lets pending events run before checking that the timer is still active.
    QApplication::processEvents();
    EXPECT_TRUE(window_.Reminders()->Timer().isActive());
  });
  // The stored values are those from before the run.
  EXPECT_EQ(Setting(u"expire_remind"), u"1");
  EXPECT_EQ(Setting(u"remind_interval_time"), u"4");
}

TEST_F(SettingsPageTest, BindsAnAccountThroughTheAddDialog) {
  BindWithDomains(u"older01", 0);
  Run([&] {
    EXPECT_EQ(Column(0), QStringList{"older01"});
    // Answered inside the add dialog's own modal loop: types the fixture's account and clicks its
    // add control 1113.
    test::AnswerNextModal([this](QWidget* dialog) {
      auto* add = static_cast<CSKDialog*>(dialog);
      test::TypeText(add->Control<CSKEdit>(1124), QString::fromUtf16(kAccount));
      test::TypeText(add->Control<CSKEdit>(1126), QString::fromUtf16(kPassword));
      QTest::mouseClick(add->Control(1113), Qt::LeftButton);
    });
    Click(1112);
    EXPECT_EQ(Column(0), (QStringList{"older01", "tester01"}));
    // Column 1 is empty for both, unlike an account with a synchronisation time.
    EXPECT_EQ(Column(1), (QStringList{"", ""}));
    test::SaveScreenshot(window_, "settings_page");
  });
  EXPECT_TRUE(AccountStore::Contains(kAccount));
  EXPECT_FALSE(registrar_.Requests().empty());
}

TEST_F(SettingsPageTest, RemovesTwoSelectedAccountsWithTheirDomains) {
  BindWithDomains(u"first01", 3);
  BindWithDomains(u"second02", 2);
  BindWithDomains(u"third03", 4);
  // Gives second02 a synchronisation time, which column 1 then shows.
  ASSERT_TRUE(AccountStore::SetAccountSynchronizationTime("second02"));
  Run([&] {
    EXPECT_EQ(Column(0), (QStringList{"first01", "second02", "third03"}));
    EXPECT_FALSE(Column(1)[1].isEmpty());
    // Remove with nothing selected asks nothing.
    Click(1113);  // nothing selected: nothing asked
    EXPECT_TRUE(host_.questions().empty());
    ClickRow(0);
    // A Control-click adds row 2 to row 0 in the selection.
    ClickRow(2, Qt::ControlModifier);
    // The first question is answered no and nothing changes; the second is answered yes and
    // removes both selected accounts.
    host_.AnswerNextBox(kIdNo);
    Click(1113);
    EXPECT_EQ(Column(0).size(), 3);
    host_.AnswerNextBox(kIdYes);
    Click(1113);
    EXPECT_EQ(Column(0), QStringList{"second02"});
    EXPECT_TRUE(List()->SelectedRows().empty());
    // The my-domains page is told to reload after the removal.
    EXPECT_TRUE(test::WaitUntil([&] { return !my_domains_messages_.empty(); }));
  });
  ASSERT_EQ(host_.questions().size(), 2u);
  EXPECT_EQ(host_.questions()[1].caption, Text(521));
  EXPECT_EQ(host_.questions()[1].text, Text(520));
  EXPECT_EQ(host_.questions()[1].type, kQuestionBox);
  EXPECT_EQ(AccountStore::Count(), 1);
  EXPECT_FALSE(AccountStore::Contains(u"first01"));
  EXPECT_FALSE(AccountStore::Contains(u"third03"));
  // The removed accounts' domains go with them, while second02 keeps its 2.
  EXPECT_EQ(DomainsOf(u"first01"), u"0");
  EXPECT_EQ(DomainsOf(u"third03"), u"0");
  EXPECT_EQ(DomainsOf(u"second02"), u"2");
  // Exactly one message, the reload.
  EXPECT_EQ(my_domains_messages_, std::vector<int>{msg::kMyDomainsReload});
}

// An account the database would not let go stays listed, and the user is told.
TEST_F(SettingsPageTest, AnAccountThatCannotBeRemovedStaysListed) {
  BindWithDomains(u"first01", 1);
  BindWithDomains(u"stuck02", 1);
  // Deleting stuck02's domains is aborted, so its removal fails while first01's goes through.
  ASSERT_EQ(SqliteDb::Exec(SqliteDb::Handle(),
                           u"CREATE TRIGGER refuse BEFORE DELETE ON my_domain_name "
                           u"WHEN old.varnel_id = 'stuck02' BEGIN SELECT RAISE(ABORT, 'no'); END;"),
            SQLITE_OK);
  // Answers the removal question yes; the second question recorded is the failure message 733.
  host_.AnswerNextBox(kIdYes);
  Run([&] {
    ClickRow(0);
    ClickRow(1, Qt::ControlModifier);
    Click(1113);
    EXPECT_EQ(Column(0), QStringList{"stuck02"});
  });
  ASSERT_EQ(host_.questions().size(), 2u);
  EXPECT_EQ(host_.questions()[1].text, Text(733));
  EXPECT_TRUE(AccountStore::Contains(u"stuck02"));
  EXPECT_EQ(DomainsOf(u"stuck02"), u"1");
  EXPECT_FALSE(AccountStore::Contains(u"first01"));
}

TEST_F(SettingsPageTest, BindingAndRemovingAreRefusedWhileASynchronisationRuns) {
  BindWithDomains(kAccount, 1);
  // The registrar holds its first answer until the test lets it go.
  std::atomic<bool> release{false};
  // Every registrar request waits until release is set.
  registrar_.SetFaultPlan([&](const std::string&) {
    while (!release.load()) std::this_thread::sleep_for(5ms);
    return registrar::RegistrarServer::Fault::kNone;
  });
  RegistrarWaits::Set({10'000ms, 10'000ms});
  Run([&] {
    // While the synchronisation runs, both adding (1112) and removing (1113) are refused with the
    // same message, giving the two questions checked below.
    ASSERT_TRUE(DomainSync::Instance().Start());
    Click(1112);
    ClickRow(0);
    Click(1113);
    EXPECT_EQ(Column(0), QStringList{"tester01"});
    release.store(true);
    // Lets the held request go and waits for the synchronisation to end before the window closes.
    EXPECT_TRUE(test::WaitUntil([] { return !DomainSync::Instance().running(); }, 20s));
  });
  ASSERT_EQ(host_.questions().size(), 2u);
  for (const auto& question : host_.questions()) {
    EXPECT_EQ(question.caption, Text(289));
    EXPECT_EQ(question.text, Text(288));
  }
  EXPECT_TRUE(AccountStore::Contains(kAccount));
}

TEST_F(SettingsPageTest, HelpOpensTheHelpFileFromThePageAndTheTray) {
  WriteFileBytes(program_.path() / "help.html", "<html></html>");
  test::FakeOpener opener(test::FakeOpener::Behaviour::kSucceeds);
  Run([&] {
    Click(1114);
    // FakeOpener records the path it was asked to open.
    EXPECT_EQ(opener.OpenedPath(), (program_.path() / "help.html").string());
    // The tray's help command opens the same file and counts as a use too.
    window_.OnCommand(CMainDlg::kTrayHelpCommand);
    std::filesystem::remove(program_.path() / "help.html");
    Click(1114);  // gone: said so
  });
  // All three attempts are counted, the failed one included.
  EXPECT_EQ(Count(u"SELECT times FROM statistics_use_info WHERE item = 'use_help';"), u"3");
  ASSERT_EQ(host_.questions().size(), 1u);
  EXPECT_EQ(host_.questions()[0].caption, Text(677));
  EXPECT_EQ(host_.questions()[0].text, Text(676));
}

// 检查更新 asks the update host (on loopback here) and says what it found.
TEST_F(SettingsPageTest, TheUpdateButtonAsksTheUpdateHost) {
  std::atomic<int> asked{0};
  test::LoopbackHttpServer update_host;
  update_host.server().Get(
      "/update/version.txt", [&](const httplib::Request&, httplib::Response& response) {
        ++asked;
        // The host reports the program's own version, so no newer one is found.
        response.set_content(Utf16ToUtf8(StrRes::Instance().Version()) + " 0\r\n", "text/plain");
      });
  update_host.Start();
  // The update base comes from the environment here and is unset again after the run.
  setenv("TESSARO_UPDATE_BASE", update_host.Url("").c_str(), 1);
  Run([&] { Click(1115); });
  unsetenv("TESSARO_UPDATE_BASE");
  // One click asks the host exactly once.
  EXPECT_EQ(asked.load(), 1);
  ASSERT_EQ(host_.questions().size(), 1u);
  EXPECT_EQ(host_.questions()[0].caption, Text(671));
  EXPECT_EQ(host_.questions()[0].text, Text(672));  // this version is the newest
}

TEST_F(SettingsPageTest, TheInformationPanelFillsTheRightAndFollowsTheWindow) {
  Run([&] {
    CDialogAbout* about = Page()->About();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    const QRect panel = about->geometry();
    // The panel's right edge is the page's last pixel column: a 600-pixel-wide page ends at x 599.
    EXPECT_EQ(panel.right(), Page()->width() - 1);
    EXPECT_EQ(panel.top(), 0);
    EXPECT_EQ(panel.height(), Page()->height());
    EXPECT_EQ(about->Control<CSKStatic>(1604)->text(),
              "版本 " + QString::fromStdU16String(StrRes::Instance().Version()));
    // Where the log to send along and the user's data are.
    EXPECT_TRUE(about->Control<CSKStatic>(1610)->text().contains(
        " " + QString::fromStdU16String(DataDir::Path().u16string()) + " "));
    window_.resize(window_.width() + 120, window_.height() + 80);
    // Growing the window by 120 and 80 moves the panel 120 to the right and makes it 80 taller,
    // with its width kept.
    EXPECT_EQ(about->geometry(), panel.translated(120, 0).adjusted(0, 0, 0, 80));
    test::SaveScreenshot(window_, "settings_page_larger");
  });
}

}  // namespace
}  // namespace tessaro
