#include "FuzzTarget.h"
#include "FuzzTargets.h"
#include "base/Text.h"
#include "platform/DateParse.h"

namespace tessaro::fuzz {

// Input: a date's text as UTF-8. A date read is a real calendar day that reads back the same
// from the form the program stores.
void DateParse(std::string_view input) {
  const auto date = DateParse::ParseDate(Utf8ToUtf16(input));
  if (!date) return;
  FUZZ_CHECK(date->ok());
  const int year = static_cast<int>(date->year());
  FUZZ_CHECK(year >= 100 && year <= 9999);
  const std::u16string stored = DateParse::FormatDate(*date);
  FUZZ_CHECK(stored.size() == 10);
  FUZZ_CHECK(DateParse::ParseDate(stored) == date);
}

}  // namespace tessaro::fuzz

TESSARO_FUZZ_TARGET(tessaro::fuzz::DateParse)
