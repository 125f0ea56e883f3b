#include "platform/embed/embed.h"

#include <gtest/gtest.h>

namespace platform::embed {
namespace {

const FS& sample() {
  static const FS fs({
      {"translations/fr.json", "{\"fr\":1}"},
      {"translations/de.json", "{\"de\":1}"},
      {"translations.json", "top"},
      {"translations/old/en.json", "{}"},
      {"docs/a.txt", "a"},
  });
  return fs;
}

TEST(EmbedTest, ReadFileByPath) {
  EXPECT_EQ(sample().ReadFile("translations/de.json").value(), "{\"de\":1}");
  EXPECT_EQ(sample().ReadFile("translations/old/en.json").value(), "{}");
  EXPECT_FALSE(sample().ReadFile("translations/en.json").has_value());
  EXPECT_FALSE(sample().ReadFile("translations").has_value()) << "a directory is not a file";
  EXPECT_FALSE(sample().ReadFile("").has_value());
}

TEST(EmbedTest, ReadDirListsDirectChildrenSorted) {
  EXPECT_EQ(sample().ReadDir("translations").value(), (std::vector<std::string>{"de.json", "fr.json", "old"}));
  EXPECT_EQ(sample().ReadDir("translations/").value(), sample().ReadDir("translations").value());
  EXPECT_EQ(sample().ReadDir(".").value(), (std::vector<std::string>{"docs", "translations", "translations.json"}));
  EXPECT_FALSE(sample().ReadDir("missing").has_value());
  EXPECT_FALSE(sample().ReadDir("translations/de.json").has_value());
  EXPECT_FALSE(sample().ReadDir("transl").has_value()) << "a name prefix is not a directory";
}

TEST(EmbedTest, EmptyFsHasNothing) {
  const FS fs;
  EXPECT_FALSE(fs.ReadDir(".").has_value());
  EXPECT_FALSE(fs.ReadFile("a").has_value());
}

}  // namespace
}  // namespace platform::embed
