#pragma once

#include <gtest/gtest.h>

#include <string>

#include "RegistrarServer.h"
#include "skin/UiTestProgram.h"

namespace tessaro::test {

// A GUI test's program directory with the delivered database, and the reference registrar on a
// loopback port as the API host (and update host, without updates), with one account; HTTP
// waits are short.
class LoginFixture : public testing::Test {
 protected:
  static constexpr char16_t kAccount[] = u"tester01";
  static constexpr char16_t kPassword[] = u"s3cret-密码";

  LoginFixture();

  UiTestProgram program_;
  registrar::RegistrarServer registrar_{registrar::RegistrarServer::Options{}};
};

// The text of the string table.
QString Text(int number);

}  // namespace tessaro::test
