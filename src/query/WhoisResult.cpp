/*
 * Maps field numbers 1 to 13 to the result's text fields, one number per field. Any other number
 * throws std::out_of_range.
 */
#include "query/WhoisResult.h"

#include <stdexcept>

namespace tessaro {

std::u16string& WhoisResult::Field(int number) {
  // Reuses the const switch and casts the const away, which is valid because this object is not
  // const.
  return const_cast<std::u16string&>(static_cast<const WhoisResult&>(*this).Field(number));
}

const std::u16string& WhoisResult::Field(int number) const {
  switch (number) {
    case 1:
      return row_id;
    case 2:
      return domain;
    case 3:
      return registrant_status;
    case 4:
      return registration_date;
    case 5:
      return expiration_date;
    case 6:
      return sponsoring_registrar;
    case 7:
      return registrant_organization;
    case 8:
      return registrant_name;
    case 9:
      return administrative_email;
    case 10:
      return status;
    case 11:
      return name_server;
    case 12:
      return whois_server;
    case 13:
      return updated_date;
  }
  // Reached for zero, negative numbers and any number above 13.
  throw std::out_of_range("WhoisResult field number");
}

}  // namespace tessaro
