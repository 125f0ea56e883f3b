#include "platform/secret/secret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
namespace secret = platform::secret;

namespace {

class KeyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kestrune-secret-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    secret::SetBackend(secret::Backend::KeyFile);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    secret::SetBackend(secret::Backend::Auto);
  }
  fs::path dir_;
};

TEST_F(KeyFileTest, RoundTripsAndNeverStoresThePlainToken) {
  auto p = secret::Protect("token-123");
  ASSERT_TRUE(p.Ok()) << p.Error;
  EXPECT_EQ(p.Value.find("token-123"), std::string::npos);
  // A fresh nonce each time.
  EXPECT_NE(p.Value, secret::Protect("token-123").Value);

  secret::ResetCache();  // read the key back from its file
  auto u = secret::Unprotect(p.Value);
  ASSERT_TRUE(u.Ok()) << u.Error;
  EXPECT_EQ(u.Value, "token-123");
}

TEST_F(KeyFileTest, KeyFileAndDirectoryAreOwnerOnly) {
  ASSERT_TRUE(secret::Protect("x").Ok());
  struct stat st {};
  ASSERT_EQ(::stat((dir_ / "kestrune_tui_key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700);
  ASSERT_EQ(::stat((dir_ / "kestrune_tui_key" / "token.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600);
}

TEST_F(KeyFileTest, ValuesThatDoNotDecryptAreRefused) {
  auto p = secret::Protect("token-123");
  ASSERT_TRUE(p.Ok());
  std::string tampered = p.Value;
  tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
  for (const std::string& bad :
       {std::string("token-123"), std::string(""), tampered, std::string("AQ=="), std::string("%%%not base64")}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(secret::Unprotect(bad).Ok());
  }
}

TEST_F(KeyFileTest, AnotherKeyCannotReadTheValue) {
  auto p = secret::Protect("token-123");
  ASSERT_TRUE(p.Ok());
  fs::remove_all(dir_);
  secret::ResetCache();
  EXPECT_FALSE(secret::Unprotect(p.Value).Ok());
}

// Runs only inside a session bus with an unlocked keyring (see the keyring CTest entry).
TEST(KeyringTest, RoundTripsThroughTheDesktopKeyring) {
  if (std::getenv("KESTRUNE_TEST_KEYRING") == nullptr) GTEST_SKIP() << "no keyring session";
  secret::SetBackend(secret::Backend::Keyring);
  auto p = secret::Protect("token-keyring");
  ASSERT_TRUE(p.Ok()) << p.Error;
  secret::ResetCache();
  auto u = secret::Unprotect(p.Value);
  ASSERT_TRUE(u.Ok()) << u.Error;
  EXPECT_EQ(u.Value, "token-keyring");
  secret::SetBackend(secret::Backend::Auto);
}

}  // namespace
