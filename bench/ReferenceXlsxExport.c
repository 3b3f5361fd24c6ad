/* The reference of bench/cli_vs_reference.py for the workbook export: the least a program can do
 * with the same libraries. It reads the followed domains with the SELECT the export makes (the
 * ten fields, sorted by domain name) and hands every value to libxlsxwriter's constant-memory
 * writer: a title row, then one row per domain, no further layout.
 *   reference_xlsx_export DATABASE OUTPUT.xlsx */
#include <sqlite3.h>
#include <stdio.h>
#include <xlsxwriter.h>

static const char* const kTitles[] = {"域名",     "注册状态", "注册日期", "过期日期", "注册商",
                                      "注册单位", "联系人",   "邮箱",     "域名状态", "DNS服务器"};

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s DATABASE OUTPUT.xlsx\n", argv[0]);
    return 2;
  }
  sqlite3* db = NULL;
  sqlite3_stmt* rows = NULL;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK ||
      sqlite3_prepare_v2(db,
                         "SELECT domain_name, registrant_status, registration_date, "
                         "expiration_date, sponsoring_registrar, registrant_organization, "
                         "registrant_name, administrative_email, status, name_server FROM other "
                         "ORDER BY domain_name ASC;",
                         -1, &rows, NULL) != SQLITE_OK) {
    fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  lxw_workbook_options options = {.constant_memory = LXW_TRUE};
  lxw_workbook* workbook = workbook_new_opt(argv[2], &options);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "guanzhu");
  for (int column = 0; column < 10; ++column) {
    worksheet_write_string(sheet, 0, column, kTitles[column], NULL);
  }
  lxw_row_t row = 0;
  while (sqlite3_step(rows) == SQLITE_ROW) {
    ++row;
    for (int column = 0; column < 10; ++column) {
      const char* text = (const char*)sqlite3_column_text(rows, column);
      if (text != NULL && *text != '\0') worksheet_write_string(sheet, row, column, text, NULL);
    }
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
  return workbook_close(workbook) == LXW_NO_ERROR ? 0 : 1;
}
