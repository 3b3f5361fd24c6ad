// The my-domains page on a table of 100,000 owned domains, offscreen with the installed skin, the
// page hosted in the program's main window; each time runs from the user's click to the painted
// window:
// - the page's first show (counters, page count and the first page);
// - a search with a keyword (count and first page of the matches);
// - a jump to the last page;
// - a click on the expiration-date header (sorted first page).
// Beside each, the same store calls without a window, so the page's own share shows as the
// ratio page / store.
//
//   cmake --build build --target my_domains_page_bench && build/bench/my_domains_page_bench

#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "PageBenchProgram.h"
#include "app/CMainDlg.h"
#include "base/MessageSink.h"
#include "base/Messages.h"
#include "base/TextFormat.h"
#include "pages/CDialogMyDomainName.h"
#include "skin/CSKHeaderCtrl.h"
#include "skin/CSKListCtrl.h"
#include "store/MyDomainStore.h"
#include "store/SqliteDb.h"

namespace tessaro {
namespace {

constexpr int kRows = 100'000;
constexpr char kKeyword[] = "ab";
constexpr int kExpirationColumn = 5;

// Random hex prefixes of 3 to 10 characters, four suffixes, the ten states, groups, templates,
// registration dates over ten years and expiration dates two years around today.
void FillTable() {
  const std::u16string sql = FormatText(
      u"WITH RECURSIVE seq(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM seq WHERE i < %d) "
      u"INSERT INTO my_domain_name(domain_name_id, domain_name, prefix, suffix, status, "
      u"registrant_organization, registrant_name, registration_date, expiration_date, template, "
      u"my_group, name_server, is_regist_remind, is_auto_renew, name_remarks, varnel_id, "
      u"record_update_time) "
      u"SELECT i, p || s, p, s, CASE i %% 3 WHEN 0 THEN '正常' WHEN 1 THEN '已过期' ELSE '赎回期' "
      u"END, 'Organisation ' || (i %% 1000), 'Registrant ' || i, "
      u"datetime('now', '-' || (abs(r) %% 3650) || ' days'), "
      u"datetime('now', ((abs(r / 7) %% 1460) - 730) || ' days', (abs(r) %% 86400) || ' seconds'), "
      u"'模板' || (i %% 5), CASE i %% 4 WHEN 0 THEN '' ELSE '分组' || (i %% 4) END, '默认DNS', "
      u"'是', CASE i %% 2 WHEN 0 THEN '是' ELSE '否' END, '备注' || i, 'bench' || (i %% 3), "
      u"datetime('now') "
      u"FROM (SELECT i, substr(lower(hex(randomblob(5))), 1, 3 + i %% 8) AS p, CASE i %% 4 WHEN 0 "
      u"THEN '.com' WHEN 1 THEN '.net' WHEN 2 THEN '.cn' ELSE '.com.cn' END AS s, random() AS r "
      u"FROM seq);",
      {std::int64_t{kRows}});
  if (SqliteDb::Exec(SqliteDb::Handle(), sql) != 0) {
    std::cerr << "my_domains_page_bench: cannot fill the table\n";
    std::exit(1);
  }
}

// The main window with the my-domains page.
struct MainWindow : bench::PageBenchWindow {
  void ShowPage() {
    OpenPage(1262);
    Paint();
  }
  CDialogMyDomainName* Page() const {
    return static_cast<CDialogMyDomainName*>(window.Page(CMainDlg::kMyDomainsPage));
  }
  CSKListCtrl* List() const { return Page()->Control<CSKListCtrl>(1182); }
  void TypeAndEnter(int id, const QString& text, bool enter) {
    auto* edit = Page()->Control<QLineEdit>(id);
    edit->setText(text);
    if (enter) QTest::keyClick(edit, Qt::Key_Return);
  }
};

// Stands in for the page when the store is timed alone: takes every delivered row (a copy).
class CountingSink final : public MessageSink {
 public:
  CountingSink() { MessageSink::SetMain(this); }
  ~CountingSink() override { MessageSink::SetMain(nullptr); }
  void Post(int, std::intptr_t, std::intptr_t) override {}
  std::intptr_t Send(int message, std::intptr_t wparam, std::intptr_t) override {
    if (message == msg::kMyDomainRow) {
      last_ = *reinterpret_cast<const MyDomainRecord*>(wparam);
      ++rows_;
    }
    return 0;
  }
  long rows_ = 0;

