#pragma once

#include <optional>
#include <string>
#include <vector>

#include "registrar/AccountRecord.h"

// The registrar accounts bound to this installation: the table account_info and its
// process-wide mirror, the account list, loaded from the database on first use. The list is
// guarded by a lock: the synchronisation worker sets the two times while the UI thread reads.
// Add and Remove run on the UI thread, never while a synchronisation runs.
namespace tessaro::AccountStore {

// A copy of the account list.
std::vector<AccountRecord> Accounts();
// Fills the list with the rows of account_info, in table order, one entry per id (a repeated row
// of an older database is left out). False when the query cannot be prepared; the list then
// holds what was read.
bool Load();
int Count();
// Whether an account has exactly this id (byte-equal UTF-8, so case-sensitive).
bool Contains(const std::u16string& varnel_id);
// The account at index, with its plain password or an empty one; nothing when out of range.
std::optional<AccountEntry> Get(int index, bool with_password);

// Binds an account: row and list entry together, or neither when the row cannot be written.
// Empty id or password: false. An id is bound once: whether the table holds it already is
// decided inside the transaction that writes the row, so two processes binding the same id at
// once bind it once; the one that finds it bound gets false and its list reloaded from the
// table, so Contains then tells the caller why.
bool Add(const std::u16string& varnel_id, const std::u16string& password);
// Removes the account and its owned domains in one transaction; any failure rolls back and
// leaves list and tables as they were (logged "DeleteFromMyDomainName() error:").
bool Remove(const std::u16string& varnel_id);

// Signs in at the registrar: password key, then password check. On success the process holds
// the login cookie of this account. False with the text to show in *message.
bool VerifyAccount(std::u16string* message, const std::u16string& varnel_id,
                   const std::u16string& password);

// Set the times of the first account with this id in the list, then its row (also when the
// list has no such account). False, logged, when the row could not be updated.
bool SetAccountUpdateTime(const std::string& update_time, const std::string& varnel_id);
bool SetAccountSynchronizationTime(const std::string& varnel_id);
// The account's two times as its row in account_info holds them now (another process may have
// changed them since the list was loaded). False when there is no such row or it cannot be read.
bool StoredTimes(const std::u16string& varnel_id, std::u16string* update_time,
                 std::u16string* synchronization_time);
// Puts the list's times back after the caller rolled back a transaction that set them, or in
// line with StoredTimes.
void RestoreTimes(const std::string& varnel_id, const std::string& update_time,
                  const std::string& synchronization_time);

}  // namespace tessaro::AccountStore
