/*
 * Tests the secret store, which turns a token into a stored value and back, mostly through its
 * key-file backend. The fixture points XDG_DATA_HOME at a per-process temporary directory and
 * selects the key-file backend, so the key ends up in kestrune_tui_key/token.key below it.
 * TearDown deletes that directory and returns the backend to Auto. Protect and Unprotect report
 * through Ok(), Value and Error, and DropKey returns an optional error. ResetCache forgets the key
 * held in memory, so the tests call it to make the next step read the key file again, as a new run
 * would.
 */
#include "platform/secret/secret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;
namespace secret = platform::secret;

namespace {

class KeyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs of the test binary apart, and remove_all clears whatever
    // an earlier process with the same id left behind.
    dir = fs::temp_directory_path() / ("kestrune-secret-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    secret::SetBackend(secret::Backend::KeyFile);
  }
  void TearDown() override {
    fs::remove_all(dir);
    secret::SetBackend(secret::Backend::Auto);
  }
  fs::path dir;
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
  // Masking with 0777 drops the file-type bits, so 0700 means read, write and search for the owner
  // and nothing for group or others.
  ASSERT_EQ(::stat((dir / "kestrune_tui_key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700);
  ASSERT_EQ(::stat((dir / "kestrune_tui_key" / "token.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600);
}

// A key file or directory that cannot be used is named, with what was needed of it (these hold as root too).
TEST_F(KeyFileTest, AnUnusableKeyPlaceIsNamed) {
  const fs::path keyDir = dir / "kestrune_tui_key";
  const fs::path plain = dir / "plain";
  struct Case {
    const char* name;
    fs::path dataDir;
    std::function<void()> prepare;
    std::string error;
  };
  // Every case starts from the layout the loop builds: dir holding an empty elsewhere directory
  // and a regular file named plain. The first case points XDG_DATA_HOME at plain, so creating the
  // key directory below a regular file fails with the system's Not a directory text.
  const Case cases[] = {
      {"data directory is a regular file", plain, [] {},
       "cannot create the key directory " + (plain / "kestrune_tui_key").string() + ": Not a directory"},
      {"key directory is a link", dir, [&] { fs::create_directory_symlink(dir / "elsewhere", keyDir); },
       "cannot use " + keyDir.string() + " for the key: it is not a directory of this user"},
      {"key file is damaged", dir,
       [&] {
         // A key file whose content is not a key must make Protect fail, and the error must name
         // that file.
         fs::create_directory(keyDir);
         std::ofstream(keyDir / "token.key") << "not a key\n";
       },
       "cannot use the key file " + (keyDir / "token.key").string() + ": it is damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all followed by create_directories rebuilds dir from nothing, so no key file or link
    // from the previous case survives.
    fs::remove_all(dir);
    // elsewhere exists, so the link of the second case leads to a real directory and the refusal
    // comes from the link itself, not from a missing target.
    fs::create_directories(dir / "elsewhere");
    std::ofstream(plain) << "x";
    c.prepare();
    ::setenv("XDG_DATA_HOME", c.dataDir.c_str(), 1);
    // Dropping the cached key makes Protect look at the prepared directory instead of using a key
    // held from before.
    secret::ResetCache();
    const auto p = secret::Protect("token-123");
    EXPECT_FALSE(p.Ok());
    EXPECT_EQ(p.Error, c.error);
  }
  // The next test starts with nothing cached.
  secret::ResetCache();
}

TEST_F(KeyFileTest, ValuesThatDoNotDecryptAreRefused) {
  auto p = secret::Protect("token-123");
  ASSERT_TRUE(p.Ok());
  std::string tampered = p.Value;
  // Swaps the middle character between 'A' and 'B', so tampered differs from a good value in
  // exactly one character.
  tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
  // The inputs are the plain token itself, empty input, a value with one changed character, a
  // short base64 text and text that is not base64; each must be refused.
  for (const std::string& bad :
       {std::string("token-123"), std::string(""), tampered, std::string("AQ=="), std::string("%%%not base64")}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(secret::Unprotect(bad).Ok());
  }
}

TEST_F(KeyFileTest, AnotherKeyCannotReadTheValue) {
  auto p = secret::Protect("token-123");
  ASSERT_TRUE(p.Ok());
  // Removing the directory deletes the key file and ResetCache drops the copy in memory, so the
  // old value no longer meets the key that protected it.
  fs::remove_all(dir);
  secret::ResetCache();
  EXPECT_FALSE(secret::Unprotect(p.Value).Ok());
}

// After a dropped key nothing protected before unprotects, in this run or the next; later values do.
TEST_F(KeyFileTest, ADroppedKeyUnprotectsNothingProtectedBefore) {
  const fs::path keyFile = dir / "kestrune_tui_key" / "token.key";
  const struct Case {
    const char* name;
    // asRoot says whether a case still means something as root; the read-only case is skipped
    // there.
    bool asRoot;  // root removes from a read-only directory anyway
    std::function<void()> prepare;
    std::function<void()> restore;
  } cases[] = {
      {"the key file is removed", true, [] {}, [] {}},
      {"a directory that keeps its files: the key is replaced in place", false,
       [&] { fs::permissions(keyFile.parent_path(), fs::perms::owner_read | fs::perms::owner_exec); },
       [&] { fs::permissions(keyFile.parent_path(), fs::perms::owner_all); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The second case makes the key directory read-only after the first Protect, so the key file
    // cannot be unlinked and DropKey must still succeed by replacing the key in place.
    if (!c.asRoot && ::geteuid() == 0) continue;
    fs::remove_all(dir);
    secret::ResetCache();
    const auto old = secret::Protect("token-123");
    ASSERT_TRUE(old.Ok()) << old.Error;
    c.prepare();
    const auto err = secret::DropKey();
    // The streamed *err is evaluated only when the expectation fails, which is only when err holds
    // a message.
    EXPECT_FALSE(err.has_value()) << *err;
    // The first check covers the key held in memory; the check after ResetCache covers the key
    // read back from disk, as a later run would.
    EXPECT_FALSE(secret::Unprotect(old.Value).Ok());
    secret::ResetCache();
    EXPECT_FALSE(secret::Unprotect(old.Value).Ok());
    // Write permission must come back before the next pass or TearDown calls remove_all, which
    // cannot delete the key file from a read-only directory.
    c.restore();

    const auto fresh = secret::Protect("token-456");
    ASSERT_TRUE(fresh.Ok()) << fresh.Error;
    secret::ResetCache();
    EXPECT_EQ(secret::Unprotect(fresh.Value).Value, "token-456");
  }
  // Nothing to drop is no failure.
  fs::remove_all(dir);
  EXPECT_FALSE(secret::DropKey().has_value());
}

// Runs only inside a session bus with an unlocked keyring (see the keyring CTest entry).
TEST(KeyringTest, RoundTripsThroughTheDesktopKeyring) {
  // GTEST_SKIP returns from the test body, so a skipped run changes no backend.
  if (std::getenv("KESTRUNE_TEST_KEYRING") == nullptr) GTEST_SKIP() << "no keyring session";
  secret::SetBackend(secret::Backend::Keyring);
  auto p = secret::Protect("token-keyring");
  ASSERT_TRUE(p.Ok()) << p.Error;
  secret::ResetCache();
  auto u = secret::Unprotect(p.Value);
  ASSERT_TRUE(u.Ok()) << u.Error;
  EXPECT_EQ(u.Value, "token-keyring");

  const auto err = secret::DropKey();
  ASSERT_FALSE(err.has_value()) << *err;
  // Unlike the key-file test, no ResetCache comes before this check, so DropKey must also clear
  // the key held in memory.
  EXPECT_FALSE(secret::Unprotect(p.Value).Ok());
  auto fresh = secret::Protect("token-keyring-2");
  ASSERT_TRUE(fresh.Ok()) << fresh.Error;
  secret::ResetCache();
  EXPECT_EQ(secret::Unprotect(fresh.Value).Value, "token-keyring-2");
  // This test has no fixture, so it sets the backend back to Auto itself.
  secret::SetBackend(secret::Backend::Auto);
}

}  // namespace
