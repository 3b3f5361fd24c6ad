#pragma once

#include <string>

#include "query/WhoisState.h"

namespace tessaro {

// The registration data of one domain: the item of the query list, the row of the followed
// domains and the record the editor shows. A plain value; every field is empty unless set.
struct WhoisResult {
  std::u16string row_id;             // decimal rowid when the record comes from the store
  std::u16string domain;             // the query name as entered (Unicode form)
  std::u16string registrant_status;  // display text of the state
  std::u16string registration_date;  // yyyy-mm-dd
  std::u16string expiration_date;    // yyyy-mm-dd
  std::u16string sponsoring_registrar;
  std::u16string registrant_organization;
  std::u16string registrant_name;
  std::u16string administrative_email;
  std::u16string status;       // every value, each followed by ";"
  std::u16string name_server;  // every value, each followed by ";"
  std::u16string whois_server;
  std::u16string updated_date;  // yyyy-mm-dd
  // The WhoisState the query ended with. It, not the texts, tells whether the result is final:
  // the texts come from the string file, which may lack them. Not stored with followed rows.
  int state = kWhoisNoOutcome;

  static constexpr int kFieldCount = 13;

  // Field by its number 1 to 13 in the order above (list columns, sorting, export).
  std::u16string& Field(int number);
  const std::u16string& Field(int number) const;

  bool operator==(const WhoisResult&) const = default;
};

}  // namespace tessaro
