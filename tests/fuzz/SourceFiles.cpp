/*
 * Reads a file under TESSARO_SOURCE_DIR, decodes it as UTF-8 and splits it into lines. A file that
 * cannot be read aborts the run with its path.
 */
#include "SourceFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/Text.h"
#include "base/TextFile.h"

namespace tessaro::fuzz {

std::vector<std::u16string> SourceFileLines(const char* relative_path) {
  std::string bytes;
  const std::filesystem::path path = std::filesystem::path(TESSARO_SOURCE_DIR) / relative_path;
  if (!ReadFileBytes(path, &bytes)) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    std::abort();
  }
  return SplitLines(Utf8ToUtf16(bytes));
}

}  // namespace tessaro::fuzz
