/*
 * Tests the settings store, which keeps defaults and set values and reads and writes them as a
 * TOML file. The file is named from the second SetFile argument and placed in the directory given
 * first. Each test gets its own directory, built from the process id and the test name, and a
 * store that already has its file and two defaults; fileText returns the file's text. Read and
 * WriteIfMissing return an optional error carrying NotFound and Message, Write returns an optional
 * message, and a getter returns the default for a key that the file lacks or holds with another
 * type. The later tests check links, atomic replacement and that each error names both the path
 * and the system's reason.
 */
#include "platform/settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using platform::settings::Store;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmpDir = fs::temp_directory_path() / ("kestrune-settings-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(tmpDir);
    fs::create_directories(tmpDir);
    settingsStore.SetFile(tmpDir.string(), "kestrune");
    settingsStore.SetDefault("language", std::string("en"));
    settingsStore.SetDefault("scriptallabilities", false);
  }
  void TearDown() override { fs::remove_all(tmpDir); }

  std::string fileText() const {
    std::ifstream in(tmpDir / "kestrune.toml");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  fs::path tmpDir;
  Store settingsStore;
};

TEST_F(SettingsTest, MissingFileIsReportedAsNotFoundAndDefaultsAreWritten) {
  auto err = settingsStore.Read();
  ASSERT_TRUE(err.has_value());
  // A missing file is an error with NotFound set, so callers can tell it apart from a file that
  // exists but fails.
  EXPECT_TRUE(err->NotFound);
  EXPECT_FALSE(settingsStore.WriteIfMissing().has_value());
  // Strings are written in single quotes, as TOML literal strings, while later tests hand the
  // reader double-quoted strings; the reader accepts both.
  EXPECT_NE(fileText().find("language = 'en'"), std::string::npos);
  EXPECT_NE(fileText().find("scriptallabilities = false"), std::string::npos);

  struct stat st {};
  ASSERT_EQ(::stat((tmpDir / "kestrune.toml").c_str(), &st), 0);
  // The settings file is readable and writable by its owner only.
  EXPECT_EQ(st.st_mode & 0777, 0600);
  // A second WriteIfMissing leaves the file alone.
  EXPECT_TRUE(settingsStore.WriteIfMissing().has_value());
}

TEST_F(SettingsTest, FileValuesOverrideDefaultsAndMissingKeysKeepThem) {
  std::ofstream(tmpDir / "kestrune.toml") << "language = \"de\"\n";
  ASSERT_FALSE(settingsStore.Read().has_value());
  EXPECT_EQ(settingsStore.GetString("language"), "de");
  // The file sets only language, so scriptallabilities keeps its default of false.
  EXPECT_FALSE(settingsStore.GetBool("scriptallabilities"));

  settingsStore.Set("scriptallabilities", true);
  ASSERT_FALSE(settingsStore.Write().has_value());
  // A second store with no defaults proves that Write saved both the value read from the file and
  // the one just set, not only the defaults.
  Store again;
  again.SetFile(tmpDir.string(), "kestrune");
  ASSERT_FALSE(again.Read().has_value());
  EXPECT_EQ(again.GetString("language"), "de");
  EXPECT_TRUE(again.GetBool("scriptallabilities"));
}

TEST_F(SettingsTest, InvalidTomlIsAReadErrorWithTheParserMessage) {
  std::ofstream(tmpDir / "kestrune.toml") << "language = \n[[[";
  auto err = settingsStore.Read();
  ASSERT_TRUE(err.has_value());
  // NotFound stays false for a file that exists but does not parse.
  EXPECT_FALSE(err->NotFound);
  EXPECT_FALSE(err->Message.empty());
}

TEST_F(SettingsTest, AValueOfTheWrongTypeReadsAsTheDefault) {
  // Both keys exist with the wrong type: an integer where the default is a string, and a string
  // where it is a bool. Read still succeeds, and the getters fall back to the defaults.
  std::ofstream(tmpDir / "kestrune.toml") << "language = 5\nscriptallabilities = \"yes\"\n";
  ASSERT_FALSE(settingsStore.Read().has_value());
  EXPECT_EQ(settingsStore.GetString("language"), "en");
  EXPECT_FALSE(settingsStore.GetBool("scriptallabilities"));
}

