/*
 * Decides where the program keeps its writable data and prepares that place. IsPerUser checks
 * whether the effective user may write to and enter the program directory. Path then returns
 * either that directory or the per-user folder taken from XDG_DATA_HOME or the home folder.
 * Prepare must run before services open files there: in the per-user case it makes the folder with
 * mode 0700, checks that it can be written, and seeds it with the delivered database when the
 * program directory has one and the folder has none. Nothing here is cached, so each call asks the
 * file system again.
 */
#include "base/DataDir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/ProgramDir.h"

namespace tessaro::DataDir {
namespace {

// AT_EACCESS tests against the effective IDs rather than the real ones. X_OK is needed too,
// because no entry can be created in a folder without search permission.
bool CanWrite(const std::filesystem::path& folder) {
  return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// HOME wins only when it is absolute; otherwise the effective user's password entry is used, and
// "/" when there is neither.
std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && std::filesystem::path(home).is_absolute()) return home;
  const passwd* entry = getpwuid(geteuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "/";
}

std::string Describe(const std::filesystem::path& path, int error) {
  return path.string() + ": " + std::strerror(error);
}

// Copies the delivered database to the target under a temporary name and links it into place
// only when complete; a program that starts at the same time and got there first keeps its copy.
bool CopyDeliveredDatabase(const std::filesystem::path& delivered,
                           const std::filesystem::path& target, std::string* problem) {
  // For pid 4242 and target .../tessaro/sqlite.dll this is ".sqlite.dll.4242.tmp" in the same
  // folder. The pid keeps two starting processes apart, and the shared folder lets link work,
  // since hard links cannot cross file systems.
  const std::filesystem::path temporary =
      target.parent_path() /
      ("." + target.filename().string() + "." + std::to_string(getpid()) + ".tmp");
  std::error_code error;
  // overwrite_existing replaces a leftover temporary from an earlier process that had the same
  // pid.
  std::filesystem::copy_file(delivered, temporary,
                             std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    *problem = "cannot copy " + delivered.string() + " to " + target.parent_path().string();
    return false;
  }
  // Unlike rename, link never replaces an existing target. It fails with EEXIST instead, so the
  // first complete copy wins, and this case counts as success.
  const bool linked = link(temporary.c_str(), target.c_str()) == 0 || errno == EEXIST;
  // errno is saved before remove can change it; it is read only when the link failed.
  const int link_error = errno;
  // The temporary name goes in every case; after a successful link the data stays reachable
  // through the target's own link.
  std::filesystem::remove(temporary, error);
  if (!linked) *problem = Describe(target, link_error);
  return linked;
}

}  // namespace

bool IsPerUser() { return !CanWrite(ProgramDir::Path()); }

std::filesystem::path PerUserPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && std::filesystem::path(data).is_absolute()) {
    return std::filesystem::path(data) / "tessaro";
  }
  return HomeFolder() / ".local" / "share" / "tessaro";
}

std::filesystem::path Path() { return IsPerUser() ? PerUserPath() : ProgramDir::Path(); }

bool Prepare(std::string* problem) {
  // A writable program directory is itself the data directory, so nothing is created or copied.
  if (!IsPerUser()) return true;
  const std::filesystem::path folder = PerUserPath();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    // Parents get default permissions and their errors are ignored. Only the last folder is made
    // with 0700, and EEXIST is accepted when another process made it meanwhile.
    std::filesystem::create_directories(folder.parent_path(), error);
    // The user's domains and accounts are nobody else's business.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      *problem = Describe(folder, errno);
      return false;
    }
  }
  // This also checks a folder that already existed, which mkdir never touched.
  if (!CanWrite(folder)) {
    *problem = Describe(folder, EACCES);
    return false;
  }
  // An error from exists counts as absence, so an unreadable database path still leads to a copy
  // attempt.
  const std::filesystem::path database = folder / kDatabaseFile;
  const std::filesystem::path delivered = ProgramDir::Path() / kDatabaseFile;
  // Without a delivered file the database layer creates the delivered tables itself.
  if (std::filesystem::exists(database, error) || !std::filesystem::exists(delivered, error)) {
    return true;
  }
  return CopyDeliveredDatabase(delivered, database, problem);
}

}  // namespace tessaro::DataDir
