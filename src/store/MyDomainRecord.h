#pragma once

#include <string>

namespace tessaro {

// One owned domain: a row of my_domain_name plus its rowid, every field text. A plain value.
// prefix and suffix are never read back and never written: an insert derives them from the name.
struct MyDomainRecord {
  std::u16string row_id;  // decimal rowid
  std::u16string domain_name_id;
  std::u16string domain_name;
  std::u16string prefix;
  std::u16string suffix;
  std::u16string status;
  std::u16string registrant_organization;
  std::u16string registrant_name;
  std::u16string registration_date;
  std::u16string expiration_date;  // "%Y-%m-%d %H:%M:%S", empty when missing
  std::u16string template_name;    // column "template"
  std::u16string my_group;         // empty: no group
  std::u16string name_server;
  std::u16string is_regist_remind;
  std::u16string is_auto_renew;
  std::u16string name_remarks;
  std::u16string varnel_id;  // the account the domain belongs to
  std::u16string record_update_time;

  bool operator==(const MyDomainRecord&) const = default;
};

}  // namespace tessaro
