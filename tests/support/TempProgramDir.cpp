#include "support/TempProgramDir.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "base/ProgramDir.h"

namespace tessaro::test {

std::filesystem::path InstalledBinDir() {
  const char* dir = std::getenv("TESSARO_BIN_DIR");
  if (dir == nullptr) throw std::runtime_error("TESSARO_BIN_DIR is not set");
  return dir;
}

TempProgramDir::TempProgramDir(Contents contents) : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  if (contents == Contents::kInstalledResources) {
    const std::filesystem::path bin = InstalledBinDir();
    std::filesystem::copy(bin / "res", path_ / "res", std::filesystem::copy_options::recursive);
    // The build's pristine copy: the one in bin/ has the data of whoever ran the program there.
    const std::filesystem::path delivered = TESSARO_TEST_DATABASE;
    if (std::filesystem::exists(delivered)) {
      std::filesystem::copy_file(delivered, path_ / "sqlite.dll");
    }
  }
  ProgramDir::Set(path_);
  std::filesystem::current_path(path_);
}

TempProgramDir::~TempProgramDir() {
  std::error_code error;
  std::filesystem::current_path(previous_, error);
  std::filesystem::remove_all(path_, error);
}

void TempProgramDir::WriteFile(const std::filesystem::path& relative,
                               std::string_view bytes) const {
  const std::filesystem::path target = path_ / relative;
  std::filesystem::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tessaro::test
