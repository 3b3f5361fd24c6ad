#pragma once

#include <string_view>

namespace tessaro {

// Which page of a filtered, paged list a page shows: 1-based, always within 1 to the page count,
// and an empty list still has one page. The list pages keep one each (followed domains: pages of
// 10,000 rows; owned domains: 50).
class PageCursor {
 public:
  explicit PageCursor(int page_size) : page_size_(page_size) {}

  // The number of pages `rows` rows take: (rows - 1) / page size + 1, and 1 for no rows.
  static int PageCount(int rows, int page_size);

  // Takes the list's new row count; the current page stays unless it is beyond the last page,
  // which it then becomes.
  void SetRowCount(int rows);
  // Adds an empty page after the last one, for a row about to be added when the last page is
  // full.
  void AddPage() { ++count_; }
  // Makes `page` current; false, and nothing changes, when it lies outside 1 to the page count.
  bool GoTo(int page);

  // The page a jump box's text names, read as a stream reads a number (leading blanks, then the
  // leading digits: "12页" names 12); 0 when it names none within 1 to the page count.
  int PageNamed(std::u16string_view text) const;

  int current() const { return current_; }
  int count() const { return count_; }
  int page_size() const { return page_size_; }
  bool HasPrevious() const { return current_ > 1; }
  bool HasNext() const { return current_ < count_; }

 private:
  int page_size_;
  int current_ = 1;
  int count_ = 1;
};

}  // namespace tessaro
