/*
 * Keeps the directory captured by RememberInvocationDirectory in a function-local static and
 * resolves relative user paths against it before reading; "-" reads standard input instead.
 */
#include "cli/UserFiles.h"

#include <iostream>
#include <iterator>

#include "base/TextFile.h"

namespace tessaro::cli {
namespace {

std::filesystem::path& InvocationDirectory() {
  static std::filesystem::path directory;
  return directory;
}

constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";  // editors on some systems write it

}  // namespace

void RememberInvocationDirectory() {
  std::error_code error;
  // With the error_code overload a failure yields an empty path, and UserPath then leaves relative
  // paths as typed.
  InvocationDirectory() = std::filesystem::current_path(error);
}

std::filesystem::path UserPath(const std::string& typed) {
  const std::filesystem::path path(typed);
  if (path.is_absolute() || InvocationDirectory().empty()) return path;
  return InvocationDirectory() / path;
}

bool ReadUserInput(const std::string& source, std::string* bytes) {
  if (source == "-") {
    bytes->assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    if (std::cin.bad()) return false;
  } else if (!ReadFileBytes(UserPath(source), bytes)) {
    return false;
  }
  // sizeof minus 1 leaves out the terminating NUL, so exactly the three mark bytes are removed.
  if (bytes->starts_with(kUtf8ByteOrderMark)) bytes->erase(0, sizeof kUtf8ByteOrderMark - 1);
  return true;
}

}  // namespace tessaro::cli
