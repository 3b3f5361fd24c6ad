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

}  // namespace

void RememberInvocationDirectory() {
  std::error_code error;
  InvocationDirectory() = std::filesystem::current_path(error);
}

std::filesystem::path UserPath(const std::string& typed) {
  const std::filesystem::path path(typed);
  if (path.is_absolute() || InvocationDirectory().empty()) return path;
  return InvocationDirectory() / path;
}

bool ReadUserInput(const std::string& source, std::string* bytes) {
  if (source != "-") return ReadFileBytes(UserPath(source), bytes);
  bytes->assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  return !std::cin.bad();
}

}  // namespace tessaro::cli
