/*
 * Tests start-up of the settings store against a throwaway config home. The fixture points
 * XDG_CONFIG_HOME and XDG_DATA_HOME into a fresh mkdtemp directory and pins the key-file secret
 * backend. It also resets the secret cache and the config state, and undoes all of this
 * afterwards. Each test calls TryInit (or Init) first, reads and changes values through
 * Settings(), and persists them with Write. The file changes on Write, ForgetLoginToken and
 * ChangeLanguage, while a plain read leaves it as found. The token tests seal the login token
 * through the secret backend and check that foreign or altered values read as no token.
 */
#include "internal/config/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/log/log.h"
#include "platform/secret/secret.h"
#include "quaro/quaro.h"

namespace config = internal::config;
namespace fs = std::filesystem;

namespace {

// Reads the whole file into a string. A path that cannot be opened gives an empty string, because
// the failed stream copies nothing.
std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes it. The
// file is therefore complete before the next line reads it.
void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream(p) << text;
}

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a writable array
    // rather than a pointer to a literal. The directory it creates is only accessible to its
    // owner.
    char tmpl[] = "/tmp/kestrune-config-XXXXXX";
    rootDir = ::mkdtemp(tmpl);
    ::setenv("XDG_CONFIG_HOME", (rootDir / "cfg").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (rootDir / "data").c_str(), 1);
    // Pinning the key-file backend makes token sealing independent of what Auto would pick on this
    // machine. TearDown sets it back to Auto.
    platform::secret::SetBackend(platform::secret::Backend::KeyFile);
    platform::secret::ResetCache();
    // Cache and config are reset on both sides of every test, so nothing a previous test loaded or
    // sealed carries over.
    config::Reset();
  }
  void TearDown() override {
    config::Reset();
    platform::secret::ResetCache();
    platform::secret::SetBackend(platform::secret::Backend::Auto);
    fs::remove_all(rootDir);
  }
  // This is the directory the config module is expected to use under XDG_CONFIG_HOME. ConfigDir
  // and the error texts below are compared against it and against file().
  fs::path dir() const { return rootDir / "cfg" / "kestrune_tui"; }
  fs::path file() const { return dir() / "kestrune.toml"; }

  fs::path rootDir;
};

TEST_F(ConfigTest, FirstStartCreatesPrivateDirectoryAndWritesEveryDefault) {
  ASSERT_TRUE(config::TryInit().has_value());
  EXPECT_EQ(config::ConfigDir, dir().string());
  struct stat st {};
  ASSERT_EQ(::stat(dir().c_str(), &st), 0);
  // Only the permission bits are compared. The directory must be owner-only (0700) and the file
  // owner read/write (0600), since the file can hold the sealed login token.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const std::string text = readFile(file());
  // A first start writes every default key, each in "key = " form, so the file is complete before
  // anything is saved explicitly.
  for (const char* key :
       {"baseurl", "language", "lastusedemail", "logintoken", "datetimeformat", "theme", "scriptallabilities"}) {
    SCOPED_TRACE(key);
    EXPECT_NE(text.find(std::string(key) + " = "), std::string::npos) << text;
  }
  EXPECT_EQ(config::Settings().GetString(config::KeyBaseURL), config::BaseURL);
  EXPECT_EQ(config::Settings().GetString(config::KeyLanguage), "en");
  EXPECT_EQ(config::Settings().GetString(config::KeyTheme), "dark");
  EXPECT_FALSE(config::Settings().GetBool(config::KeyScriptAllAbilities));
  EXPECT_EQ(config::DebugLogPath(), (dir() / "debug_kestrune.log").string());
}

TEST_F(ConfigTest, MissingKeysReadAsDefaultsAndAreWrittenAtTheNextSave) {
  fs::create_directories(dir());
  // The input uses double-quoted strings, but after Write the values come back single-quoted, so
  // the searches at the end match the writer's quoting and not this input.
  writeFile(file(), "theme = \"light\"\nbaseurl = \"http://127.0.0.1:9/\"\n");
  ASSERT_TRUE(config::TryInit().has_value());
  EXPECT_EQ(config::Settings().GetString(config::KeyTheme), "light");
  EXPECT_EQ(config::Settings().GetString(config::KeyBaseURL), "http://127.0.0.1:9/");
  EXPECT_EQ(config::Settings().GetString(config::KeyLanguage), "en");
  EXPECT_EQ(config::Settings().GetString(config::KeyDateTimeFormat), config::DefaultDateTimeFormat);
  // Reading never rewrites the file.
  EXPECT_EQ(readFile(file()).find("language"), std::string::npos);

  // Write, like the other savers here, returns an empty optional on success and an error text
  // otherwise.
  ASSERT_FALSE(config::Write().has_value());
  const std::string text = readFile(file());
  EXPECT_NE(text.find("language = 'en'"), std::string::npos) << text;
  EXPECT_NE(text.find("theme = 'light'"), std::string::npos) << text;
}

