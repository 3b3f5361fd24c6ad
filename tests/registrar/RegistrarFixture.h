#pragma once

#include <gtest/gtest.h>

#include <string>

#include "RegistrarServer.h"
#include "support/TempProgramDir.h"

namespace tessaro::test {

// A program directory with the installed resources and database, the reference registrar on a
// loopback port as the API host, and the HTTP waits shortened so that a dead server costs
// milliseconds.
class RegistrarFixture : public ::testing::Test {
 protected:
  static constexpr char kAccount[] = "tester01";
  static constexpr char kPassword[] = "s3cret-密码";

  RegistrarFixture();

  // The program log so far.
  std::string LogText() const;
  // A domain record as the registrar stores it, numbered from first.
  static Json::Value Domain(int number);

  TempProgramDir dir_{TempProgramDir::Contents::kInstalledResources};
  registrar::RegistrarServer server_{registrar::RegistrarServer::Options{}};
};

}  // namespace tessaro::test
