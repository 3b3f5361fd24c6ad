#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "update/ReleaseKey.h"
#include "update/ReleaseManifest.h"

namespace tessaro::release {

struct ReleaseOptions {
  std::filesystem::path from;        // a program directory, as the build lays it out
  std::filesystem::path update_dir;  // the folder the update host serves under /update/
  std::string version;               // empty: the first line of FROM/res/version.str
  // Top-level names left out besides the user's files (database, log, locks) and hidden ones.
  std::vector<std::string> exclude = {"tessaro-registrar", "registrar-demo.json",
                                      "tessaro-release"};
  bool publish = true;  // write version.txt, offering this release
  bool mandatory = false;
  std::string message;  // one word: the offer's text
};

// The manifest a release of the program directory would have, without writing anything. False
// with *error when a file name cannot be in a release, the version or message is not one, the
// program is missing or a file cannot be read.
bool CollectRelease(const ReleaseOptions& options, ReleaseManifest* manifest, std::string* error);

// Makes a signed release of the program directory in the update folder:
//   VERSION/manifest, VERSION/manifest.sig, VERSION/files/SHA256 (each file once),
// and, when publishing, version.txt naming it. False with *error when a file name cannot be in
// a release, the version or message is not one, or a file cannot be read or written.
bool MakeRelease(const ReleaseOptions& options, const ReleaseSigner& signer,
                 ReleaseManifest* manifest, std::string* error);

}  // namespace tessaro::release