TEST_F(SettingsTest, StringsWithQuotesAndNewlinesRoundTrip) {
  // The value holds a double and a single quote, a newline, and lines that look like a key and a
  // table header. A TOML literal string can hold neither that single quote nor the newline, so the
  // writer must use another form, and the round trip shows none of those lines becomes a key or a
  // table.
  std::string tricky = "a\"b'c\nd = 1\n[x]";
  // lastusedemail has no default, so Set and the getter also work for keys never given one.
  settingsStore.Set("lastusedemail", tricky);
  ASSERT_FALSE(settingsStore.Write().has_value());
  Store again;
  again.SetFile(tmpDir.string(), "kestrune");
  ASSERT_FALSE(again.Read().has_value());
  EXPECT_EQ(again.GetString("lastusedemail"), tricky);
}

TEST_F(SettingsTest, AtomicWriteLeavesNoTemporaryFiles) {
  ASSERT_FALSE(settingsStore.Write().has_value());
  // Two writes cover both creating and replacing the file, and afterwards the directory must hold
  // the settings file alone.
  ASSERT_FALSE(settingsStore.Write().has_value());
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(tmpDir)) ++files;
  EXPECT_EQ(files, 1);
}

// A settings file kept elsewhere and linked in (dotfiles): saving writes the file the links lead to,
// atomically beside it, and every link stays a link.
TEST_F(SettingsTest, ALinkedFileIsWrittenThroughAndTheLinkStays) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link (under tmpDir) -> where it points
    bool targetExists;
  };
  const fs::path dotfiles = tmpDir / "dotfiles";
  const std::string target = (dotfiles / "kestrune.toml").string();
  // Each case links kestrune.toml in tmpDir to the same target in dotfiles: by a relative path, by
  // an absolute path, through a second link whose path climbs out and back with .., or to a target
  // not yet made.
  const Case cases[] = {
      {"relative", {{"kestrune.toml", "dotfiles/kestrune.toml"}}, true},
      {"absolute", {{"kestrune.toml", target}}, true},
      {"chain", {{"kestrune.toml", "hop"}, {"hop", "dotfiles/../dotfiles/kestrune.toml"}}, true},
      {"to a file not made yet", {{"kestrune.toml", "dotfiles/kestrune.toml"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // dotfiles is rebuilt on each pass so the target of the previous case is gone. Any earlier
    // link of the same name is removed first, since create_symlink fails on a name that already
    // exists.
    fs::remove_all(dotfiles);
    fs::create_directories(dotfiles);
    for (const auto& [link, to] : c.links) {
      fs::remove(tmpDir / link);
      fs::create_symlink(to, tmpDir / link);
    }
    if (c.targetExists) std::ofstream(target) << "language = \"fr\"\n";

    Store store;
    store.SetFile(tmpDir.string(), "kestrune");
    store.SetDefault("language", std::string("en"));
    const auto read = store.Read();
    // Read follows the links, so it reports an error only when the target is missing, as in the
    // last case.
    EXPECT_EQ(read.has_value(), !c.targetExists);
    if (c.targetExists) {
      EXPECT_EQ(store.GetString("language"), "fr");
      store.Set("language", std::string("de"));
      ASSERT_FALSE(store.Write().has_value());
    } else {
      // A link to a missing target counts as a missing file, so WriteIfMissing creates the target
      // through the link.
      ASSERT_FALSE(store.WriteIfMissing().has_value());
    }

    for (const auto& [link, to] : c.links) {
      EXPECT_TRUE(fs::is_symlink(tmpDir / link)) << link;
      // read_symlink returns the link's text unchanged, so this fails if a save replaced a link or
      // rewrote its path, even by tidying the .. of the chain.
      EXPECT_EQ(fs::read_symlink(tmpDir / link), fs::path(to)) << link;
    }
    std::ifstream in(target);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(c.targetExists ? "language = 'de'" : "language = 'en'"), std::string::npos) << text.str();
    struct stat st {};
    // lstat does not follow links, so the target must itself be a regular file with owner-only
    // mode.
    ASSERT_EQ(::lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600);
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dotfiles)) ++files;
    EXPECT_EQ(files, 1) << "no temporary file stays beside the target";
  }
}

