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
    auto v = updater::detail::ParseVersion(c.text);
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
    EXPECT_FALSE(updater::detail::RequireSecureURL(ok).has_value());
  }
  for (const char* bad : {"http://www.kestrune.example", "http://127.0.0.1.example", "http://[::2]/",
                          "http://localhost@evil.example/", "ftp://localhost.evil"}) {
    SCOPED_TRACE(bad);
    auto err = updater::detail::RequireSecureURL(bad);
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->rfind("refusing non-HTTPS URL", 0), 0u) << *err;
  }
  EXPECT_TRUE(updater::detail::RequireSecureURL("no scheme").has_value());
}

TEST(UpdaterCleanup, RemovesThePreviousVersionBesideTheExecutable) {
  const auto exe = platform::process::ExecutablePath();
  ASSERT_TRUE(exe);
  const std::filesystem::path self(*exe);
  const auto backup = self.parent_path() / (std::string(".").append(self.filename().string()).append(".old"));
  std::ofstream(backup) << "previous build";
  updater::CleanupOld();
  EXPECT_FALSE(std::filesystem::exists(backup));
  updater::CleanupOld();  // nothing left to remove: no failure
}

}  // namespace

namespace {

TEST(UpdaterURL, JoinsPathsOntoTheWebAddressWithoutLeavingIt) {
  struct Case {
    const char* base;
    const char* path;
    const char* want;
  };
  for (const Case& c : {Case{"https://w.example", "clienttui/latest", "https://w.example/clienttui/latest"},
                        Case{"https://w.example/site", "/d/k", "https://w.example/site/d/k"},
                        Case{"https://w.example/a/b", "../../../../etc/passwd", "https://w.example/etc/passwd"},
                        Case{"https://w.example", "//evil.example/x", "https://w.example/evil.example/x"},
                        Case{"https://w.example", "https://evil.example/x", "https://w.example/https:/evil.example/x"},
                        Case{"https://w.example", "d/k?x=1#f", "https://w.example/d/k%3Fx=1%23f"},
                        Case{"https://w.example", "d k/./é", "https://w.example/d%20k/%C3%A9"}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(updater::detail::JoinURLPath(c.base, c.path).value_or("error"), c.want);
  }
  EXPECT_FALSE(updater::detail::JoinURLPath("no scheme", "x").has_value());
}

TEST(UpdaterManifest, DecodesNotesAndFilesAndRefusesWhatItCannotRead) {
  const std::string key = updater::PlatformKey();
  const auto m =
      updater::detail::DecodeManifest(R"({"version":"1.3.0","published_at":"2026-12-01T12:00:00.25+01:00","extra":1,
    "notes_blocks":[{"type":"h2","spans":[{"text":"Big \u001b[31mnews","bold":true,"href":"https://x"}]},
                    {"type":"list","ordered":true,"items":[{"indent":2,"spans":[{"text":"a"}]}]},
                    {"type":"code","lines":["x\ty"]}],
    "files":{"windows-amd64":{"url":"w","sha256":"1"},")" +
                                      key + R"(":{"filename":"k","size_bytes":9,"sha256":"ab","url":"d/k"}}})");
  ASSERT_TRUE(m.has_value()) << m.error();
  EXPECT_EQ(m->Version, "1.3.0");
  ASSERT_EQ(m->NotesBlocks.size(), 3u);
  EXPECT_EQ(m->NotesBlocks[0].Spans.at(0).Text, "Big [31mnews") << "no escape reaches the terminal";
  EXPECT_TRUE(m->NotesBlocks[0].Spans.at(0).Bold);
  EXPECT_EQ(m->NotesBlocks[0].Spans.at(0).Href, "https://x");
  EXPECT_TRUE(m->NotesBlocks[1].Ordered);
  EXPECT_EQ(m->NotesBlocks[1].Items.at(0).Indent, 2);
  EXPECT_EQ(m->NotesBlocks[2].Lines, std::vector<std::string>{"x y"});
  ASSERT_TRUE(m->File.has_value());
  EXPECT_EQ(m->File->URL, "d/k");
  EXPECT_EQ(m->File->SizeBytes, 9);

  const auto bare = updater::detail::DecodeManifest(R"({"version":"1.3.0","published_at":null})");
  ASSERT_TRUE(bare.has_value());
  EXPECT_FALSE(bare->File.has_value());
  for (const char* bad : {R"({"published_at":"yesterday"})", R"({"published_at":5})", R"({"version":5})",
                          R"({"files":[]})", R"({"notes_blocks":[{"spans":[{"bold":"yes"}]}]})", "[]", "{"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(updater::detail::DecodeManifest(bad).has_value());
  }
}

}  // namespace
