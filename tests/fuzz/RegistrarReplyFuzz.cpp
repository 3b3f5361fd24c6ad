#include "FuzzTarget.h"
#include "FuzzTargets.h"
#include "registrar/DomainSync.h"
#include "registrar/MalformedReply.h"
#include "registrar/RegistrarApi.h"
#include "registrar/SyncReplyChecks.h"

namespace tessaro::fuzz {
namespace {

// The payload of a domain endpoint: the count, or a page of records held to the checks the
// synchronisation applies before it writes anything.
void ReadPayload(const Json::Value& payload) {
  if (payload.isObject()) {
    const std::int64_t pages = RegistrarApi::JsonInt(payload["PageCount"]);
    const std::int64_t count = RegistrarApi::JsonInt(payload["DomainCount"]);
    RegistrarApi::JsonText(payload["UpdateTime"]);
    SyncReplyChecks::CheckCount(pages, count, RegistrarApi::kCountPageSize);
    return;
  }
  if (!payload.isArray()) return;
  SyncReplyChecks::Listing listing(payload.size(), 1, RegistrarApi::kListPageSize);
  listing.BeginPage(1, payload.size());
  for (const Json::Value& item : payload) {
    const MyDomainRecord record = DomainSync::ToRecord(item, u"account");
    SyncReplyChecks::CheckRecord(record);
    listing.AddId(record.domain_name_id);
  }
  listing.EndPage(1);
  listing.CheckComplete();
}

}  // namespace

// Input: the body of a registrar API reply. Whatever it holds ends in a reply read, a reply
// refused (false) or MalformedReply, the one exception the synchronisation catches.
void RegistrarReply(std::string_view input) {
  try {
    Json::Value reply;
    if (!RegistrarApi::ReadReply(input, &reply) || !reply.isObject()) return;
    RegistrarApi::JsonInt(reply["code"]);
    RegistrarApi::JsonText(reply["data"]);
    const Json::Value& message = reply["msg"];
    if (message.isString()) {
      RegistrarApi::JsonText(message);
    } else {
      ReadPayload(message);
    }
  } catch (const MalformedReply&) {
  }
}

}  // namespace tessaro::fuzz

TESSARO_FUZZ_TARGET(tessaro::fuzz::RegistrarReply)