TEST_F(ConfigTest, BrokenFilesEndTheStartWithTheReadError) {
  fs::create_directories(dir());
  // An unterminated string followed by an unclosed array makes the parse fail before any value is
  // used.
  writeFile(file(), "theme = \"light\nlanguage = [");
  auto result = config::TryInit();
  ASSERT_FALSE(result.has_value());
  // rfind(prefix, 0) == 0 checks that the message starts with the prefix. The next check makes
  // sure the parser's own message follows it.
  EXPECT_EQ(result.error().rfind("error while reading the config file : ", 0), 0u) << result.error();
  EXPECT_GT(result.error().size(), std::string("error while reading the config file : ").size());
}

TEST_F(ConfigTest, UnusableDirectoriesAreReported) {
  ::setenv("XDG_CONFIG_HOME", "relative/dir", 1);
  // A relative XDG_CONFIG_HOME is refused outright rather than resolved against the working
  // directory.
  auto rel = config::TryInit();
  ASSERT_FALSE(rel.has_value());
  EXPECT_EQ(rel.error(), "Failed to get user config dir");

  // A regular file where the config home should be makes creating the kestrune_tui directory below
  // it fail.
  writeFile(rootDir / "plainfile", "x");
  ::setenv("XDG_CONFIG_HOME", (rootDir / "plainfile").c_str(), 1);
  auto blocked = config::TryInit();
  ASSERT_FALSE(blocked.has_value());
  EXPECT_EQ(blocked.error().rfind("Failed to create the config directory : ", 0), 0u) << blocked.error();
}

// Start-up's failures on files and directories it cannot use name them and what it needed to do.
TEST_F(ConfigTest, UnusablePathsAreNamedWithWhatWasNeeded) {
  writeFile(rootDir / "plainfile", "x");
  ::setenv("XDG_CONFIG_HOME", (rootDir / "plainfile").c_str(), 1);
  auto blocked = config::TryInit();
  ASSERT_FALSE(blocked.has_value());
  EXPECT_EQ(blocked.error(), "Failed to create the config directory : cannot create the directory " +
                                 (rootDir / "plainfile" / "kestrune_tui").string() + ": Not a directory");

  ::setenv("XDG_CONFIG_HOME", (rootDir / "cfg").c_str(), 1);
  // A directory at the config file's path makes reading fail with the system's "Is a directory"
  // text, appended after the path.
  fs::create_directories(file());
  auto unreadable = config::TryInit();
  ASSERT_FALSE(unreadable.has_value());
  EXPECT_EQ(unreadable.error(),
            "error while reading the config file : cannot read " + file().string() + ": Is a directory");

  // A settings file linked into a directory that does not exist cannot be made there.
  fs::remove(file());
  const fs::path missing = rootDir / "missing";
  // The link dangles, so start-up treats the file as absent and tries to create it. The error
  // names the link's target, showing the writer creates its file beside the target and not beside
  // the link.
  fs::create_symlink(missing / "kestrune.toml", file());
  auto unwritable = config::TryInit();
  ASSERT_FALSE(unwritable.has_value());
  EXPECT_EQ(unwritable.error(), "error while writing the config file : cannot create a file beside " +
                                    (missing / "kestrune.toml").string() + ": No such file or directory");
}

TEST_F(ConfigTest, InitEndsTheProcessWithStatusTwoOnABrokenFile) {
  fs::create_directories(dir());
  writeFile(file(), "= nonsense");
  // EXPECT_EXIT runs Init in a child process. Init does not return the read error; it prints it
  // (matched on stderr) and exits with status 2.
  EXPECT_EXIT(config::Init(), ::testing::ExitedWithCode(2), "error while reading the config file : ");
}

TEST_F(ConfigTest, TokenIsStoredProtectedAndReadBack) {
  ASSERT_TRUE(config::TryInit().has_value());
  ASSERT_FALSE(config::SetLoginToken("fakejwt.1.42").has_value());
  const std::string stored = config::Settings().GetString(config::KeyLoginToken);
  EXPECT_FALSE(stored.empty());
  // The value kept in settings is sealed: neither the settings nor, after Write, the file contain
  // the plain token.
  EXPECT_EQ(stored.find("fakejwt"), std::string::npos);
  ASSERT_FALSE(config::Write().has_value());
  EXPECT_EQ(readFile(file()).find("fakejwt"), std::string::npos);

  // A fresh start reads it back from the file.
  config::Reset();
  ASSERT_TRUE(config::TryInit().has_value());
  EXPECT_EQ(config::LoginToken(), "fakejwt.1.42");

  // An empty token is stored as an empty value, not sealed, and reads back as no token.
  ASSERT_FALSE(config::SetLoginToken("").has_value());
  EXPECT_EQ(config::Settings().GetString(config::KeyLoginToken), "");
  EXPECT_EQ(config::LoginToken(), "");
}

