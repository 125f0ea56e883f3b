/*
 * Tests for the language indicator widget. Each test runs in a fresh temporary directory set as
 * the XDG config and data home, with the key-file secret backend and freshly initialised config,
 * so the test can read settings writes back from disk. The tests check that the widget starts on
 * the stored language, that each switch advances the cycle and saves and applies the language, and
 * that its sizes cannot be changed.
 */
#include "widget/languageindicator/widget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "internal/config/config.h"
#include "platform/secret/secret.h"
#include "platform/settings/settings.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "support/unit.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::languageindicator {
namespace {

namespace config = internal::config;
namespace fs = std::filesystem;

class LanguageIndicatorTest : public testsupport::TranslatedTest {
 protected:
  void SetUp() override {
    TranslatedTest::SetUp();
    // mkdtemp fills in the trailing XXXXXX in place, so the template must be a writable array
    // rather than a string literal; root copies the result before tmpl goes out of scope.
    char tmpl[] = "/tmp/kestrune-langind-XXXXXX";
    root = ::mkdtemp(tmpl);
    ::setenv("XDG_CONFIG_HOME", (root / "cfg").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    platform::secret::SetBackend(platform::secret::Backend::KeyFile);
    // Reset drops any config an earlier test left behind, so TryInit reads from this test's new
    // directories.
    config::Reset();
    ASSERT_TRUE(config::TryInit().has_value());
    quaro::SetLanguage("en");
  }
  // TearDown undoes SetUp in reverse order: config first, then the backend and the language, and
  // the directory last.
  void TearDown() override {
    config::Reset();
    platform::secret::SetBackend(platform::secret::Backend::Auto);
    quaro::SetLanguage("en");
    fs::remove_all(root);
  }
  // The language the settings file holds, read back from the file.
  [[nodiscard]] std::string saved() const {
    platform::settings::Store file;
    // This is the same settings file the config writes under the test's cfg directory, so saved()
    // sees what reached disk, not what is held in memory.
    file.SetFile((root / "cfg" / "kestrune_tui").string(), "kestrune");
    // Read returns a truthy value when it fails; the marker string then matches no expected
    // language.
    if (file.Read()) return "<unreadable>";
    return file.GetString(config::KeyLanguage);
  }
  // The code drawn in the title look (the current one).
  static std::string highlighted(Widget& w) {
    // The placeholder is rendered in the title look and each code is substituted in, so the search
    // matches the exact styled bytes; stripped text would match all three codes.
    const std::string title = velko::GetTheme()->Style(velko::theme::StyleTitle).Render("[XX]");
    const std::string out = w.Render();
    for (const char* code : {"EN", "FR", "DE"}) {
      std::string look = title;
      look.replace(look.find("XX"), 2, code);
      if (out.find(look) != std::string::npos) return code;
    }
    // An empty result means no code is drawn in the title look.
    return "";
  }

  fs::path root;
};

TEST_F(LanguageIndicatorTest, StartsOnTheSettingsLanguage) {
  struct Case {
    std::string setting;
    std::string shown;
  };
  // The setting is matched regardless of case, so "De" shows DE; an unknown language ("es") or an
  // empty one shows EN.
  const Case cases[] = {{"fr", "FR"}, {"FR", "FR"}, {"De", "DE"}, {"en", "EN"}, {"es", "EN"}, {"", "EN"}};
  // A colour profile makes the title look emit escape codes, and those codes are what
  // highlighted() uses to set the current code apart from the others.
  platform::style::SetColorProfile(platform::style::Profile::ANSI256);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    config::Settings().Set(config::KeyLanguage, c.setting);
    auto w = New();
    // Without styling, all three codes always show in the same order; only the highlight moves.
    EXPECT_EQ(platform::style::Strip(w->Render()), "[EN] [FR] [DE]");
    EXPECT_EQ(highlighted(*w), c.shown);
  }
}

TEST_F(LanguageIndicatorTest, SwitchingCyclesSavesAndAppliesTheLanguage) {
  platform::style::SetColorProfile(platform::style::Profile::ANSI256);
  config::Settings().Set(config::KeyLanguage, "en");
  int rebuilds = 0;
  // The hook counts rebuilds, and each switch must trigger exactly one.
  config::SetLanguageRebuildHook([&] { ++rebuilds; });
  auto w = New();
  // Starting from en, the cycle goes fr, de, then wraps back to en.
  const std::vector<std::string> expected = {"fr", "de", "en"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i]);
    w->SwitchLanguage();
    EXPECT_EQ(saved(), expected[i]);
    EXPECT_EQ(config::Settings().GetString(config::KeyLanguage), expected[i]);
    EXPECT_EQ(quaro::GetCurrentLanguage(), expected[i]);
    EXPECT_EQ(rebuilds, static_cast<int>(i) + 1);
    std::string upper = expected[i];
    // The char is cast to unsigned char before toupper, since a negative char value is undefined
    // behaviour there.
    for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(highlighted(*w), upper);
  }
}

TEST_F(LanguageIndicatorTest, FixedSizes) {
  auto w = New();
  // Requested sizes are ignored: the minimum stays 14x1, the width of "[EN] [FR] [DE]", and the
  // preferred size stays 20x1.
  w->SetMinSize(velko::Size{2, 2});
  w->SetPreferredSize(velko::Size{50, 5});
  EXPECT_EQ(w->GetMinSize(), (velko::Size{14, 1}));
  EXPECT_EQ(w->GetPreferredSize(), (velko::Size{20, 1}));
  EXPECT_EQ(platform::style::Width(w->Render()), 14);
  // An empty message reports no change to the view.
  EXPECT_FALSE(w->Update(platform::runtime::Msg{}));
}

}  // namespace
}  // namespace widget::languageindicator
