#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "base/Text.h"
#include "base/TextFile.h"
#include "query/WhoisResult.h"
#include "store/MyDomainRecord.h"
#include "store/SqliteDb.h"
#include "support/TempProgramDir.h"

namespace tessaro::test {

// A program directory with the built resources and the delivered database, as users get it.
inline TempProgramDir::Contents Delivered() {
  return TempProgramDir::Contents::kInstalledResources;
}

// Runs SQL that must succeed (test set-up).
inline void MustExec(const std::u16string& sql) {
  ASSERT_EQ(SqliteDb::Exec(SqliteDb::Handle(), sql), SQLITE_OK)
      << std::string(sql.begin(), sql.end());
}

inline std::u16string ScalarOf(const std::u16string& sql) {
  return SqliteDb::Scalar(sql, SqliteDb::Handle());
}

// The program log written so far (UTF-8).
inline std::string LogText() {
  std::string bytes;
  ReadFileBytes("Test.log", &bytes);
  return bytes;
}

// The database file's bytes (empty when it cannot be read), to show that nothing changed them.
inline std::string DatabaseBytes(const std::filesystem::path& file = "sqlite.dll") {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(file, &bytes)) << file;
  return bytes;
}

// Another program's SQLite file in place of the database: a photo catalogue, say, sound, with a
// table of its own and none of this program's.
inline void WriteForeignDatabase(const std::filesystem::path& file = "sqlite.dll") {
  std::filesystem::remove(file);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db,
                         "CREATE TABLE photos(name TEXT, taken TEXT);"
                         "INSERT INTO photos VALUES('beach.jpg', '2020-07-01');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

inline WhoisResult Followed(std::u16string domain, std::u16string expiration_date = u"") {
  WhoisResult record;
  record.domain = std::move(domain);
  record.registrant_status = u"已注册";
  record.registration_date = u"2001-02-03";
  record.expiration_date = std::move(expiration_date);
  record.sponsoring_registrar = u"Registrar Ltd.";
  record.registrant_organization = u"Org";
  record.registrant_name = u"Name";
  record.administrative_email = u"admin@example.org";
  record.status = u"ok;";
  record.name_server = u"ns1.example.org;";
  return record;
}

// An owned domain of account "acc1" as the synchronisation stores it.
inline MyDomainRecord Owned(int id, std::u16string name, std::u16string expiration = u"") {
  MyDomainRecord record;
  record.domain_name_id = Utf8ToUtf16(std::to_string(id));
  record.domain_name = std::move(name);
  record.status = u"正常";
  record.registrant_organization = u"Org";
  record.registrant_name = u"Name";
  record.registration_date = u"2020-01-01 00:00:00";
  record.expiration_date = std::move(expiration);
  record.template_name = u"default";
  record.my_group = u"";
  record.name_server = u"ns1.example.org";
  record.is_regist_remind = u"是";
  record.is_auto_renew = u"否";
  record.name_remarks = u"";
  record.varnel_id = u"acc1";
  record.record_update_time = u"2024-05-06 07:08:09";
  return record;
}

// 2026-03-10 12:00:00 local time: a moment the expiry tests fix the clock at.
inline std::time_t TestNow() {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 10;
  local.tm_hour = 12;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

}  // namespace tessaro::test
