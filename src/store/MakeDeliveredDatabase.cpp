// Writes the database delivered with the program: make-delivered-database OUTPUT_FILE.
// Any existing file is replaced, so the output always holds exactly the delivered rows.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

#include "store/DeliveredSchema.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-delivered-database OUTPUT_FILE\n");
    return 2;
  }
  const std::filesystem::path output = argv[1];
  const std::filesystem::path building = output.string() + ".new";
  std::filesystem::remove(building);
  sqlite3* db = nullptr;
  int code = sqlite3_open(building.c_str(), &db);
  char* message = nullptr;
  if (code == SQLITE_OK)
    code = sqlite3_exec(db, tessaro::DeliveredSchemaSql(), nullptr, nullptr, &message);
  if (code != SQLITE_OK) {
    std::fprintf(stderr, "make-delivered-database: %s\n",
                 message != nullptr ? message : sqlite3_errmsg(db));
  }
  sqlite3_free(message);
  sqlite3_close(db);
  if (code != SQLITE_OK) return 1;
  std::filesystem::rename(building, output);
  return 0;
}
