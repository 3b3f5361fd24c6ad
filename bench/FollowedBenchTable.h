#pragma once

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "base/TextFormat.h"
#include "store/SqliteDb.h"

namespace tessaro::bench {

// Fills the followed table with `rows` rows of random prefixes (8 hex digits), four suffixes and
// expiry dates spread two years around today. A benchmark cannot go on without them: when the
// database refuses, `program` says so and ends.
inline void FillFollowedTable(int rows, const char* program) {
  const std::u16string sql = FormatText(
      u"WITH RECURSIVE seq(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM seq WHERE i < %d) "
      u"INSERT INTO other(domain_name, prefix, suffix, registrant_status, registration_date, "
      u"expiration_date, sponsoring_registrar, registrant_organization, registrant_name, "
      u"administrative_email, status, name_server) "
      u"SELECT p || s, p, s, '已注册', date('now', '-' || (abs(r) %% 3650) || ' days'), "
      u"date('now', ((abs(r / 7) %% 1460) - 730) || ' days'), 'Registrar ' || (i %% 50), "
      u"'Organisation ' || (i %% 1000), 'Registrant ' || i, 'admin' || i || '@example.org', "
      u"'clientTransferProhibited;', 'ns1.example.org;ns2.example.org;' "
      u"FROM (SELECT i, lower(hex(randomblob(4))) AS p, CASE i %% 4 WHEN 0 THEN '.com' "
      u"WHEN 1 THEN '.net' WHEN 2 THEN '.org' ELSE '.cn' END AS s, random() AS r FROM seq);",
      {std::int64_t{rows}});
  if (SqliteDb::Exec(SqliteDb::Handle(), sql) != SQLITE_OK) {
    std::cerr << program << ": cannot fill the table\n";
    std::exit(1);
  }
}

}  // namespace tessaro::bench
