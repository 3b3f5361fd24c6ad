#pragma once

#include <string>

namespace tessaro {

// One bound registrar account as the account list holds it: UTF-8 texts, the password only
// scrambled (RegistrarApi::ScrambleText), never plain.
struct AccountRecord {
  std::string varnel_id;
  std::string password;
  std::string update_time;           // the registrar's, as last synchronised; empty before
  std::string synchronization_time;  // local "%Y-%m-%d %H:%M:%S"; empty before the first
};

// The same account as the account operations hand it out, in UTF-16; the password is plain
// or empty, as the caller asked.
struct AccountEntry {
  std::u16string varnel_id;
  std::u16string password;
  std::u16string update_time;
  std::u16string synchronization_time;
};

}  // namespace tessaro
