/*
 * Checks how the program offers updates, using a loopback host that serves the version file. Each
 * test sets the file's body and the automatic-check setting, queues answers on a dialog host that
 * records every message box, and then calls CheckForUpdateOnRequest, OfferUpdateAtLogin or a whole
 * CTessaroApp start. The recorded boxes, the posted exit messages, UpdaterRequested and the usage
 * counters show the outcome. Accepting an offer posts the program's exit and requests the updater.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/AppStartFixture.h"
#include "app/CTessaroApp.h"
#include "app/MainWindowLoop.h"
#include "app/UpdateOffer.h"
#include "base/Messages.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "registrar/RegistrarWaits.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKMessagebox.h"
#include "skin/DialogResult.h"
#include "skin/UiTestProgram.h"
#include "store/SetupStore.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingMessageSink.h"
#include "update/Unwritable.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;
using test::Text;

// These are box types compared as the raw values the dialog host records: the tests expect
// kQuestion for an offer, kNotice for information and kError for an updater that could not start.
constexpr unsigned kQuestion = 0x24;
constexpr unsigned kNotice = 0x40;
constexpr unsigned kError = 0x10;

// An update host on loopback that serves only its version file; none when `served` is false.
class VersionHost {
 public:
  VersionHost() {
    http_.server().Get("/update/version.txt",
                       [this](const httplib::Request&, httplib::Response& response) {
                         if (!served) {
                           response.status = 404;
                           return;
                         }
                         response.set_content(body, "text/plain");
                       });
    http_.Start();
    // The last argument, 1, overwrites any base that is already set, so every check in the test
    // reaches this server.
    setenv("TESSARO_UPDATE_BASE", http_.Url("").c_str(), 1);
    RegistrarWaits::Set({1000ms, 1000ms});
  }

  // The handler reads these on each request, so a change between two checks alters the next
  // answer, as Screenshots does.
  std::string body;
  bool served = true;

 private:
  test::LoopbackHttpServer http_;
};

// Describes one on-request check: the version file, the automatic-check setting, the button the
// dialog host answers with, and the single box and hand-over expected.
struct OnRequestCase {
  const char* name;
  const char* body;  // nullptr: the host has no version file
  const char* auto_check;
  int answer;
  int text;  // string number of the box's text, or 0 for `message`
  const char* message;
  unsigned type;
  bool hands_over;
};

// Lets gtest print a case by its name in test output.
void PrintTo(const OnRequestCase& c, std::ostream* out) { *out << c.name; }

class CheckOnRequestTest : public testing::TestWithParam<OnRequestCase> {
 protected:
  test::UiTestProgram program_;
  VersionHost host_;
  test::RecordingMessageSink sink_;
};

// The tray's 检查更新 and the settings page's button: whatever the setting and the mandatory flag,
// a version other than this one (newer or older) is offered.
TEST_P(CheckOnRequestTest, SaysWhatTheHostOffers) {
  const OnRequestCase& c = GetParam();
  host_.served = c.body != nullptr;
  host_.body = c.body != nullptr ? c.body : "";
  SetupStore::SetSetupValue(u"auto_check_update", Utf8ToUtf16(c.auto_check));
  // Records each message box and returns the queued answer.
  test::AnsweringDialogHost boxes;
  boxes.AnswerNextBox(c.answer);
  CheckForUpdateOnRequest();
  // The on-request check shows exactly one box in every case, including when nothing is offered.
  ASSERT_EQ(boxes.questions().size(), 1u);
  EXPECT_EQ(boxes.questions()[0].caption, Text(671));
  EXPECT_EQ(boxes.questions()[0].text, c.text != 0 ? Text(c.text) : QString::fromUtf8(c.message));
  EXPECT_EQ(boxes.questions()[0].type, c.type);
  // Only an accepted question hands over, with one kExitProgram message and UpdaterRequested set;
  // declines and notices do neither.
  EXPECT_EQ(sink_.Count(msg::kExitProgram), c.hands_over ? 1 : 0);
  EXPECT_EQ(UpdaterRequested(), c.hands_over);
}

// A missing message becomes text 673, an empty file reads like a missing one (670), and the same
// version gives 672.
INSTANTIATE_TEST_SUITE_P(
    Checks, CheckOnRequestTest,
    testing::Values(
        OnRequestCase{"HostWithoutVersionFile", nullptr, "1", kIdOk, 670, "", kNotice, false},
        OnRequestCase{"EmptyVersionFile", " \r\n", "1", kIdOk, 670, "", kNotice, false},
        OnRequestCase{"SameVersion", "1.0.0\r\n1\r\nx\r\n", "1", kIdOk, 672, "", kNotice, false},
        OnRequestCase{"NewerDeclined", "1.0.1 0 修复导出问题", "1", kIdNo, 0, "修复导出问题",
                      kQuestion, false},
        OnRequestCase{"NewerAccepted", "1.0.1 0 修复导出问题", "1", kIdYes, 0, "修复导出问题",
                      kQuestion, true},
        OnRequestCase{"OlderWithoutMessageAccepted", "0.9.0", "1", kIdYes, 673, "", kQuestion,
                      true},
        OnRequestCase{"AutomaticChecksOff", "1.0.1 0", "0", kIdYes, 673, "", kQuestion, true}),
    [](const testing::TestParamInfo<OnRequestCase>& info) { return info.param.name; });

struct LoginCase {
  const char* name;
  const char* body;
  const char* auto_check;
  int answer;
  bool offered;
  bool accepted;
};

void PrintTo(const LoginCase& c, std::ostream* out) { *out << c.name; }

class LoginOfferTest : public testing::TestWithParam<LoginCase> {
 protected:
  test::UiTestProgram program_;
  VersionHost host_;
};

TEST_P(LoginOfferTest, OffersOnlyWhatTheUserAskedFor) {
  const LoginCase& c = GetParam();
  host_.served = c.body != nullptr;
  host_.body = c.body != nullptr ? c.body : "";
  SetupStore::SetSetupValue(u"auto_check_update", Utf8ToUtf16(c.auto_check));
  test::AnsweringDialogHost boxes;
  boxes.AnswerNextBox(c.answer);
  EXPECT_EQ(OfferUpdateAtLogin(), c.accepted);
  ASSERT_EQ(boxes.questions().size(), c.offered ? 1u : 0u);
  if (c.offered) {
    EXPECT_EQ(boxes.questions()[0].type, kQuestion);
  }
}

// A non-mandatory newer version is offered only with automatic checks on. A mandatory one (second
// field 1) is offered whatever the setting, even an empty one. The same version and an unreachable
// host show nothing.
INSTANTIATE_TEST_SUITE_P(
    Offers, LoginOfferTest,
    testing::Values(LoginCase{"AutomaticChecksOn", "1.0.1 0 新版本", "1", kIdYes, true, true},
                    LoginCase{"AutomaticChecksOff", "1.0.1 0 新版本", "0", kIdYes, false, false},
                    LoginCase{"MandatoryDeclined", "1.0.1 1 新版本", "0", kIdNo, true, false},
                    LoginCase{"MandatoryAccepted", "1.0.1 1", "", kIdYes, true, true},
                    LoginCase{"SameVersion", "1.0.0 1 新版本", "1", kIdYes, false, false},
                    LoginCase{"HostUnreachable", nullptr, "1", kIdYes, false, false}),
    [](const testing::TestParamInfo<LoginCase>& info) { return info.param.name; });

// An installed copy that cannot change itself says where its updates come from instead.
TEST(UpdateOfferTest, WhereTheProgramCannotBeWrittenTheUserIsToldInsteadOfOffered) {
  test::UiTestProgram program;
  VersionHost host;
  host.body = "1.0.1 1 新版本";
  // Unwritable makes the res folder unwritable for this scope; where that has no effect, the test
  // is skipped.
  test::Unwritable res(program.path() / "res");
  if (!res.applied()) GTEST_SKIP() << "cannot make a folder unwritable here";
  test::AnsweringDialogHost boxes;
  test::RecordingMessageSink sink;
  EXPECT_FALSE(OfferUpdateAtLogin());
  CheckForUpdateOnRequest();
  // Each call shows one notice, both with text 674 and its %s filled with the offered version.
  ASSERT_EQ(boxes.questions().size(), 2u);
  for (const auto& box : boxes.questions()) {
    EXPECT_EQ(box.type, kNotice);
    EXPECT_EQ(box.text, Text(674).replace("%s", "1.0.1"));
  }
  EXPECT_EQ(sink.Count(msg::kExitProgram), 0);
  EXPECT_FALSE(UpdaterRequested());
}

// The boxes as the user sees them.
TEST(UpdateOfferTest, Screenshots) {
  test::UiTestProgram program;
  VersionHost host;
  host.body = "1.0.1 0 Tessaro1.0.1已发布：导出更快，修复了同步问题。是否现在更新？";
  test::RecordingMessageSink sink;
  // Runs when the offer appears: it saves an image, then clicks the left button, which answers
  // yes, so one exit message follows.
  test::AnswerNextModal([&](QWidget* dialog) {
    auto* box = static_cast<CSKMessagebox*>(dialog);
    test::SaveScreenshot(*box, "update_offer");
    QTest::mouseClick(box->ButtonAt(CSKMessagebox::kLeft), Qt::LeftButton);  // 是
  });
  CheckForUpdateOnRequest();
  EXPECT_EQ(sink.Count(msg::kExitProgram), 1);
  // The host now serves the installed version, so the next request gives the up-to-date notice,
  // which is closed with OK.
  host.body = "1.0.0";
  test::AnswerNextModal([&](QWidget* dialog) {
    test::SaveScreenshot(*dialog, "update_up_to_date");
    static_cast<CSKDialog*>(dialog)->done(kIdOk);
  });
  CheckForUpdateOnRequest();
}

// The hand-over: the updater beside the program, with the one argument "1", in the program's
// folder, after the program's windows are gone; the use is counted.
class LaunchUpdaterTest : public test::AppStartFixture {
 protected:
  // A mandatory newer version, so the start offers it whatever the automatic-check setting holds.
  LaunchUpdaterTest() { host_.body = "1.0.1 1 新版本"; }

  VersionHost host_;
};

TEST_F(LaunchUpdaterTest, AnOfferAcceptedAtTheLoginStartsTheUpdaterWithTheArgumentOne) {
  const std::filesystem::path updater = program_.path() / "tessaro-update";
  {
    // This updater is a shell script that records its argument count, first argument and working
    // folder. It writes a temporary file and renames it, so the wait below never reads a
    // half-written file.
    std::ofstream script(updater);
    script << "#!/bin/sh\necho \"$# $1\" > launched.tmp\npwd >> launched.tmp\n"
              "mv launched.tmp launched.txt\n";
  }
  std::filesystem::permissions(updater, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  test::AnsweringDialogHost boxes;
  boxes.AnswerNextBox(kIdYes);
  CTessaroApp program;
  // After the offer is accepted, the start ends with 0 and no main window.
  EXPECT_EQ(program.InitInstance(), 0);
  ASSERT_EQ(boxes.questions().size(), 1u);  // the offer, and nothing about a failure
  EXPECT_EQ(Used(u"software_update"), 1);
  EXPECT_EQ(Used(u"use_times"), 0);  // no main window
  std::string launched;
  // The script may finish after InitInstance returns, hence the wait of up to five seconds.
  ASSERT_TRUE(test::WaitUntil(
      [&] { return ReadFileBytes(program_.path() / "launched.txt", &launched); }, 5s));
  EXPECT_EQ(launched, "1 1\n" + program_.path().string() + "\n");
}

TEST_F(LaunchUpdaterTest, AnUpdaterThatCannotBeStartedIsSaidAndTheProgramEndsAnyway) {
  // No updater file is written in this test, so the launch fails.
  test::AnsweringDialogHost boxes;
  boxes.AnswerNextBox(kIdYes);
  CTessaroApp program;
  EXPECT_EQ(program.InitInstance(), 0);
  // The accepted offer is followed by an error box with texts 717 and 716.
  ASSERT_EQ(boxes.questions().size(), 2u);
  EXPECT_EQ(boxes.questions()[1].caption, Text(717));
  EXPECT_EQ(boxes.questions()[1].text, Text(716));
  EXPECT_EQ(boxes.questions()[1].type, kError);
  EXPECT_EQ(Used(u"software_update"), 1);
  std::string log;
  ReadFileBytes(program_.path() / "Test.log", &log);
  EXPECT_NE(log.find("LaunchUpdater() - posix_spawn() return: 2"), std::string::npos) << log;
}

}  // namespace
}  // namespace tessaro
