#include "internal/updater/updater.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/process/process.h"

namespace updater = internal::updater;

namespace {

TEST(UpdaterVersion, ReadsOnlyPlainVersions) {
  struct Case {
    const char* text;
    bool ok;
    std::int64_t major, minor, patch;
  };
  for (const Case& c : {Case{"1.2", true, 1, 2, 0}, Case{" 1.2.3 ", true, 1, 2, 3}, Case{"+1.2.3", true, 1, 2, 3},
                        Case{"1.2.3.4", false, 0, 0, 0}, Case{"1.2.3-beta", false, 0, 0, 0}, Case{"1", false, 0, 0, 0},
                        Case{"", false, 0, 0, 0}, Case{"1..2", false, 0, 0, 0}, Case{"1.-2.0", false, 0, 0, 0},
                        Case{"1.2.++3", false, 0, 0, 0}}) {
    SCOPED_TRACE(c.text);
    auto v = updater::parseVersion(c.text);
    ASSERT_EQ(v.has_value(), c.ok);
    if (!v) continue;
    EXPECT_EQ(v->Major, c.major);
    EXPECT_EQ(v->Minor, c.minor);
    EXPECT_EQ(v->Patch, c.patch);
  }
}

TEST(UpdaterVersion, ComparesMajorMinorAndPatch) {
  EXPECT_TRUE(updater::Newer("1.3", "1.2.9"));
  EXPECT_FALSE(updater::Newer("1.2.3", "1.2.3"));
  EXPECT_TRUE(updater::Newer("2.0.0", "1.9.9"));
  EXPECT_FALSE(updater::Newer("x", "1.0.0"));
  EXPECT_TRUE(updater::Compatible("1.2", "1.2.7"));
  EXPECT_FALSE(updater::Compatible("1.2.3", "1.3.0"));
  EXPECT_FALSE(updater::Compatible("1.2.3", ""));
}

TEST(UpdaterURL, OnlyHttpsOrThisMachineCarriesUpdates) {
  for (const char* ok : {"https://www.kestrune.example", "HTTPS://x.example/a", "http://127.0.0.1:8080",
                         "http://localhost/", "http://LOCALHOST:9", "http://[::1]:80/x", "http://127.9.9.9"}) {
    SCOPED_TRACE(ok);
    EXPECT_FALSE(updater::requireSecureURL(ok).has_value());
  }
  for (const char* bad : {"http://www.kestrune.example", "http://127.0.0.1.example", "http://[::2]/",
                          "http://localhost@evil.example/", "ftp://localhost.evil"}) {
    SCOPED_TRACE(bad);
    auto err = updater::requireSecureURL(bad);
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->rfind("refusing non-HTTPS URL", 0), 0u) << *err;
  }
  EXPECT_TRUE(updater::requireSecureURL("no scheme").has_value());
}

TEST(UpdaterCleanup, RemovesThePreviousVersionBesideTheExecutable) {
  const auto exe = platform::process::ExecutablePath();
  ASSERT_TRUE(exe);
  const std::filesystem::path self(*exe);
  const auto backup = self.parent_path() / ("." + self.filename().string() + ".old");
  std::ofstream(backup) << "previous build";
  updater::CleanupOld();
  EXPECT_FALSE(std::filesystem::exists(backup));
  updater::CleanupOld();  // nothing left to remove: no failure
}

}  // namespace
