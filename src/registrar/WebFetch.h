#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tessaro {

// One HTTP request, owned by the caller (normally on its stack) and handed to GetWebPage.
struct WebRequest {
  void* internet = nullptr;        // the transfer handle opened for this request; null until opened
  bool request = false;            // true once the URL was opened: the reply's headers arrived
  std::u16string url;              // the URL being fetched; GetWebPage copies its argument here
  std::uint32_t timeout_ms = 0;    // caller's limit on opening the URL; 0 means none
  std::size_t max_body_bytes = 0;  // a longer reply body fails the request; 0 means no limit
  bool too_large = false;          // set when the body passed max_body_bytes
  long status = 0;                 // the reply's HTTP status once it arrived, for callers who ask
};

}  // namespace tessaro

// The registrar's requests on the program's HTTP client (HttpGet): one GET per call, redirects
// followed, nothing cached, and the one cookie store of the process, so the registrar's login
// cookie reaches every later request of any thread. Besides the caller's limits, a request gives
// up when no connection stands after RegistrarWaits::Values::connect, nothing moved for ::stall or
// the whole transfer took longer than ::whole.
namespace tessaro::WebFetch {

// Fetches url and appends the reply body, byte for byte, to *body (callers pass it empty).
// The HTTP status is not examined: an error page with a body is a success for the caller's
// parser to reject. False on every failure, with a log line; *body is then left as it was,
// also when the transfer broke off part-way. Blocks the calling thread; any thread may call.
bool GetWebPage(WebRequest* request, std::string* body, const std::u16string& url);

}  // namespace tessaro::WebFetch
