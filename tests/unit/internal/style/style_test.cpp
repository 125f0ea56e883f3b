/*
 * Checks the fixed styles in internal::style: race and biome colours chosen by exact name, and the
 * help style that draws a keymap's one-line and full help. The fixture fixes a 256-colour profile
 * and the light theme so expected colours are stable. Afterwards it restores the detected profile,
 * velko's defaults and an empty HelpStyle so other tests are unaffected.
 */
#include "internal/style/style.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "velko/screen.h"

namespace {

namespace st = platform::style;

class StyleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    st::SetColorProfile(st::Profile::ANSI256);
    velko::SetTheme(internal::theme::NewKestruneLightTheme());
  }
  void TearDown() override {
    st::SetColorProfile(st::DetectColorProfile());
    velko::Init();
    internal::style::HelpStyle = {};
  }
};

struct Row {
  const char* name;
  const char* colour;
};

TEST_F(StyleTest, RaceColoursByExactName) {
  // Names must match exactly. A lower-case name, the empty string or a trailing space all give the
  // fallback colour "#132B18".
  for (const Row& r : {Row{"Prataar", "#056138"}, Row{"Garnoth", "#AB4404"}, Row{"Eltrys", "#B70EF4"},
                       Row{"Kaar", "#F4E10E"}, Row{"Nyman", "#0EA8F4"}, Row{"Krynam", "#DB8C04"},
                       Row{"kaar", "#132B18"}, Row{"", "#132B18"}, Row{"Kaar ", "#132B18"}}) {
    SCOPED_TRACE(r.name);
    auto s = internal::style::RaceStyle(r.name);
    EXPECT_EQ(s.GetForeground(), r.colour);
    EXPECT_FALSE(s.GetBold());
    EXPECT_EQ(s.GetBackground(), "");
  }
}

TEST_F(StyleTest, BiomeColoursByExactCode) {
  for (const Row& r :
       {Row{"mountain", "#535353"}, Row{"field", "#9EA003"}, Row{"hill", "#489B04"}, Row{"desert", "#96A341"},
        Row{"tropical", "#ED9302"}, Row{"forest", "#067501"}, Row{"swamp", "#5F426D"}, Row{"underground", "#007C78"},
        Row{"beach", "#F8FC05"}, Row{"Forest", "#132B18"}, Row{"", "#132B18"}}) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(internal::style::LocationBiomeStyle(r.name).GetForeground(), r.colour);
  }
}

TEST_F(StyleTest, HelpStyleDrawsBothHelps) {
  // HelpStyle stays empty until InitHelpStyle fills it, which is why TearDown can reset it to {}.
  internal::style::InitHelpStyle();
  const auto& hs = internal::style::HelpStyle;
  EXPECT_TRUE(hs.EssentialKey.GetBold());
  EXPECT_EQ(hs.EssentialKey.GetForeground(), "#131313");
  EXPECT_EQ(hs.EssentialKeyDescription.GetForeground(), "#606060");
  EXPECT_EQ(hs.FullKeySeparator.GetForeground(), "#606060");
  EXPECT_EQ(hs.FullColSeparator.GetForeground(), "");

  tipwell::Keymap km;
  km.Style = hs;
  km.ShowAllColumnCount = 2;
  // The bool marks a binding as essential. Only the two true ones show in the one-line help, while
  // the full help lays all four out in two columns of two rows.
  km.NewKeyBinding(platform::key::Binding{{"up"}, {"↑", "up"}}, true);
  km.NewKeyBinding(platform::key::Binding{{"down"}, {"↓", "down"}}, true);
  km.NewKeyBinding(platform::key::Binding{{"q"}, {"q", "quit"}}, false);
  km.NewKeyBinding(platform::key::Binding{{"?"}, {"?", "help"}}, false);
  EXPECT_EQ(st::Strip(tipwell::ViewEssential(km, 0)), "↑ up • ↓ down");

  const std::string full = tipwell::ViewAll(km, 0);
  EXPECT_EQ(st::Strip(full), "↑ up    q quit\n↓ down  ? help");
  // The column gap is written without any styling around it.
  EXPECT_NE(full.find("down\x1b[0m  \x1b["), std::string::npos);
}

}  // namespace
