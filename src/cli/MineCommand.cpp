#include <iostream>
#include <string>
#include <vector>

#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "cli/CallbackSink.h"
#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "cli/StoreCli.h"
#include "store/MyDomainStore.h"

namespace tessaro::cli {
namespace {

constexpr int kNoGroupText = 401;

const std::vector<StoreCli::SortColumn> kSortColumns = {{"domain", 0},
                                                        {"status", 1},
                                                        {"registrant_organization", 2},
                                                        {"registrant_name", 3},
                                                        {"registration_date", 4},
                                                        {"expiration_date", 5},
                                                        {"template", 6},
                                                        {"group", 7},
                                                        {"name_server", 8},
                                                        {"auto_renew", 9},
                                                        {"remarks", 10},
                                                        {"account", 11}};

// mine list [FILTER...] [--status S] [--group G | --no-group] [--template T]: the owned domains
// of the page (all by default), filtered and sorted.
int List(const std::vector<std::string>& words) {
  std::set<std::string> options = StoreCli::FilterOptions();
  options.insert({"--status", "--group", "--template"});
  CliArgs args(words, options, {"--desc", "--no-group"});
  if (!args.error().empty()) return UsageError("mine list: " + args.error());
  if (!args.positionals().empty()) {
    return UsageError("mine list: unexpected \"" + args.positionals().front() + "\"");
  }
  if (args.Has("--group") && args.Has("--no-group")) {
    return UsageError("mine list: --group and --no-group exclude each other");
  }
  MyDomainStore& store = MyDomainStore::Instance();
  DomainFilter& filter = store.filter();
  std::string error;
  if (!StoreCli::ApplyFilter(&args, kSortColumns, &filter, &error)) {
    return UsageError("mine list: " + error);
  }
  filter.status = Utf8ToUtf16(args.Value("--status").value_or(""));
  filter.template_name = Utf8ToUtf16(args.Value("--template").value_or(""));
  filter.group = args.Has("--no-group") ? StrRes::Instance().Get(kNoGroupText)
                                        : Utf8ToUtf16(args.Value("--group").value_or(""));
  const int page = StoreCli::Page(&args);
  if (!args.error().empty()) return UsageError("mine list: " + args.error());
  if (!StoreCli::OpenDatabase("mine list")) return kExitFailure;
  CallbackSink sink([](int message, std::intptr_t wparam) {
    if (message == msg::kMyDomainRow) {
      const auto& record = *reinterpret_cast<const MyDomainRecord*>(wparam);
      std::cout << RecordLine(StoreCli::MyDomainOutput(record), RecordFormat::kJsonl);
    }
  });
  store.GetRowsByPage(page);
  std::cerr << store.GetCount() << " of " << store.GetTotalCount() << " owned domains match; "
            << store.GetWillExpireCount() << " expire soon, " << store.GetExpiredCount()
            << " expired\n";
  return kExitOk;
}

}  // namespace

int RunMine(const std::vector<std::string>& args) {
  if (args.empty() || args.front() != "list") return UsageError("mine: say list");
  return List({args.begin() + 1, args.end()});
}

}  // namespace tessaro::cli
