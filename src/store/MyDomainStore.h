#pragma once

#include <string>
#include <vector>

#include "store/DomainFilter.h"
#include "store/MyDomainRecord.h"
#include "store/ReminderEntry.h"
#include "store/TextRows.h"

namespace tessaro {

// The owned domains of the bound registrar accounts, one row each in my_domain_name. The
// synchronisation writes them (on its worker thread); the my-domains page reads them filtered,
// sorted and 50 rows a page (UI thread). One process-wide instance holds the page's filter and
// sort and the lists of groups and templates.
class MyDomainStore {
 public:
  static constexpr int kPageSize = 50;

  static MyDomainStore& Instance();

  MyDomainStore(const MyDomainStore&) = delete;
  MyDomainStore& operator=(const MyDomainStore&) = delete;

  // Writes; prefix and suffix are derived from the name by the insert and never changed after.
  // A row is one domain of one account: updates and deletes name the account as well as the
  // domain name id, which must be a decimal number, so a domain that moved to another bound
  // account is never touched through its old owner.
  bool InsertToMyDomainName(const MyDomainRecord& record);
  bool UpdateMyDomainName(const MyDomainRecord& record);  // the row of record.varnel_id
  bool DeleteFromMyDomainName(const std::u16string& domain_name_id,
                              const std::u16string& varnel_id);
  // Deletes every row of the account.
  bool DeleteAllOfAccount(const std::u16string& varnel_id);
  // Makes the table hold at most one row per account and domain name id, for good: a database
  // from before that rule loses its extra copies (the first stays) and gets the unique index
  // that the delivered database has. False, and nothing changed, when that cannot be written.
  bool EnsureOneRowPerDomain();

  // Sets record->row_id and, when the row exists, the fields from domain name to update time.
  // False when the read failed (a missing row is no failure).
  bool GetInfoByRowID(MyDomainRecord* record, int row_id);

  // Sort columns 0 to 11 are the page's list columns; anything else sorts by domain name.
  DomainFilter& filter() { return filter_; }
  const DomainFilter& filter() const { return filter_; }
  // Clears the criteria; the sort stays.
  void ResetFilter() { filter_.ResetCriteria(); }
  // The shared WHERE text plus the status, group and template criteria.
  std::u16string WhereClause() const;

  int GetCount();
  // Sends msg::kMyDomainRow with a const MyDomainRecord* for every row of the 1-based page of
  // kPageSize rows (page <= 0: every matching row), filtered and sorted, before it returns.
  void GetRowsByPage(int page);
  int GetTotalCount();

  // Expiry counts to the second, "remind_begin_days" (N) ahead. With N outside 1 to 60 the two
  // windowed counts are 0 and the reminder list stays empty.
  int GetWillExpireCount();  // from now to now + N days
  int GetExpiredCount();     // before now
  int GetRemindCount();      // before now + N days
  // Appends the rows expiring before now + N days; the owner is the account id.
  void GetWillExpireOfMine(std::vector<ReminderEntry>* entries);

  // Refill the distinct groups and templates, the empty one included.
  bool LoadGroup();
  bool LoadTemplate();
  const std::vector<std::u16string>& groups() const { return groups_; }
  const std::vector<std::u16string>& templates() const { return templates_; }

  void GetAllRowIDs(std::vector<int>* row_ids);
  void GetAllDomainName(std::vector<std::u16string>* names);

  // Reads for the exports and listings, as UTF-8 text in one read (TextRows). Cells 0 to 12 are
  // the columns of the owned domains' sheet: domain name, status, registrant organization and
  // name, registration and expiration date, template, group, name servers, expiry reminder,
  // auto-renewal, remarks and account id; ReadPage adds the rowid as cell 13. False when the
  // read failed.
  // The rows of these rowids in list order; a rowid whose row is gone is skipped.
  bool ReadRows(const std::vector<int>& row_ids, const TextRowVisit& visit);
  // The rows of the page as GetRowsByPage selects them.
  bool ReadPage(int page, const TextRowVisit& visit);
  // Only the domain name (cell 0) of the rows of the page, which the name index alone can give.
  bool ReadPageNames(int page, const TextRowVisit& visit);
  // Only the domain name (cell 0) of every row, as GetAllDomainName.
  bool ReadAllNames(const TextRowVisit& visit);

 private:
  MyDomainStore() = default;

  // "FROM my_domain_name ..." with the filter, the sort and the page's rows.
  std::u16string PageSource(int page) const;

  DomainFilter filter_;
  std::vector<std::u16string> groups_;
  std::vector<std::u16string> templates_;
};

}  // namespace tessaro
