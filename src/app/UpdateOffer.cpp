/*
 * Fetches the update host's version file and asks the user. The check on request records an
 * acceptance in a process-wide flag that UpdaterRequested reads once the main window has ended,
 * while the offer at login returns its answer to the caller.
 */
#include "app/UpdateOffer.h"

#include <QApplication>
#include <atomic>

#include "base/MessageSink.h"
#include "base/Messages.h"
#include "base/ProgramDir.h"
#include "base/StrRes.h"
#include "base/TextFormat.h"
#include "skin/CSKMessagebox.h"
#include "skin/DialogResult.h"
#include "store/SetupStore.h"
#include "update/UpdateInfo.h"
#include "update/Updater.h"

namespace tessaro {
namespace {

constexpr int kCheckFailedText = 670;
constexpr int kCaption = 671;
constexpr int kUpToDateText = 672;
constexpr int kDefaultOfferText = 673;
constexpr int kCannotUpdateHereText = 674;
constexpr char16_t kAutoCheckKey[] = u"auto_check_update";

// Set only by CheckForUpdateOnRequest and never cleared.
std::atomic<bool> updater_requested{false};

const std::u16string& Text(int number) { return StrRes::Instance().Get(number); }

// The fetch blocks this thread; the cursor says so.
bool FetchWithWaitCursor(UpdateInfo* info) {
  // The override cursor is restored whether or not the fetch succeeded.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool fetched = FetchUpdateInfo(info);
  QApplication::restoreOverrideCursor();
  return fetched;
}

// Offers the version; where this copy cannot change its own folder (installed under /opt), says
// where its updates come from instead. True when the user accepted.
bool OfferUpdate(const UpdateInfo& info) {
  if (!CanUpdateProgramDir(ProgramDir::Path())) {
    ShowMessageBox(Text(kCaption), FormatText(Text(kCannotUpdateHereText), {info.version}),
                   kNoticeBox);
    return false;
  }
  // A message from the version file replaces the default offer text; an empty info.message shows
  // kDefaultOfferText.
  const std::u16string& text = info.message.empty() ? Text(kDefaultOfferText) : info.message;
  return ShowMessageBox(Text(kCaption), text, kQuestionBox) == kIdYes;
}

}  // namespace

void CheckForUpdateOnRequest() {
  UpdateInfo info;
  if (!FetchWithWaitCursor(&info)) {
    ShowMessageBox(Text(kCaption), Text(kCheckFailedText), kNoticeBox);
    return;
  }
  if (info.version == StrRes::Instance().Version()) {
    ShowMessageBox(Text(kCaption), Text(kUpToDateText), kNoticeBox);
    return;
  }
  if (!OfferUpdate(info)) return;
  // The flag is set before the exit message is posted, so it is already true when InitInstance
  // asks for it after the main window's loop ends.
  updater_requested = true;
  MessageSink::Main().Post(msg::kExitProgram, 0, 0);
}

bool OfferUpdateAtLogin() {
  UpdateInfo info;
  if (!FetchWithWaitCursor(&info) || info.version == StrRes::Instance().Version()) return false;
  // The setting must read exactly "1"; any other value, or none, offers only a mandatory update.
  if (SetupStore::GetSetupValue(kAutoCheckKey) != u"1" && !info.mandatory) return false;
  return OfferUpdate(info);
}

bool UpdaterRequested() { return updater_requested; }

}  // namespace tessaro
