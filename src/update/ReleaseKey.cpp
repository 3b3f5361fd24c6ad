/*
 * Verifies and makes Ed25519 release signatures through OpenSSL's one-shot DigestVerify and
 * DigestSign calls, and turns hex text into a raw public key. Each OpenSSL key and context is held
 * by a unique_ptr with a matching free functor, so every early return releases it. ReleaseSigner
 * hides its private key behind the opaque Key struct. Load reads that key from a PEM file, and
 * Generate makes a new one and writes it. Both return a signer whose Sign and PublicKey use the
 * held key.
 */
#include "update/ReleaseKey.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <unistd.h>

#include <cstdio>

namespace tessaro {
namespace {

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

// Gives the value of one hex digit in either case, or -1 for any other character, so the caller
// can reject a bad key with one test.
int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

}  // namespace

bool VerifyReleaseSignature(const ReleasePublicKey& key, std::string_view data,
                            std::string_view signature) {
  // A wrong length fails before any OpenSSL object is made.
  if (signature.size() != kReleaseSignatureBytes) return false;
  Pkey public_key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()));
  MdCtx context(EVP_MD_CTX_new());
  if (!public_key || !context) return false;
  // Ed25519 hashes the message itself: no digest is named, and the whole message goes at once.
  if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, public_key.get()) != 1) {
    return false;
  }
  // Only a return of 1 counts as verified; 0 (signature does not match) and negative values
  // (error) both give false.
  return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                          signature.size(), reinterpret_cast<const unsigned char*>(data.data()),
                          data.size()) == 1;
}

bool ParseReleasePublicKey(std::string_view hex, ReleasePublicKey* key) {
  // Exactly two digits per byte, so 64 for the 32-byte key. The digits go into a local array and
  // *key is written only after all of them parse, so a failed parse leaves *key as it was.
  if (hex.size() != key->size() * 2) return false;
  ReleasePublicKey parsed;
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    const int high = HexValue(hex[2 * i]);
    const int low = HexValue(hex[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    // The high nibble comes first: "a0" gives 10 * 16 + 0 = 160.
    parsed[i] = static_cast<unsigned char>(high * 16 + low);
  }
  *key = parsed;
  return true;
}

struct ReleaseSigner::Key {
  Pkey pkey;
};

ReleaseSigner::ReleaseSigner(std::unique_ptr<Key> key) : key_(std::move(key)) {}
ReleaseSigner::~ReleaseSigner() = default;
ReleaseSigner::ReleaseSigner(ReleaseSigner&&) noexcept = default;
ReleaseSigner& ReleaseSigner::operator=(ReleaseSigner&&) noexcept = default;

std::unique_ptr<ReleaseSigner> ReleaseSigner::Load(const std::filesystem::path& pem,
                                                   std::string* error) {
  FILE* file = std::fopen(pem.c_str(), "r");
  if (file == nullptr) {
    *error = "cannot read the key " + pem.string();
    return nullptr;
  }
  Pkey pkey(PEM_read_PrivateKey(file, nullptr, nullptr, nullptr));
  // The file is closed before the type check, so neither failure path keeps it open.
  std::fclose(file);
  // A PEM holding another kind of key is refused here instead of failing later inside Sign.
  if (!pkey || EVP_PKEY_get_id(pkey.get()) != EVP_PKEY_ED25519) {
    *error = pem.string() + " holds no Ed25519 private key";
    return nullptr;
  }
  return std::unique_ptr<ReleaseSigner>(
      new ReleaseSigner(std::make_unique<Key>(Key{std::move(pkey)})));
}

std::unique_ptr<ReleaseSigner> ReleaseSigner::Generate(const std::filesystem::path& pem,
                                                       std::string* error) {
  Pkey pkey(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
  if (!pkey) {
    *error = "cannot make a key pair";
    return nullptr;
  }
  // O_EXCL makes open fail when the path already exists, so an existing key file is never
  // replaced; 0600 limits the new file to its owner.
  const int fd = open(pem.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  FILE* file = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (file == nullptr) {
    // fdopen failed, so the descriptor was never handed to a FILE and must be closed here.
    if (fd >= 0) close(fd);
    *error = "cannot create " + pem.string() + " (it must not exist yet)";
    return nullptr;
  }
  const bool written =
      PEM_write_PrivateKey(file, pkey.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
  // fclose runs even when writing failed, and its own failure also counts, because it flushes the
  // buffered PEM text.
  if (std::fclose(file) != 0 || !written) {
    *error = "cannot write " + pem.string();
    return nullptr;
  }
  return std::unique_ptr<ReleaseSigner>(
      new ReleaseSigner(std::make_unique<Key>(Key{std::move(pkey)})));
}

std::string ReleaseSigner::Sign(std::string_view data) const {
  MdCtx context(EVP_MD_CTX_new());
  // An Ed25519 signature is 64 bytes, so the buffer is sized up front; size is in-out, giving the
  // room and receiving the length written.
  std::string signature(kReleaseSignatureBytes, '\0');
  std::size_t size = signature.size();
  if (!context ||
      EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_->pkey.get()) != 1 ||
      EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                     reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1) {
    // An empty string signals failure, and it can never pass VerifyReleaseSignature, which demands
    // exactly 64 bytes.
    return {};
  }
  signature.resize(size);
  return signature;
}

ReleasePublicKey ReleaseSigner::PublicKey() const {
  ReleasePublicKey key{};
  // The size is in-out: it offers the 32 bytes of room and receives the length OpenSSL wrote.
  std::size_t size = key.size();
  EVP_PKEY_get_raw_public_key(key_->pkey.get(), key.data(), &size);
  return key;
}

}  // namespace tessaro
