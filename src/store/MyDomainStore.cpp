/*
 * Reads and writes owned domains in my_domain_name through StoreSql and TextRows, building each
 * statement as text with user values passed through Quote. The process-wide store keeps a
 * DomainFilter. From it, WhereClause and OrderClause build the list query, which PageSource joins
 * with paging. GetCount, GetRowsByPage and the page reads share that query, so their counts and
 * pages agree. Expiry counts compare LocalTime date-time texts with the stored dates and use the
 * reminder days from the settings.
 */
#include "store/MyDomainStore.h"

#include "base/Log.h"
#include "base/MessageSink.h"
#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFormat.h"
#include "store/LocalTime.h"
#include "store/SqlText.h"
#include "store/StoreSql.h"

namespace tessaro {
namespace {

constexpr int kAllStatuses = 300;
constexpr int kAllGroups = 400;
constexpr int kNoGroup = 401;
constexpr int kAllTemplates = 403;

using SqlText::Quote;

// The delivered database's unique index over (varnel_id, domain_name_id).
constexpr char16_t kOneRowPerDomainIndex[] = u"my_domain_name_account_id";

// Owned domains with an expiration date before the limit (a date-time text).
int CountExpiringBefore(const std::u16string& limit) {
  // Dates compare as text. An empty date would sort below any limit, so it is excluded.
  return StoreSql::Count(FormatText(
      u"SELECT count(*) FROM my_domain_name WHERE expiration_date < '%s' AND expiration_date <> "
      u"'';",
      {limit}));
}

bool IsCriterion(const std::u16string& value, int all_entry) {
  // An empty value, or the string table's "all" entry, means the criterion is not set.
  return !value.empty() && value != StrRes::Instance().Get(all_entry);
}

// The fields a read fills, from domain name to record update time (not the domain name id,
// prefix or suffix).
void FillReadFields(const RowMap& row, MyDomainRecord* record) {
  record->domain_name = row.Get(u"domain_name");
  record->status = row.Get(u"status");
  record->registration_date = row.Get(u"registration_date");
  record->expiration_date = row.Get(u"expiration_date");
  record->registrant_organization = row.Get(u"registrant_organization");
  record->registrant_name = row.Get(u"registrant_name");
  record->template_name = row.Get(u"template");
  record->my_group = row.Get(u"my_group");
  record->name_server = row.Get(u"name_server");
  record->is_regist_remind = row.Get(u"is_regist_remind");
  record->is_auto_renew = row.Get(u"is_auto_renew");
  record->name_remarks = row.Get(u"name_remarks");
  record->varnel_id = row.Get(u"varnel_id");
  record->record_update_time = row.Get(u"record_update_time");
}

std::u16string OrderClause(const DomainFilter& filter) {
  // Indexed by sort_column; any column outside 0 to 11 sorts by domain name.
  static const char16_t* const kColumns[] = {u" ORDER BY domain_name ",
                                             u" ORDER BY status ",
                                             u" ORDER BY registrant_organization ",
                                             u" ORDER BY registrant_name ",
                                             u" ORDER BY registration_date ",
                                             u" ORDER BY expiration_date ",
                                             u" ORDER BY template ",
                                             u" ORDER BY my_group ",
                                             u" ORDER BY name_server ",
                                             u" ORDER BY is_auto_renew ",
                                             u" ORDER BY name_remarks ",
                                             u" ORDER BY varnel_id "};
  const int column = filter.sort_column;
  const std::u16string order =
      (column >= 0 && column <= 11) ? kColumns[column] : u" ORDER BY domain_name";
  // Example: column 5, descending, gives " ORDER BY expiration_date  DESC ".
  return order + (filter.ascending ? u" ASC " : u" DESC ");
}

// The columns of the text reads: those of the owned domains' sheet.
constexpr char kSheetColumns[] =
    "domain_name, status, registrant_organization, registrant_name, registration_date, "
    "expiration_date, template, my_group, name_server, is_regist_remind, is_auto_renew, "
    "name_remarks, varnel_id";

}  // namespace

MyDomainStore& MyDomainStore::Instance() {
  static MyDomainStore store;
  return store;
}

bool MyDomainStore::InsertToMyDomainName(const MyDomainRecord& record) {
  // prefix and suffix are derived from the domain name here, whatever the record holds in those
  // fields.
  const std::u16string sql = FormatText(
      u"INSERT INTO my_domain_name(domain_name_id, domain_name, prefix, suffix, status, "
      u"registrant_organization, registrant_name, registration_date, expiration_date, template, "
      u"my_group, name_server, is_regist_remind, is_auto_renew, name_remarks, varnel_id, "
      u"record_update_time) VALUES('%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', "
      u"'%s', '%s', '%s', '%s', '%s', '%s', '%s');",
      {Quote(record.domain_name_id), Quote(record.domain_name),
       Quote(SqlText::NamePrefix(record.domain_name)),
       Quote(SqlText::NameSuffix(record.domain_name)), Quote(record.status),
       Quote(record.registrant_organization), Quote(record.registrant_name),
       Quote(record.registration_date), Quote(record.expiration_date), Quote(record.template_name),
       Quote(record.my_group), Quote(record.name_server), Quote(record.is_regist_remind),
       Quote(record.is_auto_renew), Quote(record.name_remarks), Quote(record.varnel_id),
       Quote(record.record_update_time)});
  return StoreSql::Exec(sql, "InsertToMyDomainName error!");
}

bool MyDomainStore::UpdateMyDomainName(const MyDomainRecord& record) {
  // The id stands in the statement without quotes, so it must be a plain number.
  if (!SqlText::IsDecimalId(record.domain_name_id)) {
    Log::Error("UpdateMyDomainName error!");
    return false;
  }
  // The WHERE matches both the id and the account, so a row of another account with the same id
  // stays unchanged.
  const std::u16string sql = FormatText(
      u"UPDATE my_domain_name SET domain_name = '%s', status = '%s', registrant_organization = "
      u"'%s', registrant_name = '%s', registration_date = '%s', expiration_date = '%s', template "
      u"= '%s', my_group = '%s', name_server = '%s', is_regist_remind = '%s', is_auto_renew = "
      u"'%s', name_remarks = '%s', varnel_id = '%s', record_update_time = '%s' where "
      u"domain_name_id = %s AND varnel_id = '%s';",
      {Quote(record.domain_name), Quote(record.status), Quote(record.registrant_organization),
       Quote(record.registrant_name), Quote(record.registration_date),
       Quote(record.expiration_date), Quote(record.template_name), Quote(record.my_group),
       Quote(record.name_server), Quote(record.is_regist_remind), Quote(record.is_auto_renew),
       Quote(record.name_remarks), Quote(record.varnel_id), Quote(record.record_update_time),
       record.domain_name_id, Quote(record.varnel_id)});
  return StoreSql::Exec(sql, "UpdateMyDomainName error!");
}

bool MyDomainStore::DeleteFromMyDomainName(const std::u16string& domain_name_id,
                                           const std::u16string& varnel_id) {
  if (!SqlText::IsDecimalId(domain_name_id)) {
    Log::Error("DeleteFromMyDomainName error!");
    return false;
  }
  return StoreSql::Exec(
      FormatText(u"DELETE FROM my_domain_name WHERE domain_name_id = %s AND varnel_id = '%s';",
                 {domain_name_id, Quote(varnel_id)}),
      "DeleteFromMyDomainName error!");
}

bool MyDomainStore::DeleteAllOfAccount(const std::u16string& varnel_id) {
  // Removes every row of the account whatever its domain id, so no id check is needed.
  return StoreSql::Exec(
      u"DELETE FROM my_domain_name WHERE varnel_id = '" + Quote(varnel_id) + u"';",
      "DeleteFromMyDomainName error!");
}

bool MyDomainStore::EnsureOneRowPerDomain() {
  // If the index already exists, the table already holds at most one row per account and domain
  // id.
  if (StoreSql::Count(u"SELECT count(*) FROM sqlite_master WHERE name = '" +
                      std::u16string(kOneRowPerDomainIndex) + u"';") == 1) {
    return true;
  }
  int copies = 0;
  const bool made = StoreSql::InTransaction([&] {
    // Counted inside the same transaction before the delete, as rows minus distinct pairs: 5 rows
    // over 3 pairs gives 2 copies.
    copies = StoreSql::Count(
        u"SELECT count(*) - count(DISTINCT varnel_id || ' ' || domain_name_id) FROM "
        u"my_domain_name;");
    // Keeps the lowest rowid of each pair. The delete must come first, because the unique index
    // cannot be created while any pair repeats.
    return StoreSql::Exec(
               u"DELETE FROM my_domain_name WHERE rowid NOT IN (SELECT min(rowid) FROM "
               u"my_domain_name GROUP BY varnel_id, domain_name_id);",
               "EnsureOneRowPerDomain() error!") &&
           StoreSql::Exec(u"CREATE UNIQUE INDEX IF NOT EXISTS " +
                              std::u16string(kOneRowPerDomainIndex) +
                              u" ON my_domain_name(varnel_id, domain_name_id);",
                          "EnsureOneRowPerDomain() error!");
  });
  // Logged only when the whole transaction succeeded.
  if (made && copies > 0) {
    Log::Info("EnsureOneRowPerDomain(): removed " + std::to_string(copies) +
              " repeated rows of owned domains");
  }
  return made;
}

bool MyDomainStore::GetInfoByRowID(MyDomainRecord* record, int row_id) {
  // The rowid is kept in the record and used in the statement as text. FillReadFields leaves
  // domain_name_id, prefix and suffix as they were.
  record->row_id = SqlText::RowIdText(row_id);
  auto fill = [record](const RowMap& row) { FillReadFields(row, record); };
  return StoreSql::ForEachRow(
      u"SELECT * FROM my_domain_name WHERE rowid = '" + record->row_id + u"'", &fill, nullptr);
}

std::u16string MyDomainStore::WhereClause() const {
  // Starts from the shared filter and adds the owned-domain criteria: status, group and template.
  std::u16string where = filter_.WhereClause();
  if (IsCriterion(filter_.status, kAllStatuses)) {
    where += FormatText(u" AND status = '%s' ", {Quote(filter_.status)});
  }
  if (IsCriterion(filter_.group, kAllGroups)) {
    where += filter_.group == StrRes::Instance().Get(kNoGroup)
                 ? std::u16string(u" AND my_group = '' ")
                 : FormatText(u" AND my_group = '%s' ", {Quote(filter_.group)});
  }
  if (IsCriterion(filter_.template_name, kAllTemplates)) {
    where += FormatText(u" AND template = '%s' ", {Quote(filter_.template_name)});
  }
  return where;
}

int MyDomainStore::GetCount() {
  return StoreSql::Count(u"SELECT count(*) FROM my_domain_name " + WhereClause() + u";");
}

std::u16string MyDomainStore::PageSource(int page) const {
  // Holds the FROM, WHERE, ORDER and page limit shared by every paged read; callers put their
  // SELECT list in front of it.
  return u"FROM my_domain_name " + WhereClause() + OrderClause(filter_) +
         SqlText::PageClause(page, kPageSize) + u";";
}

void MyDomainStore::GetRowsByPage(int page) {
  const std::u16string sql = u"SELECT rowid, * " + PageSource(page);
  // The record is local to this lambda, so the address sent is valid only while Send runs.
  auto deliver = [](const RowMap& row) {
    MyDomainRecord record;
    record.row_id = row.Get(u"rowid");
    FillReadFields(row, &record);
    MessageSink::Main().Send(msg::kMyDomainRow, reinterpret_cast<std::intptr_t>(&record), 0);
  };
  StoreSql::ForEachRow(sql, &deliver, "GetRowsByPage() error!");
}

int MyDomainStore::GetTotalCount() {
  return StoreSql::Count(u"SELECT count(*) FROM my_domain_name;");
}

int MyDomainStore::GetWillExpireCount() {
  int days = 0;
  // Without the reminder days nothing can be counted, so the result is 0.
  if (!StoreSql::RemindDays(&days)) return 0;
  return StoreSql::Count(FormatText(
      u"SELECT count(*) FROM my_domain_name WHERE expiration_date BETWEEN '%s' AND '%s';",
      {LocalTime::DateTimeText(), LocalTime::DateTimeText(days)}));
}

int MyDomainStore::GetExpiredCount() { return CountExpiringBefore(LocalTime::DateTimeText()); }

int MyDomainStore::GetRemindCount() {
  int days = 0;
  if (!StoreSql::RemindDays(&days)) return 0;
  // Unlike GetWillExpireCount, this also counts domains already expired, up to now plus the
  // reminder days.
  return CountExpiringBefore(LocalTime::DateTimeText(days));
}

void MyDomainStore::GetWillExpireOfMine(std::vector<ReminderEntry>* entries) {
  int days = 0;
  if (!StoreSql::RemindDays(&days)) return;
  // Lists the same rows that GetRemindCount counts, expired ones included.
  const std::u16string sql = FormatText(
      u"SELECT domain_name, expiration_date, varnel_id FROM my_domain_name WHERE "
      u"expiration_date < '%s' AND expiration_date <> '';",
      {LocalTime::DateTimeText(days)});
  auto append = [entries](const RowMap& row) {
    entries->push_back(
        {row.Get(u"domain_name"), row.Get(u"expiration_date"), row.Get(u"varnel_id")});
  };
  StoreSql::ForEachRow(sql, &append, "GetWillExpireOfMine() error!");
}

bool MyDomainStore::LoadGroup() {
  // Cleared first so that a reload replaces the list. GROUP BY yields each group once, the empty
  // group included.
  groups_.clear();
  return StoreSql::AppendColumn(u"SELECT my_group FROM my_domain_name GROUP BY my_group;",
                                u"my_group", "LoadGroup() error!", &groups_);
}

bool MyDomainStore::LoadTemplate() {
  // As in LoadGroup, each distinct template appears once.
  templates_.clear();
  return StoreSql::AppendColumn(u"SELECT template FROM my_domain_name GROUP BY template;",
                                u"template", "LoadTemplate() error!", &templates_);
}

void MyDomainStore::GetAllRowIDs(std::vector<int>* row_ids) {
  // The caller's vector is not cleared here.
  StoreSql::AppendRowIds(u"SELECT rowid FROM my_domain_name;", "__GetAllRowIDs() error!", row_ids);
}

void MyDomainStore::GetAllDomainName(std::vector<std::u16string>* names) {
  StoreSql::AppendColumn(u"SELECT domain_name FROM my_domain_name;", u"domain_name",
                         "__GetAllDomainName() error!", names);
}

bool MyDomainStore::ReadRows(const std::vector<int>& row_ids, const TextRowVisit& visit) {
  // The statement takes each entry of row_ids in turn as its parameter ?1.
  return TextRows::ForEachRowId(
      std::string("SELECT ") + kSheetColumns + " FROM my_domain_name WHERE rowid = ?1;", row_ids,
      visit, "ReadRows() error!");
}

bool MyDomainStore::ReadPage(int page, const TextRowVisit& visit) {
  // PageSource is UTF-16 and is converted to UTF-8 for TextRows. rowid follows the sheet columns.
  return TextRows::ForEach(
      std::string("SELECT ") + kSheetColumns + ", rowid " + Utf16ToUtf8(PageSource(page)), visit,
      "ReadPage() error!");
}

bool MyDomainStore::ReadPageNames(int page, const TextRowVisit& visit) {
  // Same page and order as ReadPage, but with the names only.
  return TextRows::ForEach("SELECT domain_name " + Utf16ToUtf8(PageSource(page)), visit,
                           "ReadPageNames() error!");
}

bool MyDomainStore::ReadAllNames(const TextRowVisit& visit) {
  // Every owned domain's name, with no filter or paging.
  return TextRows::ForEach("SELECT domain_name FROM my_domain_name;", visit,
                           "ReadAllNames() error!");
}

}  // namespace tessaro
