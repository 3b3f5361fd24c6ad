#pragma once

#include <string_view>

#include "query/WhoisResult.h"

// The registration data of an RDAP domain answer (RFC 9083), mapped onto the fields port 43
// fills: the registration, expiration and last-changed events as dates, the registrar entity's
// name, the registrant's vCard "fn" and "org" where not redacted, the status values and the name
// servers' LDH names (each followed by ";"), and the administrative e-mail or, when there is none,
// the abuse e-mail.
namespace tessaro::RdapReply {

// Fills those fields of the result from the body. False, leaving the result as it was, when the
// body is not a JSON object describing a domain.
bool Parse(std::string_view body, WhoisResult* result);

}  // namespace tessaro::RdapReply