 private:
  MyDomainRecord last_;
};

void ResetStore() {
  MyDomainStore& store = MyDomainStore::Instance();
  store.ResetFilter();
  store.filter().sort_column = 0;
  store.filter().ascending = true;
}

void BM_FirstShow(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    ResetStore();
    auto main = std::make_unique<MainWindow>();
    state.ResumeTiming();
    main->ShowPage();
    state.PauseTiming();
    if (main->List()->ItemCount() != MyDomainStore::kPageSize) state.SkipWithError("no page");
    main.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstShow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreFirstShow(benchmark::State& state) {
  ResetStore();
  CountingSink sink;
  MyDomainStore& store = MyDomainStore::Instance();
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetCount());
    store.GetRowsByPage(1);
    benchmark::DoNotOptimize(store.GetTotalCount() + store.GetWillExpireCount() +
                             store.GetExpiredCount());
  }
}
BENCHMARK(BM_StoreFirstShow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KeywordSearch(benchmark::State& state) {
  ResetStore();
  MainWindow main;
  main.ShowPage();
  main.TypeAndEnter(1193, QString::fromLatin1(kKeyword), false);
  int matches = 0;
  for (auto _ : state) {
    main.Click(main.Page()->Control(1203));
    main.Paint();
    matches = main.Page()->Cursor().count();
  }
  state.counters["pages"] = matches;
}
BENCHMARK(BM_KeywordSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreKeywordSearch(benchmark::State& state) {
  ResetStore();
  CountingSink sink;
  MyDomainStore& store = MyDomainStore::Instance();
  store.filter().keyword = u"ab";
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetCount());
    store.GetRowsByPage(1);
  }
  ResetStore();
}
BENCHMARK(BM_StoreKeywordSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JumpToLastPage(benchmark::State& state) {
  ResetStore();
  MainWindow main;
  main.ShowPage();
  const int last = main.Page()->Cursor().count();
  for (auto _ : state) {
    state.PauseTiming();
    main.TypeAndEnter(1180, QStringLiteral("1"), true);
    main.Paint();
    state.ResumeTiming();
    main.TypeAndEnter(1180, QString::number(last), true);
    main.Paint();
  }
  if (main.Page()->Cursor().current() != last) state.SkipWithError("not on the last page");
}
BENCHMARK(BM_JumpToLastPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreLastPage(benchmark::State& state) {
  ResetStore();
  CountingSink sink;
  for (auto _ : state) MyDomainStore::Instance().GetRowsByPage(kRows / MyDomainStore::kPageSize);
}
BENCHMARK(BM_StoreLastPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortByExpiration(benchmark::State& state) {
  ResetStore();
  MainWindow main;
  main.ShowPage();
  CSKHeaderCtrl* header = main.List()->Header();
  const QPoint column(header->sectionViewportPosition(kExpirationColumn) + 10, 10);
  for (auto _ : state) {
    // Each click turns the direction; both directions are timed alike.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, column);
    main.Paint();
  }
  if (MyDomainStore::Instance().filter().sort_column != kExpirationColumn) {
    state.SkipWithError("the list was not sorted");
  }
}
BENCHMARK(BM_SortByExpiration)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreSortedPage(benchmark::State& state) {
  ResetStore();
  CountingSink sink;
  MyDomainStore& store = MyDomainStore::Instance();
  store.filter().sort_column = kExpirationColumn;
  for (auto _ : state) {
    store.filter().ascending = !store.filter().ascending;
    store.GetRowsByPage(1);
  }
  ResetStore();
}
BENCHMARK(BM_StoreSortedPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tessaro

int main(int argc, char** argv) {
  tessaro::bench::PageBenchProgram program(argc, argv);
  tessaro::FillTable();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
