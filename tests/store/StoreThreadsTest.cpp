// The UI thread and a background worker on one database file, as the desktop program runs them:
// what one thread writes, rolls back or reads never takes in or holds up the other's work
// beyond the other's own write lock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "base/Messages.h"
#include "base/Text.h"
#include "store/MyDomainStore.h"
#include "store/OtherDomainStore.h"
#include "store/StoreSql.h"
#include "store/StoreTestSupport.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;
using test::Delivered;
using test::Followed;
using test::Owned;
using test::TempProgramDir;

std::u16string Numbered(const char16_t* stem, int number) {
  return stem + Utf8ToUtf16(std::to_string(number)) + u".com";
}

class StoreThreadsTest : public testing::Test {
 protected:
  // Runs a synchronisation-like transaction on a worker thread: it writes owned rows, tells the
  // test it holds the transaction, keeps it open for `hold` and then commits or rolls back.
  std::thread HoldTransaction(std::chrono::milliseconds hold, bool commit,
                              std::promise<void>* holding) {
    return std::thread([this, hold, commit, holding] {
      StoreSql::InTransaction([&] {
        EXPECT_TRUE(owned_.InsertToMyDomainName(Owned(1, u"owned.com")));
        holding->set_value();
        std::this_thread::sleep_for(hold);
        return commit;
      });
    });
  }

  TempProgramDir dir_{Delivered()};
  OtherDomainStore& followed_ = OtherDomainStore::Instance();
  MyDomainStore& owned_ = MyDomainStore::Instance();
};

TEST_F(StoreThreadsTest, RollbackOfAWorkersTransactionKeepsWhatTheUiThreadAdded) {
  std::promise<void> holding;
  std::thread sync = HoldTransaction(200ms, false, &holding);
  holding.get_future().wait();
  int row_id = 0;
  EXPECT_TRUE(followed_.InsertToOther(Followed(u"kept.com"), &row_id));
  sync.join();

  EXPECT_EQ(followed_.GetNameByRowID(row_id), u"kept.com");
  EXPECT_EQ(followed_.GetTotalCount(), 1);
  EXPECT_EQ(owned_.GetTotalCount(), 0);  // the worker's own rows went back
}

TEST_F(StoreThreadsTest, BatchWriteWaitsForAnotherThreadsTransactionInsteadOfFailing) {
  std::vector<int> row_ids;
  ASSERT_TRUE(followed_.InsertToOtherList({Followed(u"a.com"), Followed(u"b.com")}, &row_ids));
  std::vector<WhoisResult> results;
  for (int row_id : row_ids) {
    WhoisResult result = Followed(followed_.GetNameByRowID(row_id), u"2031-01-01");
    result.row_id = Utf8ToUtf16(std::to_string(row_id));
    results.push_back(result);
  }
  std::promise<void> holding;
  std::thread sync = HoldTransaction(200ms, true, &holding);
  holding.get_future().wait();
  std::future<bool> requery =
      std::async(std::launch::async, [&] { return followed_.UpdateOtherList(results); });
  EXPECT_TRUE(requery.get());
  sync.join();

  for (int row_id : row_ids) {
    WhoisResult stored;
    ASSERT_TRUE(followed_.GetInfoByRowID(&stored, row_id));
    EXPECT_EQ(stored.expiration_date, u"2031-01-01");
  }
  EXPECT_EQ(owned_.GetTotalCount(), 1);
}

TEST_F(StoreThreadsTest, EveryInsertGetsTheRowIdOfItsOwnRow) {
  constexpr int kFollowed = 300;
  std::atomic<bool> done{false};
  std::atomic<int> owned_rows{0};
  std::thread sync([&] {
    for (int batch = 0; !done; ++batch) {
      StoreSql::InTransaction([&] {
        for (int i = 0; i < 20; ++i) {
          owned_.InsertToMyDomainName(Owned(batch * 20 + i, Numbered(u"owned", batch * 20 + i)));
        }
        return true;
      });
      owned_rows += 20;
    }
  });
  std::vector<int> row_ids;
  for (int i = 0; i < kFollowed; ++i) {
    int row_id = 0;
    ASSERT_TRUE(followed_.InsertToOther(Followed(Numbered(u"followed", i)), &row_id));
    row_ids.push_back(row_id);
  }
  done = true;
  sync.join();

  for (int i = 0; i < kFollowed; ++i) {
    EXPECT_EQ(followed_.GetNameByRowID(row_ids[i]), Numbered(u"followed", i)) << i;
  }
  EXPECT_EQ(followed_.GetTotalCount(), kFollowed);
  EXPECT_EQ(owned_.GetTotalCount(), owned_rows.load());
}

// The page takes its time over each delivered row; a worker's write in the middle of the load
// must finish while the page is still taking rows, not after the load.
TEST_F(StoreThreadsTest, AWorkerWritesWhileAPageLoadDoesItsPerRowWork) {
  constexpr int kRows = 1301;
  std::vector<WhoisResult> rows;
  for (int i = 0; i < kRows; ++i) rows.push_back(Followed(Numbered(u"row", i)));
  ASSERT_TRUE(followed_.InsertToOtherList(rows));

  test::RecordingMessageSink sink;
  int delivered = 0;
  std::future<bool> write;
  bool written_during_load = false;
  sink.SetSendHandler([&](int message, std::intptr_t, std::intptr_t) -> std::intptr_t {
    if (message != msg::kFollowedRow) return 0;
    if (++delivered == 10) {
      write = std::async(std::launch::async,
                         [this] { return owned_.InsertToMyDomainName(Owned(9, u"new.com")); });
    }
    if (delivered == 20) written_during_load = write.wait_for(10s) == std::future_status::ready;
    std::this_thread::sleep_for(100us);
    return 0;
  });
  followed_.GetRowsByPage(0);

  EXPECT_EQ(delivered, kRows);
  EXPECT_TRUE(written_during_load);
  EXPECT_TRUE(write.get());
  EXPECT_EQ(owned_.GetTotalCount(), 1);
}

// A page learns from the data version whether another thread or program wrote since it loaded;
// what its own thread writes it knows already.
TEST_F(StoreThreadsTest, DataVersionMovesOnlyForOtherConnectionsWrites) {
  const long long first = SqliteDb::DataVersion();
  EXPECT_TRUE(followed_.InsertToOther(Followed(u"own.com")));
  EXPECT_EQ(SqliteDb::DataVersion(), first);
  std::thread([this] { EXPECT_TRUE(followed_.InsertToOther(Followed(u"worker.com"))); }).join();
  const long long after_worker = SqliteDb::DataVersion();
  EXPECT_NE(after_worker, first);
  sqlite3* other_program = nullptr;
  ASSERT_EQ(sqlite3_open("sqlite.dll", &other_program), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other_program, "DELETE FROM other;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other_program);
  EXPECT_NE(SqliteDb::DataVersion(), after_worker);
  EXPECT_EQ(followed_.GetTotalCount(), 0);
}

}  // namespace
}  // namespace tessaro
