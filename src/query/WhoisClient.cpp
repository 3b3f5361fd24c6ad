#include "query/WhoisClient.h"

#include "base/StrRes.h"
#include "base/Text.h"
#include "platform/CaseMap.h"
#include "platform/TcpSocket.h"
#include "platform/WhoisServerOverrides.h"
#include "query/DomainName.h"
#include "query/RdapClient.h"
#include "query/WhoisLimits.h"
#include "query/WhoisServerTable.h"

namespace tessaro {
namespace {

constexpr std::uint16_t kWhoisPort = 43;
constexpr std::size_t kPrimaryChunk = 1024;
constexpr std::size_t kReferralChunk = 4096;
constexpr int kReferralRuns = 4;
constexpr std::u16string_view kReferralLabel = u"whois server:";

std::chrono::milliseconds PlusSeconds(std::chrono::milliseconds base, std::int32_t seconds) {
  return base + std::chrono::seconds(seconds);
}

// Opens the socket and sets both time-outs.
bool OpenWithTimeouts(TcpSocket* socket, const WhoisLimits& limits, std::int32_t extra_seconds) {
  return socket->Open() && socket->SetTimeouts(PlusSeconds(limits.send_timeout, extra_seconds),
                                               PlusSeconds(limits.receive_timeout, extra_seconds));
}

// Where the client connects for a server: a redirection of the key or the host, or the server
// itself on port 43.
bool ResolveServer(std::u16string_view key, std::string_view server, bool dotted,
                   Ipv4Endpoint* endpoint) {
  if (const auto target = WhoisServerOverrides::Find(Utf16ToUtf8(key), server)) {
    return TcpSocket::Resolve(target->host, target->port, false, endpoint);
  }
  return TcpSocket::Resolve(std::string(server), kWhoisPort, dotted, endpoint);
}

// Reads until the peer closes, a time-out, an error, the first NUL byte, the size limit or the
// deadline; what came so far is the reply.
std::string ReceiveReply(TcpSocket* socket, std::size_t chunk_size, const WhoisLimits& limits,
                         TcpSocket::Deadline deadline) {
  std::string reply;
  std::string chunk(chunk_size, '\0');
  while (reply.size() < limits.max_reply_bytes) {
    const long count = socket->Receive(chunk.data(), chunk.size(), deadline);
    if (count <= 0) break;
    const std::string_view received(chunk.data(), static_cast<std::size_t>(count));
    const std::size_t nul = received.find('\0');
    reply.append(received.substr(0, nul));
    if (nul != std::string_view::npos) break;
  }
  if (reply.size() > limits.max_reply_bytes) reply.resize(limits.max_reply_bytes);
  return reply;
}

enum class ExchangeOutcome { kReplied, kUnreachable, kNoReply };

// One exchange: connect, send the request, read the reply. Unreachable when no connection could
// be made; no reply when the send failed or nothing came.
ExchangeOutcome Exchange(TcpSocket* socket, const Ipv4Endpoint& endpoint,
                         const std::string& request, std::size_t chunk_size,
                         const WhoisLimits& limits, std::string* reply) {
  const auto deadline = std::chrono::steady_clock::now() + limits.exchange_deadline;
  if (!socket->Connect(endpoint, deadline)) return ExchangeOutcome::kUnreachable;
  if (!socket->Send(request)) return ExchangeOutcome::kNoReply;
  *reply = ReceiveReply(socket, chunk_size, limits, deadline);
  return reply->empty() ? ExchangeOutcome::kNoReply : ExchangeOutcome::kReplied;
}

}  // namespace

int WhoisClient::Query(const std::u16string& name, WhoisResult* result) {
  StrRes::Instance();  // the parsing rules and RDAP services are loaded with the resource store
  ResetTexts();
  *result = WhoisResult();
  result->domain = name;
  state_ = QueryState(name, result);
  result->state = state_;
  return state_;
}

int WhoisClient::QueryState(const std::u16string& name, WhoisResult* result) {
  if (name.empty()) return kWhoisEmptyName;
  DomainName::DomainParts parts;
  if (!DomainName::SplitDomain(name, &parts)) return kWhoisMalformed;
  const DomainName::ServerKey key = DomainName::MakeServerKey(parts.prefix, parts.suffix);
  server_key_ = key.key;
  query_name_ = key.AsciiName();
  // A prefix that cannot be encoded, or a name no registry holds: a label that is empty, too
  // long, begins or ends with a hyphen or holds anything but letters, digits and hyphens (a
  // blank or line break would even make a second request line).
  if (key.ascii_prefix.empty() || !DomainName::IsHoldableAsciiName(query_name_)) {
    return kWhoisMalformed;
  }

  // The table first: a name without a server is unsupported even when no socket can be had.
  const WhoisServerTable::Row* row = WhoisServerTable::Find(server_key_);
  if (row == nullptr) return kWhoisUnsupportedSuffix;
  const std::optional<RdapService> rdap = RdapBases::Find(server_key_);
  if (rdap_only_ || (rdap && rdap->rdap_only)) {
    return rdap ? RdapQuery(*rdap, result) : kWhoisUnsupportedSuffix;
  }
  thin_ = WhoisServerTable::IsThinKey(server_key_);
  switch (PrimaryExchange(*row)) {
    case Reach::kReplied:
      break;
    case Reach::kUnreachable:
      // Registries are no longer bound to keep port 43; their RDAP service answers instead.
      return rdap ? RdapQuery(*rdap, result) : state_;
    case Reach::kFailed:
      return state_;
  }
  const int decided = WhoisParser::Classify(texts_.reply_lower, server_key_);
  if (decided != kWhoisRegistered) return decided;
  WhoisParser::Parse(texts_, server_key_, thin_, result);
  ResetTexts();
  return kWhoisRegistered;
}

int WhoisClient::RdapQuery(const RdapService& service, WhoisResult* result) {
  const int state =
      RdapClient::Query(server_key_, service, Utf16ToUtf8(query_name_), extra_seconds_, result);
  ResetTexts();
  return state;
}

std::string WhoisClient::RegistryServer(const std::u16string& name) {
  DomainName::DomainParts parts;
  if (!DomainName::SplitDomain(name, &parts)) return {};
  const WhoisServerTable::Row* row =
      WhoisServerTable::Find(DomainName::MakeServerKey(parts.prefix, parts.suffix).key);
  return row == nullptr ? std::string() : std::string(row->server);
}

WhoisClient::Reach WhoisClient::PrimaryExchange(const WhoisServerTable::Row& row) {
  const WhoisLimits limits = WhoisLimits::Current();
  TcpSocket socket;
  state_ = kWhoisNetworkError;
  if (!OpenWithTimeouts(&socket, limits, extra_seconds_)) return Reach::kFailed;
  Ipv4Endpoint endpoint;
  if (!ResolveServer(server_key_, row.server, row.dotted_address, &endpoint)) {
    return Reach::kUnreachable;
  }
  const std::string prefix = WhoisServerTable::TakesEqualsPrefix(row.server) ? "=" : "";
  std::string reply;
  const ExchangeOutcome outcome = Exchange(
      &socket, endpoint, prefix + Utf16ToUtf8(query_name_) + "\r\n", kPrimaryChunk, limits, &reply);
  if (outcome != ExchangeOutcome::kReplied) {
    return outcome == ExchangeOutcome::kUnreachable ? Reach::kUnreachable : Reach::kFailed;
  }
  socket.Close();
  texts_.reply = Utf8ToUtf16(reply);
  texts_.reply_lower = CaseMap::ToLower(texts_.reply);
  // A registered name whose registry names its registrar's server: up to four runs, one
  // straight after the other, until one succeeds.
  if (thin_ && detail_ && texts_.reply_lower.find(kReferralLabel) != std::u16string::npos &&
      WhoisParser::Classify(texts_.reply_lower, server_key_) == kWhoisRegistered) {
    for (int run = 0; run < kReferralRuns; ++run) {
      if (ReferralExchange()) break;
    }
  }
  return Reach::kReplied;
}

bool WhoisClient::ReferralExchange() {
  const WhoisLimits limits = WhoisLimits::Current();
  TcpSocket socket;
  if (!OpenWithTimeouts(&socket, limits, extra_seconds_)) return Fail(kWhoisNetworkError);
  const std::string server =
      Utf16ToUtf8(WhoisParser::SingleValue(kReferralLabel, texts_.reply, texts_.reply_lower));
  Ipv4Endpoint endpoint;
  std::string reply;
  if (!ResolveServer(u"", server, false, &endpoint) ||
      Exchange(&socket, endpoint, Utf16ToUtf8(query_name_) + "\r\n", kReferralChunk, limits,
               &reply) != ExchangeOutcome::kReplied) {
    return Fail(kWhoisNetworkError);
  }
  texts_.referral = Utf8ToUtf16(reply);
  texts_.referral_lower = CaseMap::ToLower(texts_.referral);
  return true;
}

bool WhoisClient::Fail(int state) {
  state_ = state;
  return false;
}

void WhoisClient::ResetTexts() {
  query_name_.clear();
  texts_ = WhoisTexts();
  server_key_.clear();
  thin_ = false;
}

std::u16string WhoisClient::StateText() const { return StrRes::Instance().Get(600 + state_); }

}  // namespace tessaro
