/*
 * Checks StoreSql::InTransaction through the followed-domain store. The bool that the work returns
 * decides between commit and rollback, and a thrown exception rolls the work back and then
 * propagates to the caller. A nested call undoes only its own writes, unless the outer transaction
 * fails. The tests expect the table to be empty at the start of each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "store/OtherDomainStore.h"
#include "store/StoreSql.h"
#include "store/StoreTestSupport.h"

namespace tessaro {
namespace {

using test::Delivered;
using test::Followed;
using test::TempProgramDir;

class TransactionTest : public testing::Test {
 protected:
  bool Insert(const char16_t* name) { return followed_.InsertToOther(Followed(name)); }
  int Rows() { return followed_.GetTotalCount(); }

  TempProgramDir dir_{Delivered()};
  // dir_ is declared first, so it is built before Instance() is called and torn down after the
  // test body ends.
  OtherDomainStore& followed_ = OtherDomainStore::Instance();
};

TEST_F(TransactionTest, WorkThatThrowsIsRolledBackAndTheErrorGoesOn) {
  EXPECT_THROW(StoreSql::InTransaction([&]() -> bool {
                 Insert(u"a.com");
                 throw std::runtime_error("reply broke");
               }),
               std::runtime_error);
  // The row inserted before the throw is gone.
  EXPECT_EQ(Rows(), 0);
  // The connection is out of the transaction: the next one begins and commits.
  EXPECT_TRUE(StoreSql::InTransaction([&] { return Insert(u"b.com"); }));
  EXPECT_EQ(Rows(), 1);
}

TEST_F(TransactionTest, EndsAsItsWorkSays) {
  // "&& false" makes the work report failure after a successful insert, so the rollback has a
  // written row to undo.
  EXPECT_FALSE(StoreSql::InTransaction([&] { return Insert(u"a.com") && false; }));
  EXPECT_EQ(Rows(), 0);
  EXPECT_TRUE(StoreSql::InTransaction([&] { return Insert(u"a.com"); }));
  EXPECT_EQ(Rows(), 1);
}

TEST_F(TransactionTest, ATransactionInsideAnotherUndoesOnlyItsOwnWork) {
  EXPECT_TRUE(StoreSql::InTransaction([&] {
    Insert(u"outer.com");
    // The inner rollback drops only inner.com; outer.com, written earlier in the outer
    // transaction, survives.
    EXPECT_FALSE(StoreSql::InTransaction([&] { return Insert(u"inner.com") && false; }));
    EXPECT_TRUE(StoreSql::InTransaction([&] { return Insert(u"kept.com"); }));
    return true;
  }));
  std::vector<std::u16string> names;
  followed_.GetAllDomainName(&names);
  // Sorted so the comparison does not depend on the order in which the store returns names.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"kept.com", u"outer.com"}));

  // An outer transaction that fails takes its inner ones with it.
  EXPECT_FALSE(StoreSql::InTransaction([&] {
    // The inner call commits and reports true, yet the outer failure still discards gone.com, so
    // the count stays at the two earlier rows.
    EXPECT_TRUE(StoreSql::InTransaction([&] { return Insert(u"gone.com"); }));
    return false;
  }));
  EXPECT_EQ(Rows(), 2);
}

TEST_F(TransactionTest, InsertListStoresEveryRecordInOrderWithItsRowId) {
  std::vector<int> row_ids;
  ASSERT_TRUE(followed_.InsertToOtherList({Followed(u"x.com"), Followed(u"y.com")}, &row_ids));
  ASSERT_EQ(row_ids.size(), 2u);
  EXPECT_EQ(followed_.GetNameByRowID(row_ids[0]), u"x.com");
  EXPECT_EQ(followed_.GetNameByRowID(row_ids[1]), u"y.com");
}

}  // namespace
}  // namespace tessaro
