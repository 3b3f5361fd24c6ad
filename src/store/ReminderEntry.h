#pragma once

#include <string>

namespace tessaro {

// One line of the expiry reminder list.
struct ReminderEntry {
  std::u16string domain_name;
  std::u16string expiration_date;
  std::u16string owner;  // the account id of an owned domain; StrRes 582 for a followed one

  bool operator==(const ReminderEntry&) const = default;
};

}  // namespace tessaro
