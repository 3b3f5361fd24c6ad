/*
 * Keeps usage counts and account events in the database by building SQL text from quoted arguments
 * and passing it to SqliteDb::Exec with the handle from SqliteDb::TryHandle; nothing is returned
 * to the caller.
 */
#include "store/UsageStats.h"

#include "store/LocalTime.h"
#include "store/SqlText.h"
#include "store/SqliteDb.h"

namespace tessaro::UsageStats {

void Bump(const std::u16string& item) {
  SqliteDb::Exec(SqliteDb::TryHandle(),
                 u"UPDATE statistics_use_info SET times = times + 1 WHERE item = '" +
                     SqlText::Quote(item) + u"';");
}

void LogAccountEvent(const std::u16string& type, const std::u16string& account_id) {
  SqliteDb::Exec(SqliteDb::TryHandle(),
                 u"INSERT INTO statistics_id_info(type, varnel_id, date_time) VALUES('" +
                     SqlText::Quote(type) + u"', '" + SqlText::Quote(account_id) + u"', '" +
                     LocalTime::DateTimeText() + u"');");
}

}  // namespace tessaro::UsageStats
