#pragma once

#include <string>
#include <string_view>

// How account passwords are kept in account_info.password: the UTF-8 bytes, zero-filled to the
// next multiple of 16 above their length, each 16-byte block enciphered on its own with AES-192
// (ECB) under one key compiled into the program, so database files move between installations.
namespace tessaro::StoredPassword {

std::string Encipher(std::string_view password_utf8);
// The bytes up to the first zero of the deciphered blob; empty for a blob that is not whole
// 16-byte blocks.
std::string Decipher(std::string_view blob);

}  // namespace tessaro::StoredPassword
