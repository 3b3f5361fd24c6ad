#include "platform/HttpGet.h"

#include <curl/curl.h>

#include <array>
#include <mutex>

namespace tessaro::HttpGet {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long kMaxRedirects = 10;
constexpr char kWebProtocols[] = "http,https";

// The process-wide cookie store: a share handle whose parts are guarded by one mutex each, so
// requests on different threads see and update the same cookies safely. Making it initialises
// libcurl, once, before any transfer handle.
class CookieShare {
 public:
  CookieShare() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    share_ = curl_share_init();
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CookieShare::Lock);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CookieShare::Unlock);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  }
  CookieShare(const CookieShare&) = delete;
  CookieShare& operator=(const CookieShare&) = delete;

  CURLSH* handle() const { return share_; }

 private:
  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<CookieShare*>(user)->mutexes_[data].lock();
  }
  static void Unlock(CURL*, curl_lock_data data, void* user) {
    static_cast<CookieShare*>(user)->mutexes_[data].unlock();
  }

  CURLSH* share_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> mutexes_;
};

// Lives until the process ends, like the platform's cookie store it stands in for.
CURLSH* SharedCookies() {
  static CookieShare* share = new CookieShare();
  return share->handle();
}

// What the callbacks of one transfer share with Fetch.
struct Transfer {
  const HttpGetRequest& request;
  std::string* body;
  std::size_t kept;  // the body's size before the transfer
  HttpGetResult result;
  std::size_t received = 0;
  Clock::time_point started = Clock::now();
  Clock::time_point last_progress = started;
  curl_off_t bytes_seen = 0;
  bool stalled = false;
};

size_t OnHeader(char*, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  transfer->result.headers_arrived = true;
  transfer->last_progress = Clock::now();
  return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t max = transfer->request.max_body_bytes;
  const std::size_t bytes = size * count;
  if (max != 0 && transfer->received + bytes > max) {
    transfer->result.too_large = true;
    return 0;  // ends the transfer
  }
  transfer->received += bytes;
  if (transfer->request.on_body) {
    if (transfer->request.on_body(std::string_view(data, bytes))) return bytes;
    transfer->result.refused = true;
    return 0;
  }
  transfer->body->append(data, bytes);
  return bytes;
}

// Called by the transfer loop about once a second and whenever data moves; a non-zero return
// abandons the transfer.
int OnProgress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
  auto* transfer = static_cast<Transfer*>(user);
  const Clock::time_point now = Clock::now();
  const HttpGetRequest& request = transfer->request;
  if (request.cancel != nullptr && request.cancel->load()) {
    transfer->result.refused = true;
    return 1;
  }
  if (!transfer->result.headers_arrived && request.open_limit.count() != 0 &&
      now - transfer->started > request.open_limit) {
    transfer->result.open_timed_out = true;
    return 1;
  }
  if (dlnow + ulnow != transfer->bytes_seen) {
    transfer->bytes_seen = dlnow + ulnow;
    transfer->last_progress = now;
  } else if (request.stall_limit.count() != 0 &&
             now - transfer->last_progress > request.stall_limit) {
    transfer->stalled = true;
    return 1;
  }
  return 0;
}

void Configure(CURL* curl, curl_slist* headers, Transfer* transfer) {
  const HttpGetRequest& request = transfer->request;
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_USERAGENT, request.user_agent.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kWebProtocols);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (request.shared_cookies) {
    curl_easy_setopt(curl, CURLOPT_SHARE, SharedCookies());
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");  // turns the cookie engine on
  }
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(request.connect_limit.count()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.total_limit.count()));
  if (request.max_body_bytes != 0) {
    // Refused at once when the reply announces a larger body; counted in OnBody otherwise.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(request.max_body_bytes));
  }
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

}  // namespace

HttpGetResult Fetch(const HttpGetRequest& request, std::string* body) {
  SharedCookies();  // initialises libcurl, once, before any handle
  Transfer transfer{request, body, body->size(), {}};
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    transfer.result.error = CURLE_FAILED_INIT;
    return transfer.result;
  }
  transfer.result.opened = true;
  curl_slist* headers = nullptr;
  for (const std::string& header : request.headers) {
    headers = curl_slist_append(headers, header.c_str());
  }
  Configure(curl, headers, &transfer);
  if (request.handle_slot != nullptr) *request.handle_slot = curl;
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &transfer.result.status);
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  if (request.handle_slot != nullptr) *request.handle_slot = nullptr;
  transfer.result.too_large = transfer.result.too_large || code == CURLE_FILESIZE_EXCEEDED;
  transfer.result.ok = code == CURLE_OK;
  transfer.result.error = transfer.stalled ? CURLE_OPERATION_TIMEDOUT : code;
  if (!transfer.result.ok) body->resize(transfer.kept);
  return transfer.result;
}

}  // namespace tessaro::HttpGet
