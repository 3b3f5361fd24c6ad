#include "cli/StoreCli.h"

#include <json/json.h>

#include <iostream>
#include <stdexcept>

#include "base/Text.h"
#include "cli/WhoisRecord.h"
#include "store/SqliteDb.h"

namespace tessaro::cli::StoreCli {
namespace {

constexpr int kMaxPrefixLength = 63;

bool ParsePosition(const std::string& text, int* position) {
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
  return Utf8ToUtf16(args.Value(name).value_or(""));
}

}  // namespace

std::set<std::string> FilterOptions() {
  return {"--reg-from", "--reg-to",     "--exp-from",   "--exp-to", "--suffix", "--keyword",
          "--position", "--min-length", "--max-length", "--sort",   "--page"};
}

bool ApplyFilter(CliArgs* args, const std::vector<SortColumn>& columns, DomainFilter* filter,
                 std::string* error) {
  filter->registration_from = Text(*args, "--reg-from");
  filter->registration_to = Text(*args, "--reg-to");
  filter->expiration_from = Text(*args, "--exp-from");
  filter->expiration_to = Text(*args, "--exp-to");
  filter->suffix = Text(*args, "--suffix");
  filter->keyword = Text(*args, "--keyword");
  filter->prefix_min = args->IntValue("--min-length", 0, kMaxPrefixLength, 0);
  filter->prefix_max = args->IntValue("--max-length", 0, kMaxPrefixLength, 0);
  filter->ascending = !args->Has("--desc");
  if (!args->error().empty()) {
    *error = args->error();
    return false;
  }
  if (filter->registration_from.empty() != filter->registration_to.empty() ||
      filter->expiration_from.empty() != filter->expiration_to.empty()) {
    *error = "a date range needs both ends (--reg-from with --reg-to, --exp-from with --exp-to)";
    return false;
  }
  const std::string position = args->Value("--position").value_or("any");
  if (!ParsePosition(position, &filter->keyword_position)) {
    *error = "--position must be any, start or end, not \"" + position + "\"";
    return false;
  }
  const std::string sort = args->Value("--sort").value_or(columns.front().name);
  std::string names;
  for (const SortColumn& column : columns) {
    if (sort == column.name) {
      filter->sort_column = column.number;
      return true;
    }
    names += names.empty() ? column.name : std::string(", ") + column.name;
  }
  *error = "--sort must be one of " + names + ", not \"" + sort + "\"";
  return false;
}

int Page(CliArgs* args) { return args->IntValue("--page", 0, 1000000, 0); }

bool OpenDatabase(const std::string& command) {
  try {
    SqliteDb::Handle();
    return true;
  } catch (const std::runtime_error&) {
    std::cerr << "tessaro-cli: " << command << ": cannot open the database sqlite.dll\n";
    return false;
  }
}

Record MyDomainOutput(const MyDomainRecord& record) {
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
  Json::Value object(Json::objectValue);
  object["account"] = account.varnel_id;
  object["update_time"] = account.update_time;
  object["synchronization_time"] = account.synchronization_time;
  return JsonLine(object);
}

}  // namespace tessaro::cli::StoreCli
