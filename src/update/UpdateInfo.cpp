/*
 * Finds and reads the update host's version file. UpdateBase settles the host once per process,
 * from the environment or a default, and VersionFileUrl appends the fixed path. FetchUpdateInfo
 * downloads that file with a cap on its size and passes the body to ParseUpdateInfo.
 * ParseUpdateInfo takes the first three whitespace-separated words and ignores anything after
 * them.
 */
#include "update/UpdateInfo.h"

#include <cstdlib>

#include "base/Text.h"
#include "registrar/WebFetch.h"

namespace tessaro {
namespace {

constexpr char kDefaultUpdateBase[] = "http://127.0.0.1:8095";
constexpr char kVersionFilePath[] = "/update/version.txt";
// A version file is three short words; anything longer is not one.
constexpr std::size_t kMaxVersionFileBytes = 64 * 1024;
constexpr long kHttpOk = 200;
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

// The next word from *rest on, or the empty text; *rest moves past it.
std::string_view NextWord(std::string_view* rest) {
  // Leading white space is skipped; when only white space remains, *rest is emptied so that later
  // calls also return empty words.
  const std::size_t begin = rest->find_first_not_of(kWhiteSpace);
  if (begin == std::string_view::npos) {
    *rest = {};
    return {};
  }
  std::size_t end = rest->find_first_of(kWhiteSpace, begin);
  if (end == std::string_view::npos) end = rest->size();
  const std::string_view word = rest->substr(begin, end - begin);
  rest->remove_prefix(end);
  return word;
}

}  // namespace

const std::string& UpdateBase() {
  // The lambda runs only on the first call, and a static local is initialised once even across
  // threads, so later changes to the environment variable have no effect.
  static const std::string base = [] {
    const char* configured = std::getenv("TESSARO_UPDATE_BASE");
    std::string value =
        configured != nullptr && *configured != '\0' ? configured : kDefaultUpdateBase;
    while (!value.empty() && value.back() == '/') value.pop_back();
    return value;
  }();
  return base;
}

std::string VersionFileUrl() { return UpdateBase() + kVersionFilePath; }

bool ParseUpdateInfo(std::string_view body, UpdateInfo* info) {
  const std::string_view version = NextWord(&body);
  if (version.empty()) return false;
  const std::string_view mandatory = NextWord(&body);
  const std::string_view message = NextWord(&body);
  info->version = Utf8ToUtf16(version);
  // Only the exact word "1" makes the update mandatory; any other word, or a missing one, leaves
  // it optional.
  info->mandatory = mandatory == "1";
  info->message = Utf8ToUtf16(message);
  return true;
}

bool FetchUpdateInfo(UpdateInfo* info) {
  WebRequest request;
  request.max_body_bytes = kMaxVersionFileBytes;
  std::string body;
  if (!WebFetch::GetWebPage(&request, &body, Utf8ToUtf16(VersionFileUrl()))) return false;
  return request.status == kHttpOk && ParseUpdateInfo(body, info);
}

}  // namespace tessaro