TEST_F(ConfigTest, ValuesThatDoNotUnprotectCountAsNoToken) {
  ASSERT_TRUE(config::TryInit().has_value());
  ASSERT_FALSE(config::SetLoginToken("fakejwt.1.42").has_value());
  std::string tampered = config::Settings().GetString(config::KeyLoginToken);
  // Flipping the middle character to 'B' if it was 'A', and to 'A' otherwise, keeps it in the same
  // alphabet but breaks the seal. Plain text, non-base64 text and the altered seal must all read
  // as "" rather than fail.
  tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
  for (const std::string& value : {std::string("fakejwt.1.42"), std::string("not base64 !"), tampered}) {
    SCOPED_TRACE(value);
    config::Settings().Set(config::KeyLoginToken, value);
    EXPECT_EQ(config::LoginToken(), "");
  }
}

// A logout writes the cleared token; where the file cannot take it, the token left in the file must still
// never let a start in again.
TEST_F(ConfigTest, ForgettingTheTokenWhereTheFileCannotBeWrittenDropsItsKey) {
  ASSERT_TRUE(config::TryInit().has_value());
  ASSERT_FALSE(config::SetLoginToken("fakejwt.1.42").has_value());
  ASSERT_FALSE(config::Write().has_value());
  // The file holding the first sealed token is kept so it can be put back after the key has been
  // dropped.
  const std::string saved = readFile(file());

  // Written: nothing else is touched, a token saved later is read back as usual.
  EXPECT_FALSE(config::ForgetLoginToken().has_value());
  EXPECT_EQ(config::LoginToken(), "");
  ASSERT_FALSE(config::SetLoginToken("fakejwt.1.43").has_value());
  const std::string resealed = config::Settings().GetString(config::KeyLoginToken);
  ASSERT_FALSE(config::Write().has_value());
  config::Reset();
  // The secret cache is reset as well, so the key is read back from disk as on a real restart.
  platform::secret::ResetCache();
  ASSERT_TRUE(config::TryInit().has_value());
  EXPECT_EQ(config::LoginToken(), "fakejwt.1.43");

  // Not written (a directory in the file's place stops root too): the old file keeps its token, which
  // no longer unprotects, in this run or the next.
  fs::remove(file());
  // A directory in the file's place stops the replace even for root, which file permission bits
  // would not.
  fs::create_directory(file());
  const auto failed = config::ForgetLoginToken();
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(failed->WriteError, "cannot replace " + file().string() + ": Is a directory");
  // KeyError stays empty: the key was still dropped although WriteError reports that the file
  // could not be replaced.
  EXPECT_FALSE(failed->KeyError.has_value()) << *failed->KeyError;
  EXPECT_EQ(config::LoginToken(), "");
  fs::remove(file());
  // The restored file still holds its sealed token, but with the key gone LoginToken yields "".
  // The same holds for the value sealed after the first forget, because the dropped key is the one
  // that sealed it.
  writeFile(file(), saved);
  config::Reset();
  platform::secret::ResetCache();
  ASSERT_TRUE(config::TryInit().has_value());
  EXPECT_NE(config::Settings().GetString(config::KeyLoginToken), "");
  EXPECT_EQ(config::LoginToken(), "");
  config::Settings().Set(config::KeyLoginToken, resealed);
  EXPECT_EQ(config::LoginToken(), "");

  // A new login gets a new key.
  ASSERT_FALSE(config::SetLoginToken("fakejwt.1.44").has_value());
  EXPECT_EQ(config::LoginToken(), "fakejwt.1.44");
}

TEST_F(ConfigTest, ChangeLanguageSavesAppliesAndRebuilds) {
  ASSERT_TRUE(config::TryInit().has_value());
  quaro::Reset();
  // Translations are reloaded from the embedded files after the reset so that "Ready" has a German
  // entry to switch to.
  ASSERT_FALSE(quaro::AddTranslationFS(quaro::EmbeddedFiles(), "translations").has_value());
  int rebuilds = 0;
  config::SetLanguageRebuildHook([&] { ++rebuilds; });
  // Set just before, saved by the same write.
  config::Settings().Set(config::KeyTheme, std::string("light"));
  config::ChangeLanguage("de");
  EXPECT_EQ(rebuilds, 1);
  EXPECT_EQ(quaro::L("Ready"), "Bereit");
  const std::string text = readFile(file());
  EXPECT_NE(text.find("language = 'de'"), std::string::npos) << text;
  EXPECT_NE(text.find("theme = 'light'"), std::string::npos) << text;
  // English is restored so later tests start from the default language.
  quaro::SetLanguage("en");
}

