/*
 * Turns the command-line filter options into the DomainFilter held by the followed-domain or
 * owned-domain store, then reads the selected page back by letting the store's GetRowsByPage post
 * each row to a short-lived CallbackSink. ApplyFilter writes into the store's own filter object,
 * so it runs before the row readers. OpenDatabase opens the handle up front and turns the two
 * kinds of open failure into one message each. The rest builds the help text for these options and
 * turns owned domains and accounts into output records and lines.
 */
#include "cli/StoreCli.h"

#include <json/json.h>

#include <charconv>
#include <iostream>
#include <stdexcept>

#include "base/DataDir.h"
#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "cli/CallbackSink.h"
#include "cli/WhoisRecord.h"
#include "store/MyDomainStore.h"
#include "store/OtherDomainStore.h"
#include "store/SqliteDb.h"

namespace tessaro::cli::StoreCli {
namespace {

// Upper bound for --min-length and --max-length, matching the 0-63 in the help text.
constexpr int kMaxPrefixLength = 63;
// Column where option descriptions start in FilterHelp: "  --sort COLUMN [--desc]" plus its
// padding is 33 characters, so wrapped sort-column lines line up under the first.
constexpr size_t kHelpIndent = 33;
// Widest a line of the sort-column list may grow before FilterHelp starts a new one.
constexpr size_t kHelpColumnsWidth = 56;
// StrRes entry whose text --no-group puts into the filter's group field.
constexpr int kNoGroupText = 401;
// The far ends of an open date range: below and above every stored date, above the empty text.
constexpr char16_t kEarliestDay[] = u"0000-01-01";
constexpr char16_t kLatestDay[] = u"9999-12-31";

// A sort column by the name the user types, and the store's number for it.
struct SortColumn {
  const char* name;
  int number;
};

// The followed domains' page sorts by its columns 1-10: the stored fields from domain to name
// servers.
const std::vector<SortColumn>& FollowedSortColumns() {
  // Built once on first use; column c takes its name from WhoisFieldKey(c + 1), so column 1 is
  // named by key 2 and column 10 by key 11.
  static const std::vector<SortColumn> columns = [] {
    std::vector<SortColumn> list;
    for (int column = 1; column <= 10; ++column)
      list.push_back({WhoisFieldKey(column + 1), column});
    return list;
  }();
  return columns;
}

const std::vector<SortColumn>& OwnedSortColumns() {
  // Numbered from 0, with domain first, so the default sort (the front entry) is by domain.
  static const std::vector<SortColumn> columns = {{"domain", 0},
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
  return columns;
}

const std::vector<SortColumn>& SortColumns(StoreKind kind) {
  return kind == StoreKind::kFollowed ? FollowedSortColumns() : OwnedSortColumns();
}

DomainFilter& FilterOf(StoreKind kind) {
  // Both stores are singletons and the filter comes back by reference, so what ApplyFilter writes
  // stays in the store.
  return kind == StoreKind::kFollowed ? OtherDomainStore::Instance().filter()
                                      : MyDomainStore::Instance().filter();
}

bool ParsePosition(const std::string& text, int* position) {
  // any, start and end become 0, 1 and 2; any other text fails and leaves *position untouched.
  if (text == "any") {
    *position = 0;
  } else if (text == "start") {
    *position = 1;
  } else if (text == "end") {
    *position = 2;
  } else {
    return false;
  }
  return true;
}

std::u16string Text(const CliArgs& args, const std::string& name) {
  // An option that was not given yields empty text.
  return Utf8ToUtf16(args.Value(name).value_or(""));
}

int Number(std::string_view digits) {
  int value = 0;
  // Callers pass only digit runs that IsDay has already checked, so the from_chars result is not
  // inspected; a parse that failed would leave 0.
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

// YYYY-MM-DD of a day that exists.
bool IsDay(const std::string& text) {
  // Shape first: exactly ten characters with dashes at offsets 4 and 7, before any digit is read.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  const int year = Number(std::string_view(text).substr(0, 4));
  const int month = Number(std::string_view(text).substr(5, 2));
  const int day = Number(std::string_view(text).substr(8, 2));
  // Gregorian leap rule: 2024 and 2000 are leap years, 1900 is not; so 2024-02-29 passes (28 + 1)
  // and 2023-02-29 fails.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month bounds are tested before kDays is indexed, so a month of 00 or 13 fails through &&
  // short-circuiting instead of reading outside the table.
  return month >= 1 && month <= 12 && day >= 1 &&
         day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// One date range from its two options; an end left out is open.
bool ReadRange(const CliArgs& args, const std::string& from_option, const std::string& to_option,
               std::u16string* from, std::u16string* to, std::string* error) {
  const std::optional<std::string> from_text = args.Value(from_option);
  const std::optional<std::string> to_text = args.Value(to_option);
  // Each end given is checked on its own, so the error names the option the user actually wrote.
  for (const auto& [option, text] : {std::pair{from_option, from_text}, {to_option, to_text}}) {
    if (text && !IsDay(*text)) {
      *error = option + " takes a date as YYYY-MM-DD, not \"" + *text + "\"";
      return false;
    }
  }
  // Plain string comparison orders these dates because both are fixed-width, zero-padded
  // YYYY-MM-DD; equal dates pass and give a one-day range.
  if (from_text && to_text && *to_text < *from_text) {
    *error = to_option + " " + *to_text + " lies before " + from_option + " " + *from_text;
    return false;
  }
  *from = from_text ? Utf8ToUtf16(*from_text) : (to_text ? kEarliestDay : u"");
  *to = to_text ? Utf8ToUtf16(*to_text) : (from_text ? kLatestDay : u"");
  return true;
}

bool ReadSort(const CliArgs& args, StoreKind kind, DomainFilter* filter, std::string* error) {
  const std::vector<SortColumn>& columns = SortColumns(kind);
  // Without --sort the first column's name is used. The loop also builds the comma-separated list
  // of names, which only the error message uses.
  const std::string sort = args.Value("--sort").value_or(columns.front().name);
  std::string names;
  for (const SortColumn& column : columns) {
    if (sort == column.name) {
      filter->sort_column = column.number;
      return true;
    }
    // Names are collected as the loop goes; on a match the function returns and the partial list
    // is dropped.
    names += names.empty() ? column.name : std::string(", ") + column.name;
  }
  *error = "--sort must be one of " + names + ", not \"" + sort + "\"";
  return false;
}

// The criteria only the owned domains have.
bool ReadOwnedCriteria(const CliArgs& args, DomainFilter* filter, std::string* error) {
  // Checked before status, template and group are written.
  if (args.Has("--group") && args.Has("--no-group")) {
    *error = "--group and --no-group exclude each other";
    return false;
  }
  filter->status = Text(args, "--status");
  filter->template_name = Text(args, "--template");
  // --no-group filters on the StrRes text; otherwise the --group text, which is empty when the
  // option is absent.
  filter->group =
      args.Has("--no-group") ? StrRes::Instance().Get(kNoGroupText) : Text(args, "--group");
  return true;
}

}  // namespace

std::set<std::string> FilterOptions(StoreKind kind) {
  std::set<std::string> options = {"--reg-from",   "--reg-to",  "--exp-from", "--exp-to",
                                   "--suffix",     "--keyword", "--position", "--min-length",
                                   "--max-length", "--sort",    "--page"};
  // Only the owned domains take --status, --group and --template.
  if (kind == StoreKind::kMine) options.insert({"--status", "--group", "--template"});
  return options;
}

std::set<std::string> FilterFlags(StoreKind kind) {
  if (kind == StoreKind::kMine) return {"--desc", "--no-group"};
  return {"--desc"};
}

bool ApplyFilter(CliArgs* args, StoreKind kind, std::string* error) {
  DomainFilter& filter = FilterOf(kind);
  filter.suffix = Text(*args, "--suffix");
  filter.keyword = Text(*args, "--keyword");
  // Range 0-63, default 0. A bad value is left in args' error, which is checked once after all
  // five reads, before any position, range or sort parsing.
  filter.prefix_min = args->IntValue("--min-length", 0, kMaxPrefixLength, 0);
  filter.prefix_max = args->IntValue("--max-length", 0, kMaxPrefixLength, 0);
  filter.ascending = !args->Has("--desc");
  if (!args->error().empty()) {
    *error = args->error();
    return false;
  }
  // Without --position the keyword may stand anywhere.
  const std::string position = args->Value("--position").value_or("any");
  if (!ParsePosition(position, &filter.keyword_position)) {
    *error = "--position must be any, start or end, not \"" + position + "\"";
    return false;
  }
  // The steps short-circuit: the first one that fails sets error and the later ones do not run, so
  // the filter is left partly updated. The owned-only criteria are read only for kMine.
  return ReadRange(*args, "--reg-from", "--reg-to", &filter.registration_from,
                   &filter.registration_to, error) &&
         ReadRange(*args, "--exp-from", "--exp-to", &filter.expiration_from, &filter.expiration_to,
                   error) &&
         ReadSort(*args, kind, &filter, error) &&
         (kind == StoreKind::kFollowed || ReadOwnedCriteria(*args, &filter, error));
}

// 0-1000000 with 0 as the default (every row); an invalid value is left in args' error for the
// caller to check.
int Page(CliArgs* args) { return args->IntValue("--page", 0, 1000000, 0); }

std::string FilterHelp(StoreKind kind) {
  const bool mine = kind == StoreKind::kMine;
  // The column names, comma-separated, wrapped under the option's description.
  std::string columns;
  size_t line_length = 0;
  for (const SortColumn& column : SortColumns(kind)) {
    const std::string name = column.name;
    // A name stays on the current line only while line_length + name + 2 (for ", ") is at most 56;
    // otherwise ",\n" and 33 spaces start a new line and the count restarts.
    if (!columns.empty() && line_length + name.size() + 2 > kHelpColumnsWidth) {
      columns += ",\n" + std::string(kHelpIndent, ' ');
      line_length = 0;
    } else if (!columns.empty()) {
      columns += ", ";
      line_length += 2;
    }
    columns += name;
    line_length += name.size();
  }
  std::string help =
      "  --reg-from DATE --reg-to DATE  registration date range and expiration date range,\n"
      "  --exp-from DATE --exp-to DATE  YYYY-MM-DD; either end may be left open; both end\n"
      "                                 days are included, whatever time a date carries\n"
      "  --suffix .SUF                  exact suffix, dot included (.com, .com.cn)\n"
      "  --keyword K [--position any|start|end]  text in the part before the first dot\n"
      "                                 (% and _ match any text and any character)\n"
      "  --min-length N --max-length N  length of that part, 0-63 (max 0: no limit)\n";
  if (mine) {
    help +=
        "  --status S, --template T       exact status and template\n"
        "  --group G | --no-group         exact group, or the domains without a group\n";
  }
  help += "  --sort COLUMN [--desc]         " + columns + "\n";
  // The page size comes from the store's own constant, so the help matches what the store pages
  // by.
  help += "  --page N                       pages of " +
          std::to_string(mine ? MyDomainStore::kPageSize : OtherDomainStore::kPageSize) +
          " rows from 1; 0 (default) every row\n";
  return help;
}

void ForEachFollowedRow(int page, const std::function<void(const WhoisResult&)>& visit) {
  // The sink is scoped to the GetRowsByPage call. A kFollowedRow message carries the row's address
  // in wparam, which is cast back and handed to visit; every other message is ignored.
  CallbackSink sink([&visit](int message, std::intptr_t wparam) {
    if (message == msg::kFollowedRow) visit(*reinterpret_cast<const WhoisResult*>(wparam));
  });
  OtherDomainStore::Instance().GetRowsByPage(page);
}

void ForEachOwnedRow(int page, const std::function<void(const MyDomainRecord&)>& visit) {
  // Same pattern for the owned store, with kMyDomainRow carrying a MyDomainRecord.
  CallbackSink sink([&visit](int message, std::intptr_t wparam) {
    if (message == msg::kMyDomainRow) visit(*reinterpret_cast<const MyDomainRecord*>(wparam));
  });
  MyDomainStore::Instance().GetRowsByPage(page);
}

bool OpenDatabase(const std::string& command) {
  try {
    // Called only so that the database gets opened. DamagedDatabase is caught ahead of the general
    // runtime_error, so a damaged file gets its own text.
    SqliteDb::Handle();
    return true;
  } catch (const SqliteDb::DamagedDatabase& damaged) {
    std::cerr << "tessaro-cli: " << command << ": "
              << DamagedDatabaseText(damaged.what(), damaged.reason()) << "\n";
    return false;
  } catch (const std::runtime_error&) {
    std::cerr << "tessaro-cli: " << command << ": cannot open the database "
              << (DataDir::Path() / DataDir::kDatabaseFile).string() << "\n";
    return false;
  }
}

std::string DamagedDatabaseText(const std::string& file, const std::string& reason) {
  return "the database " + file + " is damaged (" + reason +
         "); it was left untouched: restore it from a backup, or move it away to start with an "
         "empty database";
}

Record MyDomainOutput(const MyDomainRecord& record) {
  // Key/field pairs in output order; where a key is also a sort column name they are spelled
  // alike. A field is picked out by address, so only name_server goes through ListText, with
  // semicolon, comma, space and tab as separators.
  const std::pair<const char*, const std::u16string*> fields[] = {
      {"domain", &record.domain_name},
      {"status", &record.status},
      {"registrant_organization", &record.registrant_organization},
      {"registrant_name", &record.registrant_name},
      {"registration_date", &record.registration_date},
      {"expiration_date", &record.expiration_date},
      {"template", &record.template_name},
      {"group", &record.my_group},
      {"name_server", &record.name_server},
      {"regist_remind", &record.is_regist_remind},
      {"auto_renew", &record.is_auto_renew},
      {"remarks", &record.name_remarks},
      {"account", &record.varnel_id},
      {"record_update_time", &record.record_update_time},
      {"rowid", &record.row_id},
  };
  Record output;
  for (const auto& [key, value] : fields) {
    output.Add(key,
               value == &record.name_server ? ListText(*value, u";, \t") : Utf16ToUtf8(*value));
  }
  return output;
}

std::string AccountJsonLine(const AccountRecord& account) {
  // Only these three fields go into the object; JsonLine then writes them in alphabetical key
  // order.
  Json::Value object(Json::objectValue);
  object["account"] = account.varnel_id;
  object["update_time"] = account.update_time;
  object["synchronization_time"] = account.synchronization_time;
  return JsonLine(object);
}

}  // namespace tessaro::cli::StoreCli
