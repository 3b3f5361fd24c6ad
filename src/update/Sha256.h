#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tessaro {

// SHA-256 through OpenSSL, fed piece by piece (a download as it arrives).
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Add(std::string_view bytes);
  // The digest in 64 lower-case hex digits; the hasher is spent afterwards.
  std::string HexDigest();

  static std::string Of(std::string_view bytes);
  // The digest of a file's bytes; false when it cannot be read.
  static bool OfFile(const std::filesystem::path& path, std::string* hex);

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

// Lower-case hex digits of the bytes, two per byte.
std::string HexOf(std::string_view bytes);

}  // namespace tessaro
