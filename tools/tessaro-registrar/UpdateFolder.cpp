/*
 * Validates a requested path part by part and reads the named file beneath the update folder only
 * once every part has passed.
 */
#include "UpdateFolder.h"

#include <algorithm>

#include "base/TextFile.h"

namespace tessaro::registrar {
namespace {

bool IsPlainPart(std::string_view part) {
  return !part.empty() && part.front() != '.' && std::all_of(part.begin(), part.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '_' || c == '+' || c == '-';
  });
}

}  // namespace

bool ReadUpdateFile(const std::filesystem::path& folder, std::string_view path,
                    std::string* bytes) {
  for (std::size_t begin = 0;;) {
    const std::size_t end = path.find('/', begin);
    // An empty part also fails, so a leading, trailing or doubled slash refuses the request; the
    // last part, where find returns npos, runs to the end of the path.
    if (!IsPlainPart(path.substr(begin, end == std::string_view::npos ? end : end - begin))) {
      return false;
    }
    if (end == std::string_view::npos) break;
    begin = end + 1;
  }
  return ReadFileBytes(folder / path, bytes);
}

}  // namespace tessaro::registrar
