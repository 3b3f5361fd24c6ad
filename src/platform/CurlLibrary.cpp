/*
 * Loads libcurl with dlopen on first use, resolves each function the program calls into a
 * CurlLibrary table, and runs curl_global_init once. Curl keeps Load's result in a function-local
 * static, so loading happens once per process even when first callers race, and a failed load is
 * never retried.
 */
#include "platform/CurlLibrary.h"

#include <dlfcn.h>

#include <string>

#include "base/Log.h"

namespace tessaro {
namespace {

constexpr char kLibraryName[] = "libcurl.so.4";

template <typename Function>
bool Resolve(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  return *function != nullptr;
}

bool ResolveAll(void* library, CurlLibrary* curl) {
  // Stops at the first missing symbol; the table may be left partly filled, but Load then returns
  // nullptr, so it is never handed out.
  return Resolve(library, "curl_global_init", &curl->global_init) &&
         Resolve(library, "curl_share_init", &curl->share_init) &&
         Resolve(library, "curl_share_setopt", &curl->share_setopt) &&
         Resolve(library, "curl_easy_init", &curl->easy_init) &&
         Resolve(library, "curl_easy_setopt", &curl->easy_setopt) &&
         Resolve(library, "curl_easy_perform", &curl->easy_perform) &&
         Resolve(library, "curl_easy_getinfo", &curl->easy_getinfo) &&
         Resolve(library, "curl_easy_cleanup", &curl->easy_cleanup) &&
         Resolve(library, "curl_slist_append", &curl->slist_append) &&
         Resolve(library, "curl_slist_free_all", &curl->slist_free_all);
}

// Stays loaded until the process ends: transfers may run on any thread at any time.
const CurlLibrary* Load() {
  // RTLD_NOW resolves libcurl's own symbols at load, so a broken install fails here rather than
  // during a transfer.
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  static CurlLibrary curl{};
  if (library == nullptr || !ResolveAll(library, &curl)) {
    const char* reason = dlerror();
    Log::Error(std::string("Cannot load ") + kLibraryName + ": " + (reason ? reason : "?"));
    return nullptr;
  }
  if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    Log::Error(std::string("Cannot initialise ") + kLibraryName);
    return nullptr;
  }
  return &curl;
}

}  // namespace

const CurlLibrary* Curl() {
  static const CurlLibrary* const curl = Load();
  return curl;
}

}  // namespace tessaro
