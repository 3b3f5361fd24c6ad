/*
 * Checks the registrar's replies against one another before they are written. CheckCount ties the
 * page count to the domain count. A Listing follows one walk of pages through BeginPage, AddId for
 * each id and EndPage, then CheckComplete, and CheckRecord vets each record. Every failed check
 * throws MalformedReply with a message naming the numbers involved.
 */
#include "registrar/SyncReplyChecks.h"

#include "base/Text.h"
#include "registrar/MalformedReply.h"
#include "store/SqlText.h"

namespace tessaro::SyncReplyChecks {
namespace {

std::string Number(std::int64_t value) { return std::to_string(value); }

void CheckId(const std::u16string& id) {
  if (!SqlText::IsDecimalId(id)) {
    throw MalformedReply("a domain id is no decimal number: \"" + Utf16ToUtf8(id) + "\"");
  }
}

}  // namespace

void CheckCount(std::int64_t pages, std::int64_t count, int page_size) {
  if (count < 0 || count > kMaxDomainCount) {
    throw MalformedReply("the registrar counts " + Number(count) + " domains, not 0 to " +
                         Number(kMaxDomainCount));
  }
  // Ceiling division: 1001 domains in pages of 500 need (1001 + 499) / 500 = 3 pages, and 0
  // domains need 0.
  const std::int64_t fitting = (count + page_size - 1) / page_size;
  if (pages != fitting) {
    throw MalformedReply("the registrar counts " + Number(count) + " domains in " + Number(pages) +
                         " pages of " + Number(page_size) + ", not " + Number(fitting));
  }
}

Listing::Listing(std::int64_t count, int pages, int capacity)
    : count_(count), pages_(pages), capacity_(capacity) {}

void Listing::BeginPage(int page, std::size_t entries) {
  if (entries > static_cast<std::size_t>(capacity_)) {
    throw MalformedReply("page " + Number(page) + " holds " + Number(entries) +
                         " entries, more than the " + Number(capacity_) + " asked for");
  }
}

void Listing::EndPage(int page) const {
  // Example: count 1200 in 3 pages of 500; if page 2 repeats page 1's 500 ids, 500 + 500 * 1 =
  // 1000 is below 1200 and the walk stops before page 3.
  const std::int64_t reachable =
      static_cast<std::int64_t>(ids_.size()) + std::int64_t{capacity_} * (pages_ - page);
  if (reachable < count_) {
    throw MalformedReply(Number(static_cast<std::int64_t>(ids_.size())) +
                         " distinct domains after page " + Number(page) + " of " + Number(pages_) +
                         " cannot reach the " + Number(count_) + " the registrar counted");
  }
}

bool Listing::AddId(const std::u16string& id) {
  CheckId(id);
  // A repeated id is no error here; the return value tells it apart, and only distinct ids count
  // toward the total.
  return ids_.insert(id).second;
}

void Listing::CheckComplete() const {
  if (static_cast<std::int64_t>(ids_.size()) != count_) {
    throw MalformedReply(Number(static_cast<std::int64_t>(ids_.size())) +
                         " distinct domains arrived in " + Number(pages_) +
                         " pages where the registrar counted " + Number(count_));
  }
}

void CheckRecord(const MyDomainRecord& record) {
  CheckId(record.domain_name_id);
  if (record.domain_name.empty()) {
    throw MalformedReply("the domain record " + Utf16ToUtf8(record.domain_name_id) +
                         " has no domain name");
  }
}

}  // namespace tessaro::SyncReplyChecks
