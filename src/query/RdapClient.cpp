/*
 * Performs one RDAP domain lookup over HTTP GET and maps the HTTP outcome onto a WhoisState.
 * DomainRequest builds the URL from the service base, passed through RdapServerOverrides::Redirect
 * with the server key, plus "domain/" and the ASCII name, and takes its time and size limits from
 * the current WhoisLimits; Query fetches it and, for status 200, lets RdapReply fill the result.
 */
#include "query/RdapClient.h"

#include "base/Text.h"
#include "platform/HttpGet.h"
#include "platform/RdapServerOverrides.h"
#include "query/RdapReply.h"
#include "query/WhoisLimits.h"
#include "query/WhoisState.h"

namespace tessaro::RdapClient {
namespace {

constexpr long kHttpOk = 200;
constexpr long kHttpNotFound = 404;
constexpr long kHttpTooManyRequests = 429;

HttpGetRequest DomainRequest(std::u16string_view key, const RdapService& service,
                             const std::string& ascii_name, std::int32_t extra_seconds) {
  const WhoisLimits limits = WhoisLimits::Current();
  HttpGetRequest request;
  request.url =
      RdapServerOverrides::Redirect(Utf16ToUtf8(key), service.base) + "domain/" + ascii_name;
  request.user_agent = "Tessaro";
  request.headers = {"Accept: application/rdap+json, application/json;q=0.9"};
  request.connect_limit = limits.exchange_deadline;
  // Only the stall limit grows by extra_seconds, while the connect and total limits stay at the
  // exchange deadline: a 10 s receive timeout with 5 extra seconds allows 15 s without data.
  request.stall_limit = limits.receive_timeout + std::chrono::seconds(extra_seconds);
  request.total_limit = limits.exchange_deadline;
  request.max_body_bytes = limits.max_reply_bytes;
  return request;
}

}  // namespace

int Query(std::u16string_view key, const RdapService& service, const std::string& ascii_name,
          std::int32_t extra_seconds, WhoisResult* result) {
  std::string body;
  const HttpGetResult got =
      HttpGet::Fetch(DomainRequest(key, service, ascii_name, extra_seconds), &body);
  if (!got.ok) return kWhoisNetworkError;
  switch (got.status) {
    case kHttpOk:
      if (!RdapReply::Parse(body, result)) return kWhoisNetworkError;
      result->whois_server = Utf8ToUtf16(service.base);
      return kWhoisRegistered;
    case kHttpNotFound:
      return kWhoisUnregistered;
    case kHttpTooManyRequests:
      return kWhoisLimitExceeded;
    default:
      return kWhoisNetworkError;
  }
}

}  // namespace tessaro::RdapClient
