/*
 * Sets every numbered field of a result to a marker, parses the input as an RDAP answer into it,
 * and checks that a refused answer changes nothing and that domain and row_id stay as they were.
 */
#include "FuzzTarget.h"
#include "FuzzTargets.h"
#include "query/RdapReply.h"

namespace tessaro::fuzz {

// Input: the body of an RDAP answer.
void RdapReply(std::string_view input) {
  WhoisResult result;
  for (int field = 1; field <= WhoisResult::kFieldCount; ++field) {
    result.Field(field) = u"as before";
  }
  const WhoisResult before = result;
  if (!RdapReply::Parse(input, &result)) FUZZ_CHECK(result == before);
  FUZZ_CHECK(result.domain == before.domain && result.row_id == before.row_id);
}

}  // namespace tessaro::fuzz

TESSARO_FUZZ_TARGET(tessaro::fuzz::RdapReply)
