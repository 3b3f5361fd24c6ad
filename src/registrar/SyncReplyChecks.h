#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "store/MyDomainRecord.h"

// What the synchronisation holds the registrar's replies to before anything of them is written.
// A reply that fails a check ends the account's run with MalformedReply naming what is wrong; the
// account's rows and update time stay as they were, and the next run asks again.
namespace tessaro::SyncReplyChecks {

// More domains than one account can hold in this program's memory at once.
inline constexpr std::int64_t kMaxDomainCount = 1000000;

// The count reply: a domain count from 0 to kMaxDomainCount and the page count that fits it,
// ceil(count / page_size).
void CheckCount(std::int64_t pages, std::int64_t count, int page_size);

// A listing (all records, or the name list) of the counted domains, page by page.
class Listing {
 public:
  // pages: how many pages will be asked for; capacity: how many entries each may hold.
  Listing(std::int64_t count, int pages, int capacity);

  // Page number `page` (from 1) arrived with `entries` entries; throws when that is more than a
  // page may hold.
  void BeginPage(int page, std::size_t entries);
  // A domain id of the page; true when it is new. Throws when it is no decimal number.
  bool AddId(const std::u16string& id);
  // The page's ids are in; throws when the pages left could no longer bring the distinct domains
  // up to the count (a registrar that answers every page with the first stops here).
  void EndPage(int page) const;
  // Throws unless exactly the counted domains arrived.
  void CheckComplete() const;

 private:
  std::int64_t count_;
  int pages_;
  int capacity_;
  std::set<std::u16string> ids_;
};

// A domain record of a list or details reply: a decimal domain id and a domain name.
void CheckRecord(const MyDomainRecord& record);

}  // namespace tessaro::SyncReplyChecks
