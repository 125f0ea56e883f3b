#include "platform/settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using platform::settings::Store;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kestrune-settings-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    store_.SetFile(dir_.string(), "kestrune");
    store_.SetDefault("language", std::string("en"));
    store_.SetDefault("scriptallabilities", false);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string fileText() const {
    std::ifstream in(dir_ / "kestrune.toml");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  fs::path dir_;
  Store store_;
};

TEST_F(SettingsTest, MissingFileIsReportedAsNotFoundAndDefaultsAreWritten) {
  auto err = store_.Read();
  ASSERT_TRUE(err.has_value());
  EXPECT_TRUE(err->NotFound);
  EXPECT_FALSE(store_.WriteIfMissing().has_value());
  EXPECT_NE(fileText().find("language = 'en'"), std::string::npos);
  EXPECT_NE(fileText().find("scriptallabilities = false"), std::string::npos);

  struct stat st {};
  ASSERT_EQ(::stat((dir_ / "kestrune.toml").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600);
  // A second WriteIfMissing leaves the file alone.
  EXPECT_TRUE(store_.WriteIfMissing().has_value());
}

TEST_F(SettingsTest, FileValuesOverrideDefaultsAndMissingKeysKeepThem) {
  std::ofstream(dir_ / "kestrune.toml") << "language = \"de\"\n";
  ASSERT_FALSE(store_.Read().has_value());
  EXPECT_EQ(store_.GetString("language"), "de");
  EXPECT_FALSE(store_.GetBool("scriptallabilities"));

  store_.Set("scriptallabilities", true);
  ASSERT_FALSE(store_.Write().has_value());
  Store again;
  again.SetFile(dir_.string(), "kestrune");
  ASSERT_FALSE(again.Read().has_value());
  EXPECT_EQ(again.GetString("language"), "de");
  EXPECT_TRUE(again.GetBool("scriptallabilities"));
}

TEST_F(SettingsTest, InvalidTomlIsAReadErrorWithTheParserMessage) {
  std::ofstream(dir_ / "kestrune.toml") << "language = \n[[[";
  auto err = store_.Read();
  ASSERT_TRUE(err.has_value());
  EXPECT_FALSE(err->NotFound);
  EXPECT_FALSE(err->Message.empty());
}

TEST_F(SettingsTest, AValueOfTheWrongTypeReadsAsTheDefault) {
  std::ofstream(dir_ / "kestrune.toml") << "language = 5\nscriptallabilities = \"yes\"\n";
  ASSERT_FALSE(store_.Read().has_value());
  EXPECT_EQ(store_.GetString("language"), "en");
  EXPECT_FALSE(store_.GetBool("scriptallabilities"));
}

TEST_F(SettingsTest, StringsWithQuotesAndNewlinesRoundTrip) {
  std::string tricky = "a\"b'c\nd = 1\n[x]";
  store_.Set("lastusedemail", tricky);
  ASSERT_FALSE(store_.Write().has_value());
  Store again;
  again.SetFile(dir_.string(), "kestrune");
  ASSERT_FALSE(again.Read().has_value());
  EXPECT_EQ(again.GetString("lastusedemail"), tricky);
}

TEST_F(SettingsTest, AtomicWriteLeavesNoTemporaryFiles) {
  ASSERT_FALSE(store_.Write().has_value());
  ASSERT_FALSE(store_.Write().has_value());
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace
