#pragma once

#include <string>
#include <string_view>

namespace tessaro {

// What the update host says about the newest version: the file "/update/version.txt", read as
// words separated by white space: the version, the mandatory flag ("1" is mandatory), the message
// to show with the offer. A message therefore holds no blank.
struct UpdateInfo {
  std::u16string version;
  bool mandatory = false;
  std::u16string message;  // empty when the file has none
};

// The base URL of the update host, from TESSARO_UPDATE_BASE (read once) or the reference
// registrar's default address, which serves updates too; never ends with '/'.
const std::string& UpdateBase();

// The URL of the version file on the update host.
std::string VersionFileUrl();

// Reads the words of a version file. False when it has no first word (empty, or only white
// space); *info is then left as it was.
bool ParseUpdateInfo(std::string_view body, UpdateInfo* info);

// Fetches the version file (WebFetch, no time-out of its own beyond the HTTP waits) and reads it.
// False when it cannot be fetched, is not a whole successful reply (an error page is no version),
// or has no first word. Blocks the calling thread.
bool FetchUpdateInfo(UpdateInfo* info);

}  // namespace tessaro
