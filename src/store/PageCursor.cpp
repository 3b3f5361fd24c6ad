/*
 * Computes page counts and keeps a paged list's current page within 1 to the page count.
 */
#include "store/PageCursor.h"

#include <string>

#include "store/SqlText.h"

namespace tessaro {

int PageCursor::PageCount(int rows, int page_size) {
  // With 10,000 rows per page, 10,001 rows give 10,000 / 10,000 + 1 = 2 pages.
  return rows <= 0 ? 1 : (rows - 1) / page_size + 1;
}

void PageCursor::SetRowCount(int rows) {
  count_ = PageCount(rows, page_size_);
  if (current_ > count_) current_ = count_;
}

bool PageCursor::GoTo(int page) {
  if (page < 1 || page > count_) return false;
  current_ = page;
  return true;
}

int PageCursor::PageNamed(std::u16string_view text) const {
  const int page = SqlText::ParseDecimal(std::u16string(text));
  return page >= 1 && page <= count_ ? page : 0;
}

}  // namespace tessaro
