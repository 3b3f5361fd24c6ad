#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tessaro {

// Releases are signed with Ed25519 (through OpenSSL): a 32-byte public key, 64-byte signatures
// over the manifest's exact bytes.
using ReleasePublicKey = std::array<unsigned char, 32>;
inline constexpr std::size_t kReleaseSignatureBytes = 64;

// Whether `signature` is the key's signature of `data`.
bool VerifyReleaseSignature(const ReleasePublicKey& key, std::string_view data,
                            std::string_view signature);

// A public key from 64 hex digits; false when they are not.
bool ParseReleasePublicKey(std::string_view hex, ReleasePublicKey* key);

// The signing side (the release tool and the tests): a private key kept in a PEM file (PKCS #8,
// as `openssl genpkey -algorithm ed25519` writes it).
class ReleaseSigner {
 public:
  ~ReleaseSigner();
  ReleaseSigner(ReleaseSigner&&) noexcept;
  ReleaseSigner& operator=(ReleaseSigner&&) noexcept;

  // Reads the key; nullptr with *error when the file is missing or holds no Ed25519 key.
  static std::unique_ptr<ReleaseSigner> Load(const std::filesystem::path& pem, std::string* error);
  // Makes a new key pair and writes its private key to `pem` (mode 0600; an existing file is
  // never overwritten).
  static std::unique_ptr<ReleaseSigner> Generate(const std::filesystem::path& pem,
                                                 std::string* error);

  std::string Sign(std::string_view data) const;
  ReleasePublicKey PublicKey() const;

 private:
  struct Key;
  explicit ReleaseSigner(std::unique_ptr<Key> key);
  std::unique_ptr<Key> key_;
};

}  // namespace tessaro
