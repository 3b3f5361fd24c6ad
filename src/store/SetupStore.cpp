/*
 * Reads and writes the settings as SQL text on this thread's connection. Key and value are quoted,
 * so a single quote in them cannot end the literal.
 */
#include "store/SetupStore.h"

#include "base/Log.h"
#include "store/SqlText.h"
#include "store/SqliteDb.h"

namespace tessaro::SetupStore {

std::u16string GetSetupValue(const std::u16string& key) {
  return SqliteDb::Scalar(
      u"SELECT setup_value From system_setup WHERE setup_key = '" + SqlText::Quote(key) + u"';",
      SqliteDb::TryHandle());
}

bool SetSetupValue(const std::u16string& key, const std::u16string& value) {
  const std::u16string sql = u"UPDATE system_setup SET setup_value = '" + SqlText::Quote(value) +
                             u"' WHERE setup_key = '" + SqlText::Quote(key) + u"';";
  if (SqliteDb::Exec(SqliteDb::TryHandle(), sql) == SQLITE_OK) return true;
  Log::Error("SetSetupValue error:");
  return false;
}

// A missing key gives empty text, which ParseDecimal turns into 0, below kMinRemindDays.
int RemindBeginDays() { return SqlText::ParseDecimal(GetSetupValue(u"remind_begin_days")); }

}  // namespace tessaro::SetupStore
