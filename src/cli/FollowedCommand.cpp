/*
 * Runs the followed subcommands, which RunFollowed picks by the first word: list, add, remove and
 * requery. Each parses its own words with CliArgs and opens the database through
 * StoreCli::OpenDatabase only once its arguments check out. All of them then work on the
 * OtherDomainStore singleton. Rows go to standard output as JSON lines, while counts and per-item
 * complaints go to standard error. Partial trouble, such as a refused name, an unanswered query or
 * an unknown row id, ends in kExitSomeFailed; a database that refuses to store work ends in a
 * failure exit.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/Messages.h"
#include "base/Text.h"
#include "cli/CallbackSink.h"
#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "cli/NameList.h"
#include "cli/StopSignals.h"
#include "cli/StoreCli.h"
#include "cli/WhoisRecord.h"
#include "query/DomainName.h"
#include "query/WhoisClient.h"
#include "store/OtherDomainStore.h"

namespace tessaro::cli {
namespace {

// How often Requery checks whether the worker is still running and whether a stop signal came; a
// signal is acted on within about this long.
constexpr auto kStopPoll = std::chrono::milliseconds(100);

using StoreCli::StoreKind;

std::string RowLine(const WhoisResult& record) {
  return RecordLine(WhoisRecord(record), RecordFormat::kJsonl);
}

// Writes the row's line exactly as RecordLine builds it, adding nothing; Remove uses RowLine
// directly so it can print rows after deleting them.
void PrintRow(const WhoisResult& record) { std::cout << RowLine(record); }

// followed list [FILTER...]: the rows of the page (all by default), filtered and sorted.
int List(const std::vector<std::string>& words) {
  CliArgs args(words, StoreCli::FilterOptions(StoreKind::kFollowed),
               StoreCli::FilterFlags(StoreKind::kFollowed));
  if (!args.error().empty()) return UsageError("followed list: " + args.error());
  if (!args.positionals().empty()) {
    return UsageError("followed list: unexpected \"" + args.positionals().front() + "\"");
  }
  std::string error;
  if (!StoreCli::ApplyFilter(&args, StoreKind::kFollowed, &error)) {
    return UsageError("followed list: " + error);
  }
  const int page = StoreCli::Page(&args);
  if (!args.error().empty()) return UsageError("followed list: " + args.error());
  if (!StoreCli::OpenDatabase("followed list")) return kExitFailure;
  OtherDomainStore& store = OtherDomainStore::Instance();
  // Lines go out a buffer at a time, written straight from the rows' text.
  constexpr size_t kBufferBytes = 1 << 16;
  std::string out;
  JsonLineBuilder line;
  // Rows are appended to out as text, without building a WhoisResult per row, and out is flushed
  // each time it reaches 64 KiB.
  const bool read = store.ReadPage(page, [&](const TextRow& row) {
    AppendStoredRowLine(row, &line, &out);
    if (out.size() >= kBufferBytes) {
      std::cout << out;
      out.clear();
    }
    return true;
  });
  // This flush runs even when the read failed, so rows read before the failure are printed ahead
  // of the error.
  std::cout << out;
  if (!read) return Failure("followed list: the followed domains could not be read (see Test.log)");
  // The counts go to standard error so that standard output holds only JSON lines.
  std::cerr << store.GetCount() << " of " << store.GetTotalCount() << " followed domains match; "
            << store.GetWillExpireCount() << " expire soon, " << store.GetExpiredCount()
            << " expired\n";
  return kExitOk;
}

// The row ids among the words; false with the error for the user when a word is none.
bool ReadRowIds(const std::vector<std::string>& words, std::vector<int>* row_ids,
                std::string* error) {
  for (const std::string& word : words) {
    // The nine-digit limit keeps std::stoi inside int, since 999999999 fits. A sign, a space or
    // "12a" is refused before conversion. "0" passes here; what row 0 means is left to the store.
    if (word.empty() || word.size() > 9 ||
        word.find_first_not_of("0123456789") != std::string::npos) {
      *error = "\"" + word + "\" is no row id";
      return false;
    }
    row_ids->push_back(std::stoi(word));
  }
  return true;
}

// The names of the words and of --input, normalised; those that are no domain names are
// reported and counted in *refused. False when the input cannot be read.
bool ReadNamesToFollow(const CliArgs& args, std::vector<std::u16string>* names, int* refused) {
  const std::vector<std::string>& words = args.positionals();
  // The argument number in a refusal is 1-based and counts only the positional words.
  for (size_t i = 0; i < words.size(); ++i) {
    std::u16string name = DomainName::NormalizeQueryName(Utf8ToUtf16(words[i]));
    if (DomainName::IsDomainName(name)) {
      names->push_back(std::move(name));
    } else {
      ReportRefusedName("followed add: argument " + std::to_string(i + 1), Utf8ToUtf16(words[i]));
      ++*refused;
    }
  }
  const std::optional<std::string> input = args.Value("--input");
  // Without --input there is nothing to read, so only a failed read of the input returns false.
  // That is why Add can dereference the --input value when it reports the failure.
  return !input || ReadNames(*input, DomainName::IsDomainName, names, refused);
}

// Leaves out the names followed already and those listed twice, each said on standard error.
void DropFollowedNames(std::vector<std::u16string>* names) {
  std::vector<std::u16string> stored;
  OtherDomainStore::Instance().GetAllDomainName(&stored);
  // The set starts with the stored names and grows with each name kept, so a second copy in the
  // same list fails to insert and is dropped just like a stored one. erase_if keeps the survivors
  // in order. Example: with a.com stored, the names a.com, b.com, b.com keep only the first b.com.
  std::set<std::u16string> followed(stored.begin(), stored.end());
  std::erase_if(*names, [&followed](const std::u16string& name) {
    if (followed.insert(name).second) return false;
    std::cerr << "tessaro-cli: followed add: " << Utf16ToUtf8(name)
              << " is followed already; skipped (--duplicates adds it again)\n";
    return true;
  });
}

// followed add [--query] [--duplicates] [--input FILE|-] [NAME...]: follows the names, in one
// transaction, with their WHOIS data when --query is given; prints the new rows.
int Add(const std::vector<std::string>& words) {
  CliArgs args(words, {"--input"}, {"--query", "--duplicates"});
  if (!args.error().empty()) return UsageError("followed add: " + args.error());
  if (args.positionals().empty() && !args.Has("--input")) {
    return UsageError("followed add: give domain names or --input FILE");
  }
  std::vector<std::u16string> names;
  int refused = 0;
  if (!ReadNamesToFollow(args, &names, &refused)) {
    return Failure("followed add: cannot read " + SourceName(*args.Value("--input")));
  }
  if (!StoreCli::OpenDatabase("followed add")) return kExitFailure;
  // Without --duplicates the names are checked against the store before any query, so skipped
  // names cost no WHOIS query.
  if (!args.Has("--duplicates")) DropFollowedNames(&names);
  std::vector<WhoisResult> records(names.size());
  bool all_answered = true;
  for (size_t i = 0; i < names.size(); ++i) {
    records[i].domain = names[i];
    if (!args.Has("--query")) continue;
    // Each name gets a fresh client. The registrant status is taken from the client's state text
    // even when the query got no answer, and that row is still inserted.
    WhoisClient client;
    const int state = client.Query(names[i], &records[i]);
    records[i].registrant_status = client.StateText();
    if (IsUnanswered(state)) {
      std::cerr << "tessaro-cli: followed add: " << Utf16ToUtf8(names[i]) << ": no answer ("
                << StateName(state, true) << "); followed without WHOIS data\n";
      all_answered = false;
    }
  }
  OtherDomainStore& store = OtherDomainStore::Instance();
  std::vector<int> row_ids;
  // All records are inserted in one call; on failure nothing was stored, so the command stops
  // before printing anything.
  if (!store.InsertToOtherList(records, &row_ids)) {
    return Failure(
        "followed add: the database could not be written (another program may hold it); "
        "nothing was stored");
  }
  bool all_added = true;
  for (size_t i = 0; i < records.size(); ++i) {
    WhoisResult stored;
    // A row id of 0 marks a record the insert did not store. Every other row is read back, so the
    // printed line shows the row as stored, rowid included.
    if (row_ids[i] == 0 || !store.GetInfoByRowID(&stored, row_ids[i])) {
      std::cerr << "tessaro-cli: followed add: " << Utf16ToUtf8(records[i].domain)
                << " was not stored\n";
      all_added = false;
      continue;
    }
    PrintRow(stored);
  }
  // A record that was not stored gives 1; otherwise an unanswered query or a refused name gives
  // kExitSomeFailed.
  if (!all_added) return kExitFailure;
  return all_answered && refused == 0 ? kExitOk : kExitSomeFailed;
}

// followed requery (--all | ROWID...): queries the rows' domains anew and stores the results.
int Requery(const std::vector<std::string>& words) {
  CliArgs args(words, {}, {"--all"});
  if (!args.error().empty()) return UsageError("followed requery: " + args.error());
  // This is true when both or neither of --all and row ids are given. --all alone compares true
  // with false and passes, and so do row ids alone.
  if (args.Has("--all") == !args.positionals().empty()) {
    return UsageError("followed requery: give row ids or --all");
  }
  std::vector<int> row_ids;
  // With --all there are no positional words, so this leaves row_ids empty for GetAllRowIDs to
  // fill.
  if (std::string error; !ReadRowIds(args.positionals(), &row_ids, &error)) {
    return UsageError("followed requery: " + error);
  }
  if (!StoreCli::OpenDatabase("followed requery")) return kExitFailure;
  OtherDomainStore& store = OtherDomainStore::Instance();
  if (args.Has("--all")) store.GetAllRowIDs(&row_ids);
  std::atomic<int> done = 0;
  std::atomic<int> failed = 0;
  // Set from the finished message's wparam: the number of answers the worker could not store.
  std::atomic<std::intptr_t> unwritten = 0;
  CallbackSink sink([&](int message, std::intptr_t wparam) {
    if (message == msg::kRequeryDomainDone) ++done;
    if (message == msg::kRequeryDomainFailed) ++failed;
    if (message == msg::kRequeryFinished) unwritten = wparam;
  });
  // The rows are queued before the worker starts. set_running(true) also comes before the thread
  // is created, so the poll loop below cannot see running() as false and end before the worker has
  // begun.
  for (int row_id : row_ids) store.QueueForRequery(row_id);
  store.ClearStop();
  store.set_running(true);
  // The worker gets a thread of our own so that a stop signal can reach it; it stores what it
  // finished before it ends.
  CatchStopSignals();
  std::thread worker(&OtherDomainStore::RequeryWorker, &store);
  int signal = 0;
  while (store.running()) {
    std::this_thread::sleep_for(kStopPoll);
    // signal is set only once, so the stop is requested and announced on the first signal only;
    // the loop then waits for the worker to end.
    if (signal == 0 && (signal = StopSignal()) != 0) {
      store.RequestStop();
      std::cerr << "tessaro-cli: stopping after the query in progress\n";
    }
  }
  worker.join();
  ReleaseStopSignals();
  // Each row is read back after the worker has ended; a row id whose read leaves the domain empty
  // prints nothing.
  for (int row_id : row_ids) {
    WhoisResult record;
    store.GetInfoByRowID(&record, row_id);
    if (!record.domain.empty()) PrintRow(record);
  }
  std::cerr << done + failed << " re-queried, " << failed << " failed\n";
  if (unwritten > 0) {
    // What could not be stored is no success, however the run ended.
    return Failure(
        "followed requery: the database could not be written (another program may "
        "hold it, or the disk is full); " +
        std::to_string(unwritten) + " answers were not stored");
  }
  // Unstored answers take precedence and give a failure; next, a caught signal gives its stopped
  // status; last, failed domains give kExitSomeFailed.
  if (signal != 0) return StoppedExitStatus(signal);
  return failed == 0 ? kExitOk : kExitSomeFailed;
}

// followed remove ROWID...: stops following the rows, in one transaction; prints them as they
// were. Row ids that are not followed are reported and make the exit status 3.
int Remove(const std::vector<std::string>& words) {
  CliArgs args(words, {}, {});
  if (!args.error().empty()) return UsageError("followed remove: " + args.error());
  if (args.positionals().empty()) return UsageError("followed remove: give row ids");
  std::vector<int> row_ids;
  if (std::string error; !ReadRowIds(args.positionals(), &row_ids, &error)) {
    return UsageError("followed remove: " + error);
  }
  if (!StoreCli::OpenDatabase("followed remove")) return kExitFailure;
  OtherDomainStore& store = OtherDomainStore::Instance();
  std::vector<int> followed;
  std::vector<std::string> lines;
  bool all_followed = true;
  for (int row_id : row_ids) {
    WhoisResult record;
    // A failed read stops the command before anything is deleted; an empty domain marks a row id
    // that is not followed.
    if (!store.GetInfoByRowID(&record, row_id))
      return Failure("followed remove: cannot read the rows");
    if (record.domain.empty()) {
      std::cerr << "tessaro-cli: followed remove: row " << row_id << " is not followed\n";
      all_followed = false;
      continue;
    }
    followed.push_back(row_id);
    // The line is built before deletion so that the row can be printed as it was.
    lines.push_back(RowLine(record));
  }
  std::vector<int> deleted;
  // Skipped when none of the given rows is followed, so the store is never called with an empty
  // list.
  if (!followed.empty() && !store.DeleteFromOtherList(followed, &deleted)) {
    return Failure("followed remove: the database refused; nothing was removed");
  }
  for (size_t i = 0; i < followed.size(); ++i) {
    // Only rows the store reports as deleted are printed, in the order their row ids were given.
    if (std::find(deleted.begin(), deleted.end(), followed[i]) != deleted.end()) {
      std::cout << lines[i];
    }
  }
  // Fewer deletions than requests means the rest are still followed; the difference is reported
  // and the command exits 1.
  if (deleted.size() != followed.size()) {
    return Failure("followed remove: the database refused " +
                   std::to_string(followed.size() - deleted.size()) +
                   " of the rows; they are still followed");
  }
  return all_followed ? kExitOk : kExitSomeFailed;
}

}  // namespace

std::string FollowedHelp() {
  return "usage: tessaro-cli followed list [FILTER...]\n"
         "       tessaro-cli followed add [--query] [--duplicates] [--input FILE|-] [NAME...]\n"
         "       tessaro-cli followed remove ROWID...\n"
         "       tessaro-cli followed requery (--all | ROWID...)\n"
         "\n"
         "The followed domains: domains of others whose WHOIS data you keep. Rows are printed as\n"
         "JSON lines with the keys of every WHOIS result (see tessaro-cli --help), rowid set.\n"
         "  list     the rows, filtered and sorted (by domain unless --sort says otherwise); a\n"
         "           count goes to standard error\n"
         "  add      follow the names given and those of --input (a list read as query reads\n"
         "           lists; - for standard input), in one transaction; prints the new rows.\n"
         "           Names followed already are skipped unless --duplicates; words and lines\n"
         "           that are no domain names are refused (exit 3). With --query each name is\n"
         "           queried once first and its WHOIS data stored (exit 3 when one got no\n"
         "           answer)\n"
         "  remove   stop following the rows; prints them as they were; exit 3 when a row id\n"
         "           is not followed\n"
         "  requery  query the rows' domains anew (up to 30 attempts while the network fails)\n"
         "           and store the answers; a domain without an answer keeps its stored data\n"
         "           (exit 3); Ctrl+C, SIGTERM or SIGHUP stops after the query in progress and\n"
         "           stores what was answered (exit 128 + signal)\n"
         "  remove and requery exit 1 when the database refused to store part of their work\n"
         "\n"
         "FILTER (list; export followed takes them too):\n" +
         StoreCli::FilterHelp(StoreKind::kFollowed);
}

int RunFollowed(const std::vector<std::string>& args) {
  const std::string sub = args.empty() ? "" : args.front();
  // With no words there is nothing to drop and sub stays empty, which falls through to the usage
  // error.
  const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
  if (sub == "list") return List(rest);
  if (sub == "add") return Add(rest);
  if (sub == "remove") return Remove(rest);
  if (sub == "requery") return Requery(rest);
  return UsageError("followed: say list, add, remove or requery");
}

}  // namespace tessaro::cli
