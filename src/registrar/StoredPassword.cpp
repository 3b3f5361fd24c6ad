/*
 * Turns a password into its stored blob and back. Encipher zero-fills the UTF-8 bytes to whole
 * 16-byte blocks, Transform runs them through OpenSSL's AES-192-ECB with padding off, and Decipher
 * reverses this and cuts at the first zero.
 */
#include "registrar/StoredPassword.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

namespace tessaro::StoredPassword {
namespace {

constexpr size_t kBlock = 16;
// "0e55a3f82bb7c39ed6e078dd9691e81d6cf9bb66538485c7"
constexpr std::array<unsigned char, 24> kKey = {0x0e, 0x55, 0xa3, 0xf8, 0x2b, 0xb7, 0xc3, 0x9e,
                                                0xd6, 0xe0, 0x78, 0xdd, 0x96, 0x91, 0xe8, 0x1d,
                                                0x6c, 0xf9, 0xbb, 0x66, 0x53, 0x84, 0x85, 0xc7};

// Runs whole blocks through AES-192-ECB in the given direction, without padding.
std::string Transform(std::string_view input, bool encipher) {
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
      EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  // One block beyond the input leaves room for the cipher's output; with padding off and whole
  // blocks the final step writes nothing.
  std::string output(input.size() + kBlock, '\0');
  int written = 0;
  int final_written = 0;
  const bool done =
      context != nullptr &&
      EVP_CipherInit_ex(context.get(), EVP_aes_192_ecb(), nullptr, kKey.data(), nullptr,
                        encipher ? 1 : 0) == 1 &&
      EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1 &&
      EVP_CipherUpdate(context.get(), reinterpret_cast<unsigned char*>(output.data()), &written,
                       reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) == 1 &&
      EVP_CipherFinal_ex(context.get(), reinterpret_cast<unsigned char*>(output.data()) + written,
                         &final_written) == 1;
  // Any failed step, input that is not whole blocks included, yields empty text instead of a
  // partial result.
  if (!done) return {};
  output.resize(static_cast<size_t>(written + final_written));
  return output;
}

}  // namespace

std::string Encipher(std::string_view password_utf8) {
  std::string plain(password_utf8);
  // At least one zero byte is always added: 5 bytes become 16 and 16 become 32, so Decipher finds
  // the end.
  plain.resize((plain.size() / kBlock + 1) * kBlock, '\0');
  return Transform(plain, true);
}

std::string Decipher(std::string_view blob) {
  if (blob.empty() || blob.size() % kBlock != 0) return {};
  const std::string plain = Transform(blob, false);
  return plain.substr(0, plain.find('\0'));
}

}  // namespace tessaro::StoredPassword
