/*
 * Fetches one page for the registrar by filling an HttpGet request from the caller's WebRequest
 * and the current RegistrarWaits limits, then runs it on the calling thread. The outcome (whether
 * headers arrived, the size overflow and the HTTP status) is copied back into the WebRequest. On
 * failure, LogFailure names the step that failed.
 */
#include "registrar/WebFetch.h"

#include "base/Log.h"
#include "base/Text.h"
#include "platform/HttpGet.h"
#include "registrar/RegistrarWaits.h"

namespace tessaro::WebFetch {
namespace {

constexpr char kUserAgent[] = "Varnel";

// Logs why the request failed, in the words of the step that failed.
void LogFailure(const HttpGetResult& result, const WebRequest& request) {
  if (result.open_timed_out) {
    Log::Debug("Connect timeout!");
    return;
  }
  if (result.too_large) {
    Log::Error("GetWebPage() - the reply is longer than " + std::to_string(request.max_body_bytes) +
               " bytes: " + Utf16ToUtf8(request.url));
    return;
  }
  // Picks the failing step from how far the transfer got: never opened means the session open
  // failed, headers present means reading the body failed, and otherwise opening the URL failed.
  const char* step = !result.opened           ? "GetWebPage() - InternetOpen() error : "
                     : result.headers_arrived ? "GetWebPage() - InternetReadFile() error : "
                                              : "GetWebPage() - InternetOpenUrl() error : ";
  Log::Error(step + std::to_string(result.error));
}

}  // namespace

bool GetWebPage(WebRequest* request, std::string* body, const std::u16string& url) {
  // Stored before the fetch so the too-large log line can name the URL.
  request->url = url;
  const RegistrarWaits::Values waits = RegistrarWaits::Get();
  HttpGetRequest get;
  get.url = Utf16ToUtf8(url);
  get.user_agent = kUserAgent;
  get.connect_limit = waits.connect;
  get.stall_limit = waits.stall;
  get.total_limit = waits.whole;
  get.max_body_bytes = request->max_body_bytes;
  get.open_limit = std::chrono::milliseconds(request->timeout_ms);
  get.shared_cookies = true;
  // HttpGet keeps the transfer handle in request->internet through this pointer.
  get.handle_slot = &request->internet;
  const HttpGetResult result = HttpGet::Fetch(get, body);
  request->request = result.headers_arrived;
  request->too_large = result.too_large;
  request->status = result.status;
  if (!result.ok) LogFailure(result, *request);
  return result.ok;
}

}  // namespace tessaro::WebFetch
