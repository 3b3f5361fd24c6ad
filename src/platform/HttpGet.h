#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro {

// What one HTTP GET asks for. A zero limit is no limit.
struct HttpGetRequest {
  std::string url;
  std::string user_agent;
  std::vector<std::string> headers;            // further request headers, "Name: value"
  std::chrono::milliseconds connect_limit{0};  // until a connection stands
  std::chrono::milliseconds stall_limit{0};    // neither headers nor body bytes moved
  std::chrono::milliseconds open_limit{0};     // until the reply's headers arrived
  std::chrono::milliseconds total_limit{0};    // the whole transfer
  std::size_t max_body_bytes = 0;
  bool shared_cookies = false;   // send and keep cookies in the one store of the process
  void** handle_slot = nullptr;  // holds the transfer's handle while it runs, then null
  // When set, the body goes here piece by piece instead of into the caller's string (a large
  // download written to a file as it comes); returning false ends the transfer.
  std::function<bool(std::string_view piece)> on_body;
  // When set and raised, the transfer ends within about a second.
  const std::atomic<bool>* cancel = nullptr;
};

// How one HTTP GET ended.
struct HttpGetResult {
  bool ok = false;               // a whole reply arrived, whatever its status
  bool opened = false;           // a transfer handle could be made at all
  bool headers_arrived = false;  // the server began to answer
  bool open_timed_out = false;   // the open limit ended it
  bool too_large = false;        // the body would have passed the size limit
  bool refused = false;          // on_body refused a piece, or cancel was raised
  long status = 0;               // HTTP status of the last reply, after redirects
  int error = 0;                 // libcurl's code, or its time-out code when the transfer stalled
};

// The program's one HTTP client, on libcurl: a GET per call, redirects followed (http and https
// only), nothing cached. Any thread may call; each call blocks its thread.
namespace HttpGet {

// Fetches the URL and appends the reply body, byte for byte, to *body (or hands it to on_body).
// On failure *body is left as it was, also when the transfer broke off part-way; a body that
// ends before the length its headers announced is a failure.
HttpGetResult Fetch(const HttpGetRequest& request, std::string* body);

}  // namespace HttpGet

}  // namespace tessaro
