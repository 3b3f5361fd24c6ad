#pragma once

#include <filesystem>
#include <string_view>

namespace tessaro::test {

// A fresh program directory in a temporary folder, made the current directory for the life of
// the object (paths of the program are relative to it) and removed afterwards.
class TempProgramDir {
 public:
  enum class Contents { kEmpty, kInstalledResources };

  // kInstalledResources copies the built res/ folder from $TESSARO_BIN_DIR and the delivered
  // database the build made for the tests (not bin/sqlite.dll, which the program changes when it
  // runs there), so tests see what users get.
  explicit TempProgramDir(Contents contents = Contents::kEmpty);
  ~TempProgramDir();
  TempProgramDir(const TempProgramDir&) = delete;
  TempProgramDir& operator=(const TempProgramDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes a file below the directory, encoding nothing: bytes go in as given.
  void WriteFile(const std::filesystem::path& relative, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// The build's program directory (build/bin), from $TESSARO_BIN_DIR.
std::filesystem::path InstalledBinDir();

}  // namespace tessaro::test
