#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "store/RowMap.h"

// The connection to the database file "sqlite.dll" in the data directory (DataDir), and the
// three ways of running SQL text through it. Every thread has a connection of its own, opened on
// its first use and closed when the thread ends, so a transaction holds only its own thread's
// statements and a new row id is always this thread's. The file is in WAL journal mode: readers
// never wait for a writer, nor a writer for a reader. Writers wait for each other (threads of
// this process and other processes alike) up to kBusyTimeoutMs before a statement fails.
// Every failure is logged at error level; nothing is shown to the user.
namespace tessaro::SqliteDb {

inline constexpr int kBusyTimeoutMs = 5000;

// Thrown when the database file is damaged or another program's SQLite file. Nothing was written
// to it; what() is the file's path and reason() says what is wrong.
class DamagedDatabase : public std::runtime_error {
 public:
  DamagedDatabase(const std::string& file, std::string reason)
      : std::runtime_error(file), reason_(std::move(reason)) {}
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

// The calling thread's connection, opened on its first use. A missing or empty database file is
// given the delivered tables and rows first. Throws DamagedDatabase for a damaged or foreign file
// and std::runtime_error (empty message) when the file cannot be opened; the next call tries
// again.
sqlite3* Handle();

// The same without the exception: null when the file cannot be opened. The stores use it, so
// that a database that cannot be opened makes their operations fail (logged), never end the
// program.
sqlite3* TryHandle();

// Runs SQL without rows. Returns SQLite's result code (0 = success); a failure logs
// "SQL: <sql> Sqlite3: <message>". A null connection fails like a statement (SQLITE_CANTOPEN).
int Exec(sqlite3* db, const std::u16string& sql);

// Runs SQL (one statement or several) and hands each row to callback with user, named by the
// columns of the statement it comes from. Returns SQLite's result code; a callback returning
// non-zero abandons the statement, which then fails with SQLITE_ABORT (4).
int Query(void* user, const std::u16string& sql, sqlite3* db, RowCallback callback);

// The first column of the first row as text; empty when there is no row, the value is NULL or
// the statement fails.
std::u16string Scalar(const std::u16string& sql, sqlite3* db);

// Notes the result code of a statement run outside these functions, so that damage it reports
// is seen (DamageSeen). Returns the code unchanged.
int NoteResult(int code);

// Whether a statement in this process has met damage in the database file since it was opened
// (a damaged page among the rows), so that a command that read less does not pass for a smaller
// store. A file refused at the opening is reported by the DamagedDatabase thrown there.
bool DamageSeen();

// A number that changes whenever another connection (another thread's or another process's)
// commits to the file, read on this thread's connection; this thread's own commits leave it as it
// was. Pages compare it to know whether what they show may be stale. 0 when it cannot be read.
long long DataVersion();

// Reporting for callers that drive prepared statements themselves (blob columns).
int ReportPrepareError(const std::string& sql_utf8, int code);
void ReportBindBlobError();
// Logs "Step() error!" unless code is SQLITE_ROW. Returns code unchanged.
int CheckStep(int code);
void ReportFinalizeError();
// The column's text as UTF-8; NULL gives the empty text.
std::string ColumnText(sqlite3_stmt* statement, int column);

}  // namespace tessaro::SqliteDb
