/*
 * Runs one blocking HTTP GET per Fetch call on a fresh libcurl easy handle. Fetch builds a
 * Transfer on its stack that the header, body and progress callbacks reach through their user
 * pointer. The callbacks record in its result what ended the transfer, and Fetch adds the status,
 * error and ok flag after easy_perform returns. Cookies, when asked for, go through one share
 * handle that is made on first use and kept for the life of the process.
 */
#include "platform/HttpGet.h"

#include <array>
#include <mutex>

#include "platform/CurlLibrary.h"

namespace tessaro::HttpGet {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long kMaxRedirects = 10;
constexpr char kWebProtocols[] = "http,https";

// The process-wide cookie store: a share handle whose parts are guarded by one mutex each, so
// requests on different threads see and update the same cookies safely.
class CookieShare {
 public:
  explicit CookieShare(const CurlLibrary& curl) {
    share_ = curl.share_init();
    curl.share_setopt(share_, CURLSHOPT_LOCKFUNC, &CookieShare::Lock);
    curl.share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CookieShare::Unlock);
    curl.share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl.share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  }
  CookieShare(const CookieShare&) = delete;
  CookieShare& operator=(const CookieShare&) = delete;

  CURLSH* handle() const { return share_; }

 private:
  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    // curl_lock_data values index the mutex array directly, so each kind of shared data has its
    // own mutex.
    static_cast<CookieShare*>(user)->mutexes_[data].lock();
  }
  static void Unlock(CURL*, curl_lock_data data, void* user) {
    static_cast<CookieShare*>(user)->mutexes_[data].unlock();
  }

  CURLSH* share_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> mutexes_;
};

// Lives until the process ends, like the platform's cookie store it stands in for.
CURLSH* SharedCookies(const CurlLibrary& curl) {
  // Made with new and never deleted, so the share and the mutexes its callbacks lock outlive every
  // transfer.
  static CookieShare* share = new CookieShare(curl);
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
  // Counted over all pieces: with a maximum of 1000, pieces of 600 and 500 bytes stop the transfer
  // at the second, after the first was already delivered.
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
  // The open limit applies only until the first header line arrives; after that only the stall and
  // total limits remain.
  if (!transfer->result.headers_arrived && request.open_limit.count() != 0 &&
      now - transfer->started > request.open_limit) {
    transfer->result.open_timed_out = true;
    return 1;
  }
  // Upload and download bytes are counted together. Any change restarts the stall clock, so only
  // progress calls that see no change for longer than the limit end the transfer.
  if (dlnow + ulnow != transfer->bytes_seen) {
    transfer->bytes_seen = dlnow + ulnow;
    transfer->last_progress = now;
  } else if (request.stall_limit.count() != 0 &&
             now - transfer->last_progress > request.stall_limit) {
    // Marked here because libcurl reports this abort as a callback abort; Fetch turns it into a
    // time-out code.
    transfer->stalled = true;
    return 1;
  }
  return 0;
}

// Limits both the first request and every redirect to http and https, and hands the Transfer to
// all three callbacks. NOSIGNAL keeps libcurl's time-outs off signals, since Fetch may run on any
// thread.
void Configure(const CurlLibrary& library, CURL* curl, curl_slist* headers, Transfer* transfer) {
  const HttpGetRequest& request = transfer->request;
  const auto set = library.easy_setopt;
  set(curl, CURLOPT_URL, request.url.c_str());
  set(curl, CURLOPT_USERAGENT, request.user_agent.c_str());
  set(curl, CURLOPT_HTTPHEADER, headers);
  set(curl, CURLOPT_HTTPGET, 1L);
  set(curl, CURLOPT_PROTOCOLS_STR, kWebProtocols);
  set(curl, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols);
  set(curl, CURLOPT_FOLLOWLOCATION, 1L);
  set(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  set(curl, CURLOPT_NOSIGNAL, 1L);
  if (request.shared_cookies) {
    set(curl, CURLOPT_SHARE, SharedCookies(library));
    set(curl, CURLOPT_COOKIEFILE, "");  // turns the cookie engine on
  }
  set(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connect_limit.count()));
  set(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.total_limit.count()));
  if (request.max_body_bytes != 0) {
    // Refused at once when the reply announces a larger body; counted in OnBody otherwise.
    set(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.max_body_bytes));
  }
  set(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
  set(curl, CURLOPT_HEADERDATA, transfer);
  set(curl, CURLOPT_WRITEFUNCTION, &OnBody);
  set(curl, CURLOPT_WRITEDATA, transfer);
  set(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  set(curl, CURLOPT_XFERINFODATA, transfer);
  set(curl, CURLOPT_NOPROGRESS, 0L);
}

}  // namespace

HttpGetResult Fetch(const HttpGetRequest& request, std::string* body) {
  // kept records the body's length, so a failed transfer can cut back only what it appended.
  Transfer transfer{request, body, body->size(), {}};
  const CurlLibrary* library = Curl();
  CURL* curl = library != nullptr ? library->easy_init() : nullptr;
  if (curl == nullptr) {
    transfer.result.error = CURLE_FAILED_INIT;
    return transfer.result;
  }
  transfer.result.opened = true;
  curl_slist* headers = nullptr;
  for (const std::string& header : request.headers) {
    headers = library->slist_append(headers, header.c_str());
  }
  Configure(*library, curl, headers, &transfer);
  // The slot exposes the live handle only between setup and cleanup; it is cleared right after
  // cleanup.
  if (request.handle_slot != nullptr) *request.handle_slot = curl;
  const CURLcode code = library->easy_perform(curl);
  // Read even after a failure; it stays 0 when no reply came.
  library->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &transfer.result.status);
  library->easy_cleanup(curl);
  // The header list is freed only after cleanup, because the handle refers to it until then.
  library->slist_free_all(headers);
  if (request.handle_slot != nullptr) *request.handle_slot = nullptr;
  transfer.result.too_large = transfer.result.too_large || code == CURLE_FILESIZE_EXCEEDED;
  transfer.result.ok = code == CURLE_OK;
  transfer.result.error = transfer.stalled ? CURLE_OPERATION_TIMEDOUT : code;
  // With on_body set nothing was appended, so this resize changes nothing.
  if (!transfer.result.ok) body->resize(transfer.kept);
  return transfer.result;
}

}  // namespace tessaro::HttpGet
