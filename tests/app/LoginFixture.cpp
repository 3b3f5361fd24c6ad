#include "app/LoginFixture.h"

#include <stdlib.h>

#include "base/StrRes.h"
#include "base/Text.h"
#include "registrar/RegistrarWaits.h"

namespace tessaro::test {

LoginFixture::LoginFixture() {
  if (!registrar_.Start()) throw std::runtime_error("cannot start the reference registrar");
  setenv("TESSARO_API_BASE", registrar_.BaseUrl().c_str(), 1);
  // No update host unless a test brings one: the registrar answers /update/ with "not found".
  setenv("TESSARO_UPDATE_BASE", registrar_.BaseUrl().c_str(), 1);
  RegistrarWaits::Set({std::chrono::milliseconds(1000), std::chrono::milliseconds(1000)});
  registrar_.AddAccount(Utf16ToUtf8(kAccount), Utf16ToUtf8(kPassword));
}

QString Text(int number) { return QString::fromStdU16String(StrRes::Instance().Get(number)); }

}  // namespace tessaro::test
