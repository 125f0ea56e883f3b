/*
 * Checks the two Kestrune themes: the colour for each id, and the grey the dark theme swaps in on
 * 16-colour or colourless terminals. It also checks styles built from those colours, content
 * sizes, lookup by name, the theme choices and the look of unfocusable text inputs. The fixture
 * sets a 256-colour profile because some colours depend on the profile when Color is called.
 * Afterwards it restores the detected profile and velko's defaults.
 */
#include "internal/theme/theme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/widget/textinput.h"
#include "velko/screen.h"

namespace {

namespace st = platform::style;
namespace th = internal::theme;
using velko::theme::ColorID;

class ThemeTest : public ::testing::Test {
 protected:
  void SetUp() override { st::SetColorProfile(st::Profile::ANSI256); }
  void TearDown() override {
    st::SetColorProfile(st::DetectColorProfile());
    velko::Init();
  }
};

struct ColorRow {
  ColorID id;
  const char* dark;
  const char* light;
};

TEST_F(ThemeTest, ColoursOfBothThemes) {
  // Expected colour of each id in the dark and the light theme. Ids not listed here are not
  // checked.
  const std::vector<ColorRow> rows = {
      {0, "#18B718", "#132B18"},     {1, "#F5F5F5", "#131313"},     {2, "#898989", "#606060"},
      {3, "#18B718", "#132B18"},     {4, "#C7FF37", "#A3A35B"},     {5, "#186318", "#374F37"},
      {6, "#18B718", "#132B18"},     {7, "#18B718", "#132B18"},     {8, "#186318", "#A3BBA3"},
      {9, "#186318", "#A3BBA3"},     {10, "#DB0000", "#DB0000"},    {11, "#27DB18", "#27DB18"},
      {12, "#FF7B00", "#FF7B00"},    {13, "#039FFC", "#039FFC"},    {14, "#D0D0D0", "#D0D0D0"},
      {15, "#18B718", "#18B718"},    {9998, "#18B718", "#18B718"},  {9999, "#EB1F1F", "#EB1F1F"},
      {10000, "#0C67EB", "#0C67EB"}, {10001, "#05C18C", "#056138"}, {10002, "#E22D2D", "#AB4404"},
      {10003, "#B70EF4", "#B70EF4"}, {10004, "#F4E10E", "#F4E10E"}, {10005, "#0EA8F4", "#0EA8F4"},
      {10006, "#DB8C04", "#DB8C04"}, {10007, "#939393", "#535353"}, {10008, "#9EA003", "#9EA003"},
      {10009, "#489B04", "#489B04"}, {10010, "#96A341", "#96A341"}, {10011, "#ED9302", "#ED9302"},
      {10012, "#067501", "#067501"}, {10013, "#5F426D", "#5F426D"}, {10014, "#007C78", "#007C78"},
      {10015, "#F8FC05", "#F8FC05"}, {10016, "#18B718", "#18B718"},
  };
  auto dark = th::NewKestruneDarkTheme();
  auto light = th::NewKestruneLightTheme();
  for (const auto& r : rows) {
    SCOPED_TRACE(r.id);
    EXPECT_EQ(dark->Color(r.id), r.dark);
    EXPECT_EQ(light->Color(r.id), r.light);
  }
}

TEST_F(ThemeTest, SixteenColourTerminalGetsGreySecondary) {
  auto dark = th::NewKestruneDarkTheme();
  auto light = th::NewKestruneLightTheme();
  for (auto profile : {st::Profile::ANSI16, st::Profile::NoColor}) {
    st::SetColorProfile(profile);
    // On ANSI16 and NoColor profiles, the dark theme replaces ids 5, 8 and 9 with one grey, and
    // styles built from them follow. The light theme keeps its values.
    for (ColorID id : {5U, 8U, 9U}) EXPECT_EQ(dark->Color(id), "#5C5C5C");
    EXPECT_EQ(dark->Style(velko::theme::StyleSecondary).GetForeground(), "#5C5C5C");
    EXPECT_EQ(dark->Style(velko::theme::StyleBlurred).GetBorderForeground(), "#5C5C5C");
    EXPECT_EQ(light->Color(5), "#374F37");
    EXPECT_EQ(light->Color(8), "#A3BBA3");
    EXPECT_EQ(light->Color(9), "#A3BBA3");
  }
  // Chosen at every call, not when the theme was built.
  st::SetColorProfile(st::Profile::TrueColor);
  EXPECT_EQ(dark->Color(5), "#186318");
}

TEST_F(ThemeTest, DefaultStylesTakeTheOutermostColours) {
  auto light = th::NewKestruneLightTheme();
  // These values match entries of the colours table above: the title and focused border use
  // "#132B18", and the blurred border uses "#A3BBA3".
  auto title = light->Style(velko::theme::StyleTitle);
  EXPECT_TRUE(title.GetBold());
  EXPECT_EQ(title.GetForeground(), "#132B18");
  EXPECT_EQ(light->Style(velko::theme::StyleBlurred).GetBorderForeground(), "#A3BBA3");
  EXPECT_EQ(light->Style(velko::theme::StyleFocused).GetBorderForeground(), "#132B18");
  auto dark = th::NewKestruneDarkTheme();
  EXPECT_EQ(dark->Style(velko::theme::StyleName).GetForeground(), "#C7FF37");
  EXPECT_EQ(dark->Style(velko::theme::StyleStatusError).GetForeground(), "#DB0000");
}

TEST_F(ThemeTest, TitleRulesUnderlineTheText) {
  st::SetColorProfile(st::Profile::TrueColor);
  auto light = th::NewKestruneLightTheme();
  auto title = light->Style(th::StyleTitleRule);
  EXPECT_TRUE(title.GetBold());
  EXPECT_EQ(title.GetForeground(), "#132B18");
  EXPECT_EQ(title.GetBorderForeground(), "#186318");  // the dark theme's colour 5
  auto sub = light->Style(th::StyleSubtitleRule);
  EXPECT_FALSE(sub.GetBold());
  EXPECT_EQ(sub.GetForeground(), "#374F37");
  EXPECT_EQ(sub.GetBorderForeground(), "#374F37");

  // Rendering pads every line to the widest one, so "ab" gets three spaces. It then adds a rule of
  // the same width, five characters for "Title".
  const std::string rendered = title.Render("Title\nab");
  EXPECT_EQ(st::Strip(rendered), "Title\nab   \n─────");
  EXPECT_NE(rendered.find("38;2;19;43;24"), std::string::npos);  // text #132B18
  EXPECT_NE(rendered.find("38;2;24;99;24"), std::string::npos);  // rule #186318

  auto dark = th::NewKestruneDarkTheme();
  EXPECT_EQ(dark->Style(th::StyleTitleRule).GetForeground(), "#18B718");
  EXPECT_EQ(st::Strip(dark->Style(th::StyleSubtitleRule).Render("Sub")), "Sub\n───");
}

TEST_F(ThemeTest, Sizes) {
  for (const auto& theme : {th::GetTheme("dark"), th::GetTheme("light")}) {
    EXPECT_EQ(theme->Size(th::SizeMaxContentWidth), 120);
    // Ids that have no size, such as 0 and 10000, give 0.
    EXPECT_EQ(theme->Size(0), 0);
    EXPECT_EQ(theme->Size(10000), 0);
  }
}

TEST_F(ThemeTest, GetThemeByExactName) {
  struct Row {
    const char* name;
    bool light;
  };
  // Only the exact name "light" gives the light theme. Any other name, including case and space
  // variants and the empty string, gives the dark one.
  for (const Row& r : {Row{"light", true}, Row{"dark", false}, Row{"", false}, Row{"Light", false}, Row{"LIGHT", false},
                       Row{"light ", false}}) {
    SCOPED_TRACE(r.name);
    auto theme = th::GetTheme(r.name);
    EXPECT_EQ(dynamic_cast<th::KestruneLightTheme*>(theme.get()) != nullptr, r.light);
    EXPECT_EQ(dynamic_cast<th::KestruneDarkTheme*>(theme.get()) != nullptr, !r.light);
  }
}

TEST_F(ThemeTest, ThemeChoices) {
  auto [keys, data] = th::GetThemeData();
  // Keys come in the order dark, light, and each choice renders its code with a capital first
  // letter.
  EXPECT_EQ(keys, (std::vector<std::string>{"dark", "light"}));
  ASSERT_EQ(data.size(), 2U);
  EXPECT_EQ(data["dark"].Code, "dark");
  EXPECT_EQ(data["dark"].RenderValue(), "Dark");
  EXPECT_EQ(data["light"].Code, "light");
  EXPECT_EQ(data["light"].RenderValue(), "Light");
}

TEST_F(ThemeTest, UnfocusableInputTakesTheSecondaryLook) {
  // The light theme is set first so its secondary colour "#374F37" applies. The text and cursor
  // text take that colour, while the prompt's bold, set beforehand, is kept.
  velko::SetTheme(th::NewKestruneLightTheme());
  platform::widget::TextInput input;
  input.PromptStyle.Bold();
  th::SetUnfocusableTextinputStyle(input);
  EXPECT_EQ(input.TextStyle.GetForeground(), "#374F37");
  EXPECT_EQ(input.Cur.TextStyle.GetForeground(), "#374F37");
  EXPECT_TRUE(input.PromptStyle.GetBold());
}

}  // namespace
