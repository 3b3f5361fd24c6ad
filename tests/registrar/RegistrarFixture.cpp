/*
 * Prepares each registrar test. It starts the reference registrar, points the API base at it,
 * shortens both HTTP waits to 500 ms and registers the fixture account.
 */
#include "RegistrarFixture.h"

#include <stdlib.h>

#include <chrono>

#include "base/TextFile.h"
#include "registrar/RegistrarWaits.h"

namespace tessaro::test {

RegistrarFixture::RegistrarFixture() {
  // Throwing here fails the test before its body runs.
  if (!server_.Start()) throw std::runtime_error("cannot start the reference registrar");
  setenv("TESSARO_API_BASE", server_.BaseUrl().c_str(), 1);
  RegistrarWaits::Set({std::chrono::milliseconds(500), std::chrono::milliseconds(500)});
  server_.AddAccount(kAccount, kPassword);
}

std::string RegistrarFixture::LogText() const {
  std::string text;
  ReadFileBytes(dir_.path() / "Test.log", &text);
  return text;
}

Json::Value RegistrarFixture::Domain(int number) {
  Json::Value record;
  record["DomainId"] = std::to_string(number);
  record["Tessaro"] = "name" + std::to_string(number) + ".com";
  record["RegDate"] = "2020-01-02 03:04:05";
  record["ExpDate"] = "2030-01-02 03:04:05";
  record["TempUserName"] = "模板";
  // AutoRenew follows parity and GroupName is empty for multiples of 3, so seeded sets mix both
  // values; for example, domain 6 gets AutoRenew 0 and no group.
  record["AutoRenew"] = number % 2 == 0 ? "0" : "1";
  record["Remark"] = "备注" + std::to_string(number);
  record["Tooltip"] = "1";
  record["Org"] = "组织";
  record["Name"] = "张三";
  record["GroupName"] = number % 3 == 0 ? "" : "分组";
  record["DnsType"] = "0";
  record["DomainMyStatus"] = "1";
  return record;
}

}  // namespace tessaro::test
