/*
 * Turns the reminder settings and the two domain stores into what a reminder needs. Period checks
 * the settings and yields the interval, CountDue asks each store for its count, MessageText builds
 * the pop-up text from those counts, and DueEntries joins both stores' lists. Each call reads the
 * settings or the stores afresh, and nothing is kept between calls.
 */
#include "store/Reminders.h"

#include <algorithm>

#include "base/Log.h"
#include "base/StrRes.h"
#include "store/MyDomainStore.h"
#include "store/OtherDomainStore.h"
#include "store/SetupStore.h"
#include "store/SqlText.h"

namespace tessaro::Reminders {
namespace {

constexpr int kOwnedDueText = 710;
constexpr int kFollowedDueText = 711;
constexpr int kLookText = 712;
constexpr std::chrono::milliseconds kHour = std::chrono::hours(1);

}  // namespace

std::optional<std::chrono::milliseconds> Period() {
  if (SetupStore::GetSetupValue(u"expire_remind") != u"1") return std::nullopt;
  const int days = SetupStore::RemindBeginDays();
  if (days < SetupStore::kMinRemindDays || days > SetupStore::kMaxRemindDays) {
    Log::Error("Remind begin days info error!");
    return std::nullopt;
  }
  const int hours = SqlText::ParseDecimal(SetupStore::GetSetupValue(u"remind_interval_time"));
  if (hours < kMinIntervalHours || hours > kMaxIntervalHours) {
    Log::Error("Remind interval time info error!");
    return std::nullopt;
  }
  // Example: a valid begin-days value and an interval of "6" give 6 × 1 h = 21,600,000 ms. The
  // days value is only range-checked here; it does not enter the result.
  return hours * kHour;
}

DueCounts CountDue() {
  return {MyDomainStore::Instance().GetRemindCount(),
          OtherDomainStore::Instance().GetRemindCount()};
}

std::u16string MessageText(const DueCounts& counts) {
  const StrRes& texts = StrRes::Instance();
  std::u16string text;
  // The owned line ends with one newline and the followed line with two, so counts {2, 0} put the
  // look hint right under the owned line.
  if (counts.owned > 0) text += texts.Get(kOwnedDueText) + u"\n";
  if (counts.followed > 0) text += texts.Get(kFollowedDueText) + u"\n\n";
  return text + texts.Get(kLookText);
}

std::vector<ReminderEntry> DueEntries() {
  std::vector<ReminderEntry> entries;
  MyDomainStore::Instance().GetWillExpireOfMine(&entries);
  // Marks where the entries from OtherDomainStore begin, so the two sorts below each keep to one
  // store's entries.
  const auto followed = static_cast<std::ptrdiff_t>(entries.size());
  OtherDomainStore::Instance().GetWillExpireOfOther(&entries);
  // The most urgent first within each kind; the dates of both stores compare as text.
  const auto earlier = [](const ReminderEntry& a, const ReminderEntry& b) {
    return a.expiration_date < b.expiration_date;
  };
  std::stable_sort(entries.begin(), entries.begin() + followed, earlier);
  std::stable_sort(entries.begin() + followed, entries.end(), earlier);
  return entries;
}

}  // namespace tessaro::Reminders
