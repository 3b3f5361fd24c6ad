#pragma once

#include <curl/curl.h>

namespace tessaro {

// libcurl's functions, loaded at the first HTTP request instead of at start-up: libcurl and the
// thirty libraries it needs are most of a short command's start-up, and most commands never
// touch the network.
struct CurlLibrary {
  decltype(&curl_global_init) global_init;
  decltype(&curl_share_init) share_init;
  decltype(&curl_share_setopt) share_setopt;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
};

// The library, loaded and initialised once per process; nullptr (and a log line) when it cannot
// be loaded.
const CurlLibrary* Curl();

}  // namespace tessaro
