#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/CliProcess.h"
#include "support/TempProgramDir.h"

namespace tessaro::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Every file below the folder with its size and change time: what a program that writes there
// would alter.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Snapshot(const fs::path& folder) {
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
  files[folder.string()] = {0, fs::last_write_time(folder)};
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const uintmax_t size = entry.is_regular_file() ? entry.file_size() : 0;
    files[entry.path().string()] = {size, entry.last_write_time()};
  }
  return files;
}

// A folder of its own for one user's data, owned by the user who runs the program.
class UserDataHome {
 public:
  explicit UserDataHome(bool for_nobody) {
    std::string pattern = (fs::temp_directory_path() / "tessaro-user-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    if (for_nobody && chown(path_.c_str(), kNobody, kNobody) != 0) {
      throw std::runtime_error("cannot give " + pattern + " to nobody");
    }
  }
  ~UserDataHome() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  UserDataHome(const UserDataHome&) = delete;
  UserDataHome& operator=(const UserDataHome&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A copy of the program as a package installs it: tessaro-cli beside res/ and the delivered
// database, in a folder that the user who runs it cannot write. Run as root, the test drops to
// the unprivileged user nobody (setpriv); otherwise the folder is made read-only.
class InstalledCopyTest : public ::testing::Test {
 protected:
  InstalledCopyTest() {
    fs::copy_file(InstalledBinDir() / "tessaro-cli", program_.path() / "tessaro-cli");
    fs::permissions(program_.path(), fs::perms(0755));
    if (!AsRoot()) fs::permissions(program_.path(), fs::perms(0555));
  }
  ~InstalledCopyTest() override { fs::permissions(program_.path(), fs::perms(0755)); }

  static bool AsRoot() { return geteuid() == 0; }

  CliResult Run(const fs::path& data_home, const std::vector<std::string>& args) const {
    std::vector<std::string> command = {"HOME=/nonexistent", "XDG_DATA_HOME=" + data_home.string(),
                                        (program_.path() / "tessaro-cli").string()};
    command.insert(command.end(), args.begin(), args.end());
    if (!AsRoot()) return RunCommand("/usr/bin/env", command);
    command.insert(command.begin(),
                   {"--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/env"});
    return RunCommand("/usr/bin/setpriv", command);
  }

  TempProgramDir program_{TempProgramDir::Contents::kInstalledResources};
};

TEST_F(InstalledCopyTest, EachUserWorksInTheirOwnDataFolderAndNothingIsWrittenBesideTheProgram) {
  const UserDataHome first_home(AsRoot()), second_home(AsRoot());
  const fs::path& first = first_home.path();
  const fs::path& second = second_home.path();
  const auto installed = Snapshot(program_.path());

  const CliResult version = Run(first, {"--version"});
  EXPECT_EQ(version.exit_code, 0) << version.err;
  EXPECT_TRUE(Contains(version.out, "program directory: " + program_.path().string() + "\n"));
  EXPECT_TRUE(Contains(version.out, "data directory: " + (first / "tessaro").string() + "\n"))
      << version.out;

  const CliResult added = Run(first, {"followed", "add", "example.com", "example.net"});
  ASSERT_EQ(added.exit_code, 0) << added.err;
  const fs::path data = first / "tessaro";
  EXPECT_TRUE(fs::is_regular_file(data / "sqlite.dll"));
  EXPECT_EQ(fs::status(data).permissions(), fs::perms::owner_all);
  struct stat database {};
  ASSERT_EQ(stat((data / "sqlite.dll").c_str(), &database), 0);
  EXPECT_EQ(database.st_uid, AsRoot() ? kNobody : geteuid());

  const CliResult own = Run(first, {"followed", "list"});
  EXPECT_TRUE(Contains(own.out, "example.com") && Contains(own.out, "example.net")) << own.out;
  const CliResult other = Run(second, {"followed", "list"});
  EXPECT_EQ(other.exit_code, 0) << other.err;
  EXPECT_FALSE(Contains(other.out, "example.com")) << other.out;

  EXPECT_EQ(Snapshot(program_.path()), installed);
}

// The first start of two programs at once: both get the one copy of the delivered database.
TEST_F(InstalledCopyTest, TwoFirstStartsAtOnceShareOneDatabase) {
  const UserDataHome user(AsRoot());
  const fs::path& home = user.path();
  auto one = std::async(std::launch::async, [&] {
    return Run(home, {"followed", "add", "a.com"});
  });
  auto two = std::async(std::launch::async, [&] {
    return Run(home, {"followed", "add", "b.com"});
  });
  const CliResult first = one.get(), second = two.get();
  EXPECT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(second.exit_code, 0) << second.err;
  const CliResult listed = Run(home, {"followed", "list"});
  EXPECT_TRUE(Contains(listed.out, "a.com") && Contains(listed.out, "b.com")) << listed.out;
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(home / "tessaro")) {
    if (entry.path().filename().string().ends_with(".tmp")) left.push_back(entry.path());
  }
  EXPECT_TRUE(left.empty());
}

}  // namespace
}  // namespace tessaro::test