// A file or directory the store cannot use is named in the error, with what was to be done with it.
// These work as root too: root may write a read-only directory, but not below a regular file.
TEST_F(SettingsTest, AnUnusablePathIsNamedInTheError) {
  const std::string dir = tmpDir.string();
  const std::string file = (tmpDir / "kestrune.toml").string();
  // plain is a regular file, and no path can pass through it, even for root.
  std::ofstream(tmpDir / "plain") << "x";
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::string storeDir;
    std::vector<std::string> writeError;  // the parts the error of Write holds, in this order
  };
  // The first case puts the store directory below plain. The second links the settings name to a
  // path below plain, so its error names both the link and where it leads. The third makes two
  // links point at each other, so the message ends in the system's text about too many levels of
  // symbolic links. The last puts a directory where the file belongs, which Write cannot replace.
  const Case cases[] = {
      {"a directory under a regular file",
       [] {},
       dir + "/plain",
       {"cannot save " + dir + "/plain/kestrune.toml: ", "Not a directory"}},
      {"a link into a regular file",
       [&] { fs::create_symlink(dir + "/plain/kestrune.toml", file); },
       dir,
       {"cannot save " + file + " through its link to " + dir + "/plain/kestrune.toml: ", "Not a directory"}},
      {"links in a circle",
       [&] {
         fs::create_symlink("other.toml", file);
         fs::create_symlink("kestrune.toml", tmpDir / "other.toml");
       },
       dir,
       {"cannot save " + file + " through its links: ", "symbolic links"}},
      {"a directory where the file belongs",
       [&] { fs::create_directory(file); },
       dir,
       {"cannot replace " + file + ": Is a directory"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all is needed because the last case leaves a directory at file. Both calls clear what
    // the previous case made, and neither fails when nothing is there.
    fs::remove_all(file);
    fs::remove(tmpDir / "other.toml");
    c.prepare();
    Store store;
    store.SetFile(c.storeDir, "kestrune");
    store.SetDefault("language", std::string("en"));
    const auto err = store.Write();
    ASSERT_TRUE(err.has_value());
    std::size_t at = 0;
    for (const auto& part : c.writeError) {
      // Each search starts where the previous part began, so the parts must appear in order. Once
      // one part is missing, at is npos and every later part fails too.
      at = err->find(part, at);
      EXPECT_NE(at, std::string::npos) << *err << "\nmissing: " << part;
    }
  }
  fs::remove_all(file);
  fs::remove(tmpDir / "other.toml");

  // With a directory where the file belongs, Read reports a plain read error rather than NotFound,
  // so this directory is not taken for a missing file.
  fs::create_directory(file);
  auto readDir = settingsStore.Read();
  ASSERT_TRUE(readDir.has_value());
  EXPECT_FALSE(readDir->NotFound);
  EXPECT_EQ(readDir->Message, "cannot read " + file + ": Is a directory");
}

// What the earlier test cannot show as root: a directory without write permission.
TEST_F(SettingsTest, AReadOnlyDirectoryIsNamedInTheError) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes a read-only directory anyway";
  ASSERT_FALSE(settingsStore.Write().has_value());
  // With no permissions the file exists but cannot be opened, so Read names the file and gives the
  // system's reason.
  fs::permissions(tmpDir / "kestrune.toml", fs::perms::none);
  const auto read = settingsStore.Read();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->Message, "cannot read " + (tmpDir / "kestrune.toml").string() + ": Permission denied");

  // The owner may list and enter the directory but not create in it, so Write fails. The message
  // shows that Write makes a new file beside the old one rather than writing the old file in
  // place.
  fs::permissions(tmpDir, fs::perms::owner_read | fs::perms::owner_exec);
  const auto err = settingsStore.Write();
  // Permissions come back before the assertions, because a failing ASSERT returns at once and
  // TearDown could not empty a read-only directory.
  fs::permissions(tmpDir, fs::perms::owner_all);
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(*err, "cannot create a file beside " + (tmpDir / "kestrune.toml").string() + ": Permission denied");
}

}  // namespace
