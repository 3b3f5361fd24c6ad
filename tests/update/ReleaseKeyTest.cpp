#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TempProgramDir.h"
#include "update/ReleaseKey.h"
#include "update/UpdateFixture.h"
#include "updater/ShippedKey.h"

namespace tessaro {
namespace {

const std::string kManifest = "tessaro-release 1\nversion 1.0.1\n";

TEST(ReleaseKeyTest, OnlyTheKeysOwnSignatureOfTheSameBytesIsAccepted) {
  const ReleaseSigner& signer = test::UpdateFixture::TestSigner();
  const std::string signature = signer.Sign(kManifest);
  ASSERT_EQ(signature.size(), kReleaseSignatureBytes);
  EXPECT_TRUE(VerifyReleaseSignature(signer.PublicKey(), kManifest, signature));
  EXPECT_EQ(signer.PublicKey(), test::UpdateFixture::TestKey());

  std::string changed = kManifest;
  changed[changed.size() - 2] = '2';
  EXPECT_FALSE(VerifyReleaseSignature(signer.PublicKey(), changed, signature));
  std::string forged = signature;
  forged[10] ^= 0x01;
  EXPECT_FALSE(VerifyReleaseSignature(signer.PublicKey(), kManifest, forged));
  EXPECT_FALSE(VerifyReleaseSignature(signer.PublicKey(), kManifest, signature.substr(1)));
  EXPECT_FALSE(VerifyReleaseSignature(signer.PublicKey(), kManifest, ""));
}

// The installed updater trusts the shipped key alone: a release the tests sign is not one.
TEST(ReleaseKeyTest, TheShippedUpdaterRefusesReleasesSignedWithTheTestsKey) {
  EXPECT_NE(kShippedReleaseKey, test::UpdateFixture::TestKey());
  const std::string signature = test::UpdateFixture::TestSigner().Sign(kManifest);
  EXPECT_FALSE(VerifyReleaseSignature(kShippedReleaseKey, kManifest, signature));
}

TEST(ReleaseKeyTest, ANewKeyIsKeptPrivateAndNeverOverwritesAnother) {
  test::TempProgramDir dir;
  std::string error;
  const auto made = ReleaseSigner::Generate(dir.path() / "key.pem", &error);
  ASSERT_NE(made, nullptr) << error;
  struct stat status;
  ASSERT_EQ(stat((dir.path() / "key.pem").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  const auto loaded = ReleaseSigner::Load(dir.path() / "key.pem", &error);
  ASSERT_NE(loaded, nullptr) << error;
  EXPECT_EQ(loaded->PublicKey(), made->PublicKey());
  EXPECT_NE(made->PublicKey(), test::UpdateFixture::TestKey());

  EXPECT_EQ(ReleaseSigner::Generate(dir.path() / "key.pem", &error), nullptr);
  EXPECT_NE(error.find("must not exist"), std::string::npos);
  const auto again = ReleaseSigner::Load(dir.path() / "key.pem", &error);
  EXPECT_EQ(again->PublicKey(), made->PublicKey());

  dir.WriteFile("not-a-key.pem", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
  EXPECT_EQ(ReleaseSigner::Load(dir.path() / "not-a-key.pem", &error), nullptr);
  EXPECT_EQ(ReleaseSigner::Load(dir.path() / "missing.pem", &error), nullptr);
}

TEST(ReleaseKeyTest, APublicKeyIsReadFrom64HexDigits) {
  ReleasePublicKey key{};
  ASSERT_TRUE(ParseReleasePublicKey(
      "36c6a5ae8dbb0476c59a3f1fef8623a9c210506bdaaac8f331686f1b86bda1bd", &key));
  EXPECT_EQ(key, kShippedReleaseKey);
  EXPECT_FALSE(ParseReleasePublicKey("36c6", &key));
  EXPECT_FALSE(ParseReleasePublicKey(std::string(63, 'a') + "g", &key));
  EXPECT_EQ(key, kShippedReleaseKey);
}

}  // namespace
}  // namespace tessaro
