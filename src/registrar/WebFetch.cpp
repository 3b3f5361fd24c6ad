#include "registrar/WebFetch.h"

#include <curl/curl.h>

#include <array>
#include <chrono>
#include <mutex>
#include <string>

#include "base/Log.h"
#include "base/Text.h"
#include "registrar/RegistrarWaits.h"

namespace tessaro::WebFetch {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kUserAgent[] = "Varnel";
constexpr long kMaxRedirects = 10;

// The process-wide cookie store: a share handle whose parts are guarded by one mutex each, so
// requests on different threads see and update the same cookies safely.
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

// What the callbacks of one transfer share with GetWebPage.
struct Transfer {
  WebRequest* request;
  std::string* body;
  RegistrarWaits::Values waits;
  Clock::time_point started = Clock::now();
  Clock::time_point last_progress = started;
  curl_off_t bytes_seen = 0;
  bool caller_timed_out = false;
  bool stalled = false;
};

size_t OnHeader(char*, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  transfer->request->request = true;
  transfer->last_progress = Clock::now();
  return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  static_cast<Transfer*>(user)->body->append(data, size * count);
  return size * count;
}

// Called by the transfer loop about once a second and whenever data moves; a non-zero return
// abandons the transfer.
int OnProgress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
  auto* transfer = static_cast<Transfer*>(user);
  const Clock::time_point now = Clock::now();
  const WebRequest& request = *transfer->request;
  if (!request.request && request.timeout_ms != 0 &&
      now - transfer->started > std::chrono::milliseconds(request.timeout_ms)) {
    transfer->caller_timed_out = true;
    return 1;
  }
  if (dlnow + ulnow != transfer->bytes_seen) {
    transfer->bytes_seen = dlnow + ulnow;
    transfer->last_progress = now;
  } else if (now - transfer->last_progress > transfer->waits.stall) {
    transfer->stalled = true;
    return 1;
  }
  return 0;
}

void Configure(CURL* curl, CURLSH* cookies, const std::string& url, Transfer* transfer) {
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_SHARE, cookies);
  curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");  // turns the cookie engine on
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(transfer->waits.connect.count()));
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

// Logs why the transfer failed, in the words of the step that failed.
void LogFailure(const Transfer& transfer, CURLcode code) {
  if (transfer.caller_timed_out) {
    Log::Debug("Connect timeout!");
    return;
  }
  const int reported = transfer.stalled ? CURLE_OPERATION_TIMEDOUT : code;
  const char* step = transfer.request->request ? "GetWebPage() - InternetReadFile() error : "
                                               : "GetWebPage() - InternetOpenUrl() error : ";
  Log::Error(step + std::to_string(reported));
}

}  // namespace

bool GetWebPage(WebRequest* request, std::string* body, const std::u16string& url) {
  request->url = url;
  CURLSH* cookies = SharedCookies();  // also initialises libcurl, once, before any handle
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    Log::Error("GetWebPage() - InternetOpen() error : " + std::to_string(CURLE_FAILED_INIT));
    return false;
  }
  request->internet = curl;
  const size_t kept = body->size();
  Transfer transfer{request, body, RegistrarWaits::Get()};
  Configure(curl, cookies, Utf16ToUtf8(url), &transfer);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  request->internet = nullptr;
  if (code == CURLE_OK) return true;
  LogFailure(transfer, code);
  body->resize(kept);
  return false;
}

}  // namespace tessaro::WebFetch
