// tessaro-release: makes a signed release of a program directory for the update host.
//   tessaro-release --key KEY.pem --from DIR --to UPDATE_DIR [--message WORD] [--mandatory]
//                   [--no-publish] [--exclude NAME]...
//   tessaro-release --new-key KEY.pem
//   tessaro-release --public-key KEY.pem
#include <iostream>
#include <string>
#include <vector>

#include "ReleaseMaker.h"
#include "update/Sha256.h"

namespace {

using tessaro::ReleaseSigner;
using tessaro::release::ReleaseOptions;

constexpr char kUsage[] =
    "usage: tessaro-release --key KEY.pem --from DIR --to UPDATE_DIR [--message WORD]\n"
    "                       [--mandatory] [--no-publish] [--exclude NAME]...\n"
    "       tessaro-release --new-key KEY.pem\n"
    "       tessaro-release --public-key KEY.pem\n";

// Exit status 2 marks a bad command line; 1 is used for a failed key operation or release.
int Usage(const std::string& problem) {
  std::cerr << "tessaro-release: " << problem << "\n" << kUsage;
  return 2;
}

int Help() {
  std::cout
      << kUsage
      << "\n"
         "Makes a release of the program directory DIR (build/bin) in UPDATE_DIR, the folder the\n"
         "update host serves under /update/ (tessaro-registrar --update-dir UPDATE_DIR):\n"
         "VERSION/manifest lists every file with its size, mode and SHA-256, VERSION/manifest.sig\n"
         "is its Ed25519 signature with KEY.pem, VERSION/files/ holds the files by hash, and\n"
         "version.txt offers the release (unless --no-publish). The version is the first line\n"
         "of DIR/res/version.str. The database, the log, the locks, hidden names and the\n"
         "reference registrar (tessaro-registrar, registrar-demo.json) and this tool stay out.\n"
         "\n"
         "  --message WORD  the offer's text (one word: the version file splits at blanks)\n"
         "  --mandatory     offer the update also to users who turned automatic checks off\n"
         "  --exclude NAME  leave out a further top-level file or folder\n"
         "  --new-key FILE  make a key pair, keep its private key in FILE (0600), print the\n"
         "                  public key for the updater\n"
         "  --public-key FILE  print the public key of the private key in FILE\n";
  return 0;
}

std::string PublicKeyHex(const ReleaseSigner& signer) {
  const tessaro::ReleasePublicKey key = signer.PublicKey();
  // Views the public key's bytes as chars in place and hands them to HexOf for the printed hex
  // form.
  return tessaro::HexOf(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
}

int KeyCommand(const std::string& option, const std::string& file) {
  std::string error;
  // Generate makes a new key pair and keeps its private key in the file, while Load reads an
  // existing one; either way the public key is printed for the updater.
  auto signer = option == "--new-key" ? ReleaseSigner::Generate(file, &error)
                                      : ReleaseSigner::Load(file, &error);
  if (!signer) {
    std::cerr << "tessaro-release: " << error << "\n";
    return 1;
  }
  std::cout << PublicKeyHex(*signer) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& arg : args) {
    // Help wins wherever it appears on the line, even in the place of a value.
    if (arg == "--help" || arg == "-h") return Help();
  }
  // The key commands are recognised only as exactly two arguments; with anything more, --new-key
  // reaches the release parser below and is reported as an unknown option.
  if (args.size() == 2 && (args[0] == "--new-key" || args[0] == "--public-key")) {
    return KeyCommand(args[0], args[1]);
  }
  ReleaseOptions options;
  std::string key;
  // Flags without a value are checked before a value is taken, so --mandatory and --no-publish may
  // stand anywhere. Every other option consumes the next argument, even one starting with --:
  // "--message --mandatory" sets the message to "--mandatory".
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--mandatory") {
      options.mandatory = true;
      continue;
    }
    if (arg == "--no-publish") {
      options.publish = false;
      continue;
    }
    if (i + 1 >= args.size()) return Usage(arg + " needs a value");
    const std::string& value = args[++i];
    if (arg == "--key") {
      key = value;
    } else if (arg == "--from") {
      options.from = value;
    } else if (arg == "--to") {
      options.update_dir = value;
    } else if (arg == "--message") {
      options.message = value;
    } else if (arg == "--exclude") {
      // Each --exclude adds to the default list rather than replacing it.
      options.exclude.push_back(value);
    } else {
      return Usage("unknown option " + arg);
    }
  }
  // Version and message may stay empty: an empty version is read from the program directory, and
  // an empty message leaves the offer without text.
  if (key.empty() || options.from.empty() || options.update_dir.empty()) {
    return Usage("--key, --from and --to are needed");
  }
  std::string error;
  const auto signer = ReleaseSigner::Load(key, &error);
  tessaro::ReleaseManifest manifest;
  // A failed Load short-circuits before MakeRelease; both report through the same error string.
  if (!signer || !tessaro::release::MakeRelease(options, *signer, &manifest, &error)) {
    std::cerr << "tessaro-release: " << error << "\n";
    return 1;
  }
  std::cout << "tessaro-release: " << manifest.version << " with " << manifest.files.size()
            << " files in " << (options.update_dir / manifest.version).string()
            << (options.publish ? ", offered in version.txt" : "") << "\n";
  return 0;
}
