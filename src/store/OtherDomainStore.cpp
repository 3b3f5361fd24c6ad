/*
 * Reads and writes the followed domains in the table other through the shared SQL helpers, turning
 * rows into WhoisResult records and back. The filter and sort live in filter_, and PageSource
 * joins its WHERE text, OrderClause and the page clause, so the row delivery, the text reads and
 * the name reads all select the same page. Each list write wraps the single-row writes in one
 * transaction and reports per-row results only once that transaction has committed. The expiry
 * counts compare the stored date text with today's date text plus the reminder days.
 */
#include "store/OtherDomainStore.h"

#include "base/Log.h"
#include "base/MessageSink.h"
#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFormat.h"
#include "store/LocalTime.h"
#include "store/SqlText.h"
#include "store/SqliteDb.h"
#include "store/StoreSql.h"

namespace tessaro {
namespace {

// String resource whose text stands as the owner of each followed domain's reminder entry, where
// an owned domain has its account id.
constexpr int kFollowedOwnerText = 582;

using SqlText::Quote;

// The ten stored fields, from domain name to name servers.
void FillStoredFields(const RowMap& row, WhoisResult* record) {
  // The columns are read back under the names InsertToOther writes; WHOIS server and updated date
  // have no column, so they keep whatever the record already held.
  record->domain = row.Get(u"domain_name");
  record->registrant_status = row.Get(u"registrant_status");
  record->registration_date = row.Get(u"registration_date");
  record->expiration_date = row.Get(u"expiration_date");
  record->sponsoring_registrar = row.Get(u"sponsoring_registrar");
  record->registrant_organization = row.Get(u"registrant_organization");
  record->registrant_name = row.Get(u"registrant_name");
  record->administrative_email = row.Get(u"administrative_email");
  record->status = row.Get(u"status");
  record->name_server = row.Get(u"name_server");
}

std::u16string OrderClause(const DomainFilter& filter) {
  // Indexed by sort column minus one: column 4 gives ORDER BY expiration_date, while 0, 11 or a
  // negative column falls back to domain_name, as column 1 does.
  static const char16_t* const kColumns[] = {u" ORDER BY domain_name",
                                             u" ORDER BY registrant_status",
                                             u" ORDER BY registration_date",
                                             u" ORDER BY expiration_date",
                                             u" ORDER BY sponsoring_registrar",
                                             u" ORDER BY registrant_organization",
                                             u" ORDER BY registrant_name",
                                             u" ORDER BY administrative_email",
                                             u" ORDER BY status",
                                             u" ORDER BY name_server"};
  const int column = filter.sort_column;
  std::u16string order = (column >= 1 && column <= 10) ? kColumns[column - 1] : kColumns[0];
  return order + (filter.ascending ? u" ASC " : u" DESC ");
}

// The columns of the text reads: the ten stored fields in record order.
constexpr char kStoredColumns[] =
    "domain_name, registrant_status, registration_date, expiration_date, sponsoring_registrar, "
    "registrant_organization, registrant_name, administrative_email, status, name_server";

}  // namespace

OtherDomainStore& OtherDomainStore::Instance() {
  // Allocated once and never deleted, so the instance outlives static destruction while a re-query
  // thread may still be ending.
  static OtherDomainStore* const store = new OtherDomainStore;
  return *store;
}

// Sort column 1 maps to domain_name in OrderClause, so a fresh list sorts by name.
OtherDomainStore::OtherDomainStore() { filter_.sort_column = 1; }

int OtherDomainStore::GetCount() {
  return StoreSql::Count(u"SELECT count(*) FROM other " + filter_.WhereClause() + u";");
}

std::u16string OtherDomainStore::PageSource(int page) const {
  return u"FROM other " + filter_.WhereClause() + OrderClause(filter_) +
         SqlText::PageClause(page, kPageSize) + u";";
}

void OtherDomainStore::GetRowsByPage(int page) {
  const std::u16string sql = u"SELECT rowid, * " + PageSource(page);
  // The pointer sent with kFollowedRow refers to a local of this lambda and stays valid only until
  // Send returns.
  auto deliver = [](const RowMap& row) {
    WhoisResult record;
    record.row_id = row.Get(u"rowid");
    FillStoredFields(row, &record);
    MessageSink::Main().Send(msg::kFollowedRow, reinterpret_cast<std::intptr_t>(&record), 0);
  };
  StoreSql::ForEachRow(sql, &deliver, "GetRowsByPage() error!");
}

int OtherDomainStore::GetTotalCount() { return StoreSql::Count(u"SELECT count(*) FROM other;"); }

int OtherDomainStore::GetWillExpireCount() {
  int days = 0;
  if (!StoreSql::RemindDays(&days)) return 0;
  // BETWEEN includes both ends, so a domain expiring today or on the last day of the window
  // counts; the comparison is on text, not on parsed dates.
  return StoreSql::Count(
      FormatText(u"SELECT count(*) FROM other WHERE expiration_date BETWEEN '%s' AND '%s';",
                 {LocalTime::DateText(), LocalTime::DateText(days)}));
}

int OtherDomainStore::CountExpiringBefore(const std::u16string& limit) {
  // Empty expiration dates are excluded because the empty text sorts before any date and would
  // otherwise count as expired.
  return StoreSql::Count(FormatText(
      u"SELECT count(*) FROM other WHERE expiration_date < '%s' AND expiration_date <> '';",
      {limit}));
}

int OtherDomainStore::GetExpiredCount() { return CountExpiringBefore(LocalTime::DateText()); }

int OtherDomainStore::GetRemindCount() {
  int days = 0;
  if (!StoreSql::RemindDays(&days)) return 0;
  return CountExpiringBefore(LocalTime::DateText(days));
}

void OtherDomainStore::GetWillExpireOfOther(std::vector<ReminderEntry>* entries) {
  int days = 0;
  if (!StoreSql::RemindDays(&days)) return;
  const std::u16string sql = FormatText(
      u"SELECT domain_name, expiration_date FROM other WHERE expiration_date < '%s' AND "
      u"expiration_date <> '';",
      {LocalTime::DateText(days)});
  // Looked up once, so every entry shares the same owner text.
  const std::u16string& owner = StrRes::Instance().Get(kFollowedOwnerText);
  auto append = [&](const RowMap& row) {
    entries->push_back({row.Get(u"domain_name"), row.Get(u"expiration_date"), owner});
  };
  StoreSql::ForEachRow(sql, &append, "GetWillExpireOfOther() error!");
}

bool OtherDomainStore::InsertToOther(const WhoisResult& record, int* new_row_id) {
  const std::u16string sql = FormatText(
      u"INSERT INTO other(domain_name, prefix, suffix, registrant_status, registration_date, "
      u"expiration_date, sponsoring_registrar, registrant_organization, registrant_name, "
      u"administrative_email, status, name_server) VALUES('%s', '%s', '%s', '%s', '%s', '%s', "
      u"'%s', '%s', '%s', '%s', '%s', '%s');",
      {Quote(record.domain), Quote(SqlText::NamePrefix(record.domain)),
       Quote(SqlText::NameSuffix(record.domain)), Quote(record.registrant_status),
       Quote(record.registration_date), Quote(record.expiration_date),
       Quote(record.sponsoring_registrar), Quote(record.registrant_organization),
       Quote(record.registrant_name), Quote(record.administrative_email), Quote(record.status),
       Quote(record.name_server)});
  // On a failed insert, new_row_id is left untouched.
  if (!StoreSql::Exec(sql, "InsertToOther() error!")) return false;
  if (new_row_id != nullptr) {
    *new_row_id = static_cast<int>(sqlite3_last_insert_rowid(SqliteDb::TryHandle()));
  }
  return true;
}

bool OtherDomainStore::InsertToOtherList(const std::vector<WhoisResult>& records,
                                         std::vector<int>* new_row_ids) {
  std::vector<int> row_ids;
  const bool committed = StoreSql::InTransaction([&] {
    // Cleared so that each run of the body starts with no entries.
    row_ids.clear();
    for (const WhoisResult& record : records) {
      int row_id = 0;
      // A failed insert leaves row_id at 0, so the output still has one entry per record, in
      // record order.
      InsertToOther(record, &row_id);
      row_ids.push_back(row_id);
    }
    return true;
  });
  // After a failed commit no row was stored, so no rowids are handed out.
  if (new_row_ids != nullptr) *new_row_ids = committed ? row_ids : std::vector<int>();
  return committed;
}

bool OtherDomainStore::UpdateOther(const WhoisResult& record) {
  // The rowid stands in the statement without quotes, so it must be a plain number.
  if (!SqlText::IsDecimalId(record.row_id)) {
    Log::Error("UpdateOther() error!");
    return false;
  }
  const std::u16string sql = FormatText(
      u"UPDATE other SET registrant_status = '%s', registration_date = '%s', expiration_date = "
      u"'%s', sponsoring_registrar = '%s', registrant_organization = '%s', registrant_name = "
      u"'%s', administrative_email = '%s', status = '%s', name_server = '%s' where rowid = %s;",
      {Quote(record.registrant_status), Quote(record.registration_date),
       Quote(record.expiration_date), Quote(record.sponsoring_registrar),
       Quote(record.registrant_organization), Quote(record.registrant_name),
       Quote(record.administrative_email), Quote(record.status), Quote(record.name_server),
       record.row_id});
  return StoreSql::Exec(sql, "UpdateOther() error!");
}

bool OtherDomainStore::UpdateOtherList(const std::vector<WhoisResult>& records, int* written) {
  int updated = 0;
  const bool committed = StoreSql::InTransaction([&] {
    updated = 0;
    // A record counts only when its UPDATE ran; a rowid that is not a plain number is refused
    // before any SQL is built.
    for (const WhoisResult& record : records) updated += UpdateOther(record) ? 1 : 0;
    return true;
  });
  if (written != nullptr) *written = committed ? updated : 0;
  return committed;
}

bool OtherDomainStore::DeleteFromOther(int row_id) {
  return StoreSql::Exec(u"DELETE FROM other WHERE rowid = " + SqlText::RowIdText(row_id) + u" ;",
                        "DeleteFromOther() error!");
}

bool OtherDomainStore::DeleteFromOtherList(const std::vector<int>& row_ids,
                                           std::vector<int>* deleted) {
  std::vector<int> gone;
  const bool committed = StoreSql::InTransaction([&] {
    gone.clear();
    for (int row_id : row_ids) {
      // Only the rowids whose delete statement succeeded are kept for *deleted.
      if (DeleteFromOther(row_id)) gone.push_back(row_id);
    }
    return true;
  });
  if (deleted != nullptr) *deleted = committed ? gone : std::vector<int>();
  return committed;
}

bool OtherDomainStore::DeleteAllFromOther() {
  return StoreSql::Exec(u"DELETE FROM other;", "DeleteAllFromOther() error!");
}

bool OtherDomainStore::GetInfoByRowID(WhoisResult* record, int row_id) {
  // row_id is set before the read, so the caller gets the rowid text even when no row matches, and
  // the other fields then keep their values.
  record->row_id = SqlText::RowIdText(row_id);
  auto fill = [record](const RowMap& row) { FillStoredFields(row, record); };
  // With no matching row the callback never runs, which still counts as success.
  return StoreSql::ForEachRow(u"SELECT * FROM other WHERE rowid = '" + record->row_id + u"'", &fill,
                              "GetInfoByRowID error!");
}

std::u16string OtherDomainStore::GetNameByRowID(int row_id) {
  // RequeryWorker skips a queued rowid whose name comes back empty, so a row deleted after it was
  // queued is not queried.
  return SqliteDb::Scalar(
      u"SELECT domain_name FROM other WHERE rowid = " + SqlText::RowIdText(row_id) + u";",
      SqliteDb::TryHandle());
}

void OtherDomainStore::GetAllRowIDs(std::vector<int>* row_ids) {
  StoreSql::AppendRowIds(u"SELECT rowid FROM other;", "__GetAllRowIDs() error!", row_ids);
}

void OtherDomainStore::GetAllDomainName(std::vector<std::u16string>* names) {
  StoreSql::AppendColumn(u"SELECT domain_name FROM other;", u"domain_name",
                         "__GetAllDomainName() error!", names);
}

bool OtherDomainStore::ReadRows(const std::vector<int>& row_ids, const TextRowVisit& visit) {
  // Each listed id goes in turn into parameter ?1 instead of being written into the statement
  // text.
  return TextRows::ForEachRowId(
      std::string("SELECT ") + kStoredColumns + " FROM other WHERE rowid = ?1;", row_ids, visit,
      "ReadRows() error!");
}

bool OtherDomainStore::ReadPage(int page, const TextRowVisit& visit) {
  // rowid follows the ten stored columns, which makes it cell 10; PageSource is UTF-16 and is
  // converted because these reads take UTF-8 text.
  return TextRows::ForEach(
      std::string("SELECT ") + kStoredColumns + ", rowid " + Utf16ToUtf8(PageSource(page)), visit,
      "ReadPage() error!");
}

bool OtherDomainStore::ReadPageNames(int page, const TextRowVisit& visit) {
  // Shares PageSource, so the names come with the same filter, order and page as GetRowsByPage.
  return TextRows::ForEach("SELECT domain_name " + Utf16ToUtf8(PageSource(page)), visit,
                           "ReadPageNames() error!");
}

bool OtherDomainStore::ReadAllNames(const TextRowVisit& visit) {
  return TextRows::ForEach("SELECT domain_name FROM other;", visit, "ReadAllNames() error!");
}

}  // namespace tessaro
