/*
 * Computes SHA-256 digests through an OpenSSL digest context held in the opaque Context struct,
 * which the constructor creates and initialises and the destructor frees. Callers feed bytes with
 * Add in any number of pieces and then call HexDigest once. Of and OfFile wrap that sequence for a
 * buffer and for a file read in 64 KiB blocks.
 */
#include "update/Sha256.h"

#include <openssl/evp.h>

#include <fstream>

namespace tessaro {

struct Sha256::Context {
  EVP_MD_CTX* md = EVP_MD_CTX_new();
  ~Context() { EVP_MD_CTX_free(md); }
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
  EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr);
}

Sha256::~Sha256() = default;

void Sha256::Add(std::string_view bytes) {
  EVP_DigestUpdate(context_->md, bytes.data(), bytes.size());
}

std::string Sha256::HexDigest() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_DigestFinal_ex(context_->md, digest, &size);
  return HexOf(std::string_view(reinterpret_cast<const char*>(digest), size));
}

std::string Sha256::Of(std::string_view bytes) {
  Sha256 hasher;
  hasher.Add(bytes);
  return hasher.HexDigest();
}

bool Sha256::OfFile(const std::filesystem::path& path, std::string* hex) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  Sha256 hasher;
  char buffer[1 << 16];
  // read fails on the last short block, yet gcount still holds its byte count, so the second test
  // hashes that tail; the loop ends when nothing more is read.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    hasher.Add(std::string_view(buffer, static_cast<std::size_t>(in.gcount())));
  }
  // Only a real read error fails; reaching the end of the file sets eof and fail but not bad.
  if (in.bad()) return false;
  *hex = hasher.HexDigest();
  return true;
}

std::string HexOf(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    hex += kDigits[value >> 4];
    hex += kDigits[value & 0x0F];
  }
  return hex;
}

}  // namespace tessaro