TEST_F(ConfigTest, ChangeLanguageAppliesTheLanguageEvenWhenTheWriteFails) {
  ASSERT_TRUE(config::TryInit().has_value());
  quaro::Reset();
  ASSERT_FALSE(quaro::AddTranslationFS(quaro::EmbeddedFiles(), "translations").has_value());
  // A directory in the file's place makes the write fail, even for root.
  fs::remove(file());
  fs::create_directory(file());
  std::string logged;
  // Log lines are collected here. The sink is cleared right after the call so it does not keep
  // referring to this local string.
  platform::log::SetSink([&](std::string_view line) { logged += line; });
  config::ChangeLanguage("fr");
  platform::log::SetSink({});
  // The failed save is only logged. The new language is still set in the settings and applied to
  // the translations.
  EXPECT_NE(logged.find("could not save config :  "), std::string::npos) << logged;
  EXPECT_EQ(config::Settings().GetString(config::KeyLanguage), "fr");
  EXPECT_EQ(quaro::GetCurrentLanguage(), "fr");
  quaro::SetLanguage("en");
}

TEST_F(ConfigTest, FormatDateTimeFollowsTheSetting) {
  ASSERT_TRUE(config::TryInit().has_value());
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  const auto t =
      std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + std::chrono::hours{7} + std::chrono::minutes{5};
  // The default format is day.month.year hour:minute, so 2026-03-04 07:05 shows as "04.03.2026
  // 07:05".
  EXPECT_EQ(config::FormatDateTime(t), "04.03.2026 07:05");
  config::Settings().Set(config::KeyDateTimeFormat, std::string("%Y-%m-%d"));
  EXPECT_EQ(config::FormatDateTime(t), "2026-03-04");
}

// Server times span years 0001 to 9999; the far ends must not overflow or lose the year's digits.
TEST_F(ConfigTest, FormatDateTimeCoversEveryYear) {
  ASSERT_TRUE(config::TryInit().has_value());
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  using namespace std::chrono;
  const struct {
    sys_seconds when;
    const char* layout;
    const char* want;
  } cases[] = {
      {sys_days{year{1} / 1 / 1}, "%d.%m.%Y %H:%M", "01.01.0001 00:00"},
      {sys_days{year{9999} / 12 / 31} + hours{23} + minutes{59}, "%d.%m.%Y %H:%M", "31.12.9999 23:59"},
      {sys_days{year{1677} / 9 / 21}, "%Y-%m-%d", "1677-09-21"},
      {sys_days{year{2262} / 4 / 12}, "%Y-%m-%d", "2262-04-12"},
      {sys_days{year{2263} / 1 / 1} + hours{1}, "%Y-%m-%d %H", "2263-01-01 01"},
      {sys_days{year{812} / 5 / 6}, "%%Y %Y", "%Y 0812"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    config::Settings().Set(config::KeyDateTimeFormat, std::string(c.layout));
    EXPECT_EQ(config::FormatDateTime(c.when), c.want);
  }
}

// This subclass only reuses the fixture's temporary directory; rotation itself does not need init.
class RotationTest : public ConfigTest {};

TEST_F(RotationTest, MovesTheLogAsideFromExactlyTheLimit) {
  const fs::path log = rootDir / "debug_kestrune.log";
  const fs::path old = rootDir / "debug_kestrune.log.old";
  constexpr std::int64_t limit = 5242880;

  // Missing: nothing to do.
  EXPECT_FALSE(config::RotateLogIfTooLarge(log.string(), limit).has_value());

  // A 5-byte old file shows whether rotation replaced it.
  writeFile(old, "older");
  // At limit - 1 the log stays and the old file keeps its 5 bytes. At exactly the limit the log is
  // renamed over the old file, so rotation starts at size >= limit.
  for (std::int64_t size : {limit - 1, limit}) {
    SCOPED_TRACE(size);
    { std::ofstream(log, std::ios::trunc) << std::string(static_cast<std::size_t>(size), 'x'); }
    EXPECT_FALSE(config::RotateLogIfTooLarge(log.string(), limit).has_value());
    if (size < limit) {
      EXPECT_TRUE(fs::exists(log));
      EXPECT_EQ(fs::file_size(old), 5u);
    } else {
      EXPECT_FALSE(fs::exists(log));
      EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(old)), limit);
    }
  }
}

TEST_F(RotationTest, AFailedLookUpIsReturned) {
  writeFile(rootDir / "file", "x");
  // A path running through a regular file fails the size lookup with something other than "not
  // found", and that error is returned.
  auto err = config::RotateLogIfTooLarge((rootDir / "file" / "debug_kestrune.log").string(), 1);
  ASSERT_TRUE(err.has_value());
}

}  // namespace
