/*
 * Checks a database file in two stages. HeaderProblem reads the 100-byte header and compares the
 * file size with page size times page count. SchemaProblem lists sqlite_master to look for this
 * program's tables. Each returns an empty string when it has no objection, otherwise a short
 * description. IsDamage reduces extended result codes to their primary code.
 */
#include "store/DatabaseCheck.h"

#include <cstdint>
#include <fstream>
#include <set>
#include <string_view>

namespace tessaro::DatabaseCheck {
namespace {

constexpr size_t kHeaderSize = 100;
// The 16 bytes include the trailing NUL, which this explicit length keeps.
constexpr std::string_view kMagic("SQLite format 3\0", 16);
constexpr size_t kPageSizeOffset = 16;
constexpr size_t kChangeCounterOffset = 24;
constexpr size_t kPageCountOffset = 28;
constexpr size_t kValidForOffset = 92;

// The tables every database of this program has held; another program's file lacks them.
constexpr std::string_view kOwnTables[] = {"other", "my_domain_name", "account_info",
                                           "system_setup"};

uint32_t BigEndian(const std::string& bytes, size_t offset, size_t length) {
  uint32_t value = 0;
  for (size_t i = 0; i < length; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

uintmax_t SizeOrZero(const std::filesystem::path& file) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(file, error);
  return error ? 0 : size;
}

// A journal beside the file holds pages SQLite will put back or write on: until then the file may
// rightly be shorter than its header says.
bool HasJournal(const std::filesystem::path& file) {
  for (const char* suffix : {"-wal", "-journal"}) {
    if (SizeOrZero(file.string() + suffix) > 0) return true;
  }
  return false;
}

}  // namespace

std::string HeaderProblem(const std::filesystem::path& file) {
  const uintmax_t size = SizeOrZero(file);
  if (size == 0) return "";
  std::string header(kHeaderSize, '\0');
  std::ifstream in(file, std::ios::binary);
  if (!in.read(header.data(), static_cast<std::streamsize>(header.size()))) {
    // A failed read of an opened file means it has fewer than 100 bytes. A file that cannot be
    // opened gives no problem here.
    return in.is_open() ? "shorter than a database header" : "";
  }
  if (!header.starts_with(kMagic)) return "no SQLite database";
  uint32_t page_size = BigEndian(header, kPageSizeOffset, 2);
  // Two bytes cannot hold 65536, so the header stores it as 1.
  if (page_size == 1) page_size = 65536;
  // Only powers of two of 512 or more pass; x & (x - 1) is zero only for powers of two, as in 4096
  // & 4095 = 0.
  if (page_size < 512 || (page_size & (page_size - 1)) != 0) return "header damaged";
  // The page count is valid only while the change counter matches the version it is valid for.
  const uint32_t pages = BigEndian(header, kPageCountOffset, 4);
  const bool count_valid = pages != 0 && BigEndian(header, kChangeCounterOffset, 4) ==
                                             BigEndian(header, kValidForOffset, 4);
  const uintmax_t expected = static_cast<uintmax_t>(pages) * page_size;
  // Example: a 4096-byte file whose header claims 2 pages of 4096 expects 8192, so it is cut short
  // unless a non-empty journal lies beside it.
  if (count_valid && size < expected && !HasJournal(file)) {
    return "cut short: " + std::to_string(size) + " of " + std::to_string(expected) + " bytes";
  }
  return "";
}

std::string SchemaProblem(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  int code =
      sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master;", -1, &statement, nullptr);
  if (code == SQLITE_OK) code = sqlite3_step(statement);
  std::set<std::string, std::less<>> tables;
  bool any_object = false;
  for (; code == SQLITE_ROW; code = sqlite3_step(statement)) {
    any_object = true;
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    if (type != nullptr && name != nullptr && std::string_view(type) == "table")
      tables.insert(name);
  }
  sqlite3_finalize(statement);
  // Damage met while listing the schema outranks everything else. Other errors, such as a busy
  // lock, give no problem.
  if (IsDamage(code)) return sqlite3_errstr(code);
  if (code != SQLITE_DONE || !any_object) return "";
  for (const std::string_view table : kOwnTables) {
    if (!tables.contains(table)) {
      return "another program's SQLite database, without the table \"" + std::string(table) + "\"";
    }
  }
  return "";
}

bool IsDamage(int code) {
  // An extended code keeps its primary code in the low byte, so SQLITE_CORRUPT_VTAB still counts
  // as SQLITE_CORRUPT.
  const int primary = code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace tessaro::DatabaseCheck
