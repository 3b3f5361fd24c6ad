#pragma once

#include <cstdint>
#include <string>

#include "query/RdapBases.h"
#include "query/WhoisParser.h"
#include "query/WhoisResult.h"
#include "query/WhoisServerTable.h"
#include "query/WhoisState.h"

namespace tessaro {

// Asks the registry's WHOIS server about one domain over TCP port 43, follows the registry's
// referral to the registrar's server for the thin registries (.com, .net, .cc, .tv) when the
// detail flag is set, and classifies and parses the replies. When the port-43 server cannot be
// reached (unknown host, refused, no connection in time) or the registry has switched port 43
// off, the registry's RDAP service answers instead (RdapClient), into the same result. One
// client serves one domain at a time and is used by one thread; many clients may run at once.
class WhoisClient {
 public:
  WhoisClient() = default;
  WhoisClient(const WhoisClient&) = delete;
  WhoisClient& operator=(const WhoisClient&) = delete;

  // Follow referrals for registrant details (off in a fresh client).
  void SetDetail(bool detail) { detail_ = detail; }
  // Added to both socket time-outs (0 in a fresh client).
  void SetExtraSeconds(std::int32_t seconds) { extra_seconds_ = seconds; }
  // Ask the registry's RDAP service only, never port 43 (off in a fresh client); a suffix whose
  // registry has no RDAP service is then unsupported.
  void SetRdapOnly(bool rdap_only) { rdap_only_ = rdap_only; }

  // Queries one name (the query name as the list keeps it, Unicode form) and returns its
  // WhoisState. The result is cleared first and its domain set to the name as passed in; for
  // kWhoisRegistered the parsed fields follow. Nothing is thrown; every failure is a state.
  int Query(const std::u16string& name, WhoisResult* result);

  // The host name of the registry's WHOIS server for a name, as the server table gives it, or
  // the empty text when the name has none. Names with the same server share its rate limits.
  static std::string RegistryServer(const std::u16string& name);

  // The state of the last query.
  int state() const { return state_; }
  // The display text of the last state: string 600 + state.
  std::u16string StateText() const;

 private:
  // How the exchange with the port-43 server went: the server could not be reached at all, or
  // it was reached and failed to answer.
  enum class Reach { kReplied, kUnreachable, kFailed };

  // The state of a query whose result was cleared and given its domain.
  int QueryState(const std::u16string& name, WhoisResult* result);
  int RdapQuery(const RdapService& service, WhoisResult* result);
  // Sets state_ to a network error unless it replied.
  Reach PrimaryExchange(const WhoisServerTable::Row& row);
  // Returns false with state_ set when it fails.
  bool ReferralExchange();
  // Sets the state and reports failure.
  bool Fail(int state);
  void ResetTexts();

  bool detail_ = false;
  std::int32_t extra_seconds_ = 0;
  bool rdap_only_ = false;
  int state_ = kWhoisRegistered;
  std::u16string query_name_;
  WhoisTexts texts_;
  std::u16string server_key_;
  bool thin_ = false;
};

}  // namespace tessaro
