#include <gtest/gtest.h>

#include "store/PageCursor.h"

namespace tessaro {
namespace {

TEST(PageCursorTest, PageCountOfRows) {
  const struct {
    int rows, page_size, pages;
  } kCases[] = {{0, 10000, 1},         {1, 10000, 1}, {10000, 10000, 1}, {10001, 10000, 2},
                {1000000, 10000, 100}, {50, 50, 1},   {51, 50, 2},       {-1, 50, 1}};
  for (const auto& c : kCases) {
    EXPECT_EQ(PageCursor::PageCount(c.rows, c.page_size), c.pages) << c.rows << "/" << c.page_size;
  }
}

// Deleting the rows of the last page moves back to the new last page; fewer deletions keep it.
TEST(PageCursorTest, TheCurrentPageStaysWithinTheRows) {
  PageCursor cursor(10000);
  EXPECT_EQ(cursor.current(), 1);
  EXPECT_EQ(cursor.count(), 1);
  EXPECT_FALSE(cursor.HasPrevious());
  EXPECT_FALSE(cursor.HasNext());
  cursor.SetRowCount(30001);
  EXPECT_EQ(cursor.count(), 4);
  ASSERT_TRUE(cursor.GoTo(4));
  EXPECT_TRUE(cursor.HasPrevious());
  EXPECT_FALSE(cursor.HasNext());
  cursor.SetRowCount(30000);
  EXPECT_EQ(cursor.current(), 3);
  EXPECT_EQ(cursor.count(), 3);
  ASSERT_TRUE(cursor.GoTo(2));
  cursor.SetRowCount(25000);
  EXPECT_EQ(cursor.current(), 2);
  cursor.SetRowCount(0);
  EXPECT_EQ(cursor.current(), 1);
  EXPECT_EQ(cursor.count(), 1);
}

TEST(PageCursorTest, GoesOnlyToPagesThatExist) {
  PageCursor cursor(50);
  cursor.SetRowCount(120);
  for (int page : {0, -1, 4}) {
    EXPECT_FALSE(cursor.GoTo(page)) << page;
    EXPECT_EQ(cursor.current(), 1);
  }
  EXPECT_TRUE(cursor.GoTo(3));
  EXPECT_EQ(cursor.current(), 3);
  // A row added to a full last page opens a page of its own.
  cursor.SetRowCount(150);
  cursor.AddPage();
  EXPECT_EQ(cursor.count(), 4);
  EXPECT_TRUE(cursor.GoTo(4));
}

// The jump box names a page by its leading digits; anything else names none.
TEST(PageCursorTest, TheJumpBoxNamesAPageWithinTheCount) {
  PageCursor cursor(10000);
  cursor.SetRowCount(50000);
  const struct {
    const char16_t* text;
    int page;
  } kCases[] = {{u"1", 1}, {u"5", 5},  {u" 3", 3}, {u"2页", 2}, {u"0", 0},
                {u"6", 0}, {u"-1", 0}, {u"", 0},   {u"abc", 0}, {u"99999999999", 0}};
  for (const auto& c : kCases) {
    EXPECT_EQ(cursor.PageNamed(c.text), c.page) << c.page;
  }
}

}  // namespace
}  // namespace tessaro
