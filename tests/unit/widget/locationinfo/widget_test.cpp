#include "widget/locationinfo/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/theme/theme.h"
#include "platform/style/style.h"
#include "velko/screen.h"

namespace widget::locationinfo {
namespace {

namespace st = platform::style;
namespace api = core::data::api;

api::LocationResponse keep() {
  api::LocationResponse l;
  l.Name = "Korvath Keep";
  l.Description = "A fortress in the mountains.";
  l.Continent.Name = "Valdren";
  l.Type.Name = "Fortress";
  l.Biome = {"mountains", "Mountains", ""};
  return l;
}

TEST(LocationInfoTest, FeaturesLineOnlyWhenThereAreFeatures) {
  st::SetColorProfile(st::Profile::NoColor);
  auto w = New();
  w->UpdateData(keep());
  w->Resize({60, 10});
  std::string out = st::Strip(w->Render());
  for (const char* text : {"Korvath Keep", "Valdren", "Fortress | Mountains", "A fortress in the mountains."})
    EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
  EXPECT_EQ(out.find("•"), std::string::npos);
  const int without = w->GetPreferredSize().Height;
  EXPECT_EQ(w->GetMinSize().Width, 30);
  EXPECT_EQ(w->GetPreferredSize().Width, 45);

  auto withFeatures = keep();
  api::LocationFeatureResponse bank, tavern;
  bank.Name = "Bank";
  tavern.Name = "Tavern";
  withFeatures.Features = {bank, tavern};
  w->UpdateData(withFeatures);
  out = st::Strip(w->Render());
  EXPECT_NE(out.find("Bank • Tavern"), std::string::npos) << out;
  EXPECT_EQ(w->GetPreferredSize().Height, without + 1);
}

// A shrinkable box asks for its title lines at least and the description at best; shorter than whole it drops the
// rule under the title, then the description, rather than cut the description's last lines.
// Shrinking, it drops the rule, then the description, then its title lines from the bottom up to the name.
TEST(LocationInfoTest, ShrinkableBoxDropsTheDescriptionBeforeAnyTitleLine) {
  st::SetColorProfile(st::Profile::NoColor);
  // The client's own theme draws the rule under the title lines.
  const auto before = velko::GetTheme();
  velko::SetTheme(internal::theme::NewKestruneDarkTheme());
  auto w = New();
  velko::SetTheme(before);
  auto town = keep();
  api::LocationFeatureResponse bank;
  bank.Name = "Bank";
  town.Features = {bank};
  w->UpdateData(town);
  w->Resize({60, 20});
  const int whole = w->GetPreferredSize().Height;
  const int titleOnly = whole - 2;  // without the rule and the one line of description
  EXPECT_EQ(w->GetMinSize().Height, 3) << "the frame and the name line";
  for (const int height : {whole, whole - 1, titleOnly, titleOnly - 1, 3}) {
    SCOPED_TRACE(height);
    w->Resize({60, height});
    const std::string out = st::Strip(w->Render());
    EXPECT_EQ(st::Height(out), height);
    EXPECT_NE(out.find("Korvath Keep"), std::string::npos) << out;
    EXPECT_EQ(out.find("Fortress | Mountains") != std::string::npos, height >= titleOnly - 1) << out;
    EXPECT_EQ(out.find("Bank") != std::string::npos, height >= titleOnly) << out;
    EXPECT_EQ(out.find("A fortress") != std::string::npos, height > titleOnly) << out;
    EXPECT_EQ(out.find("│──────") != std::string::npos, height == whole) << out;
  }
}

TEST(LocationInfoTest, TitleBlockEdgeCases) {
  st::SetColorProfile(st::Profile::NoColor);
  struct Case {
    const char* name;
    std::vector<std::string> features;
    std::string typeName, biomeName;
    std::string want;  // the title block's last line
  };
  const std::vector<Case> cases = {
      {"three features in order", {"Bank", "Tavern", "Stable"}, "Fortress", "Mountains", "Bank • Tavern • Stable"},
      {"an unnamed first feature leaves no separator", {"", "Tavern"}, "Fortress", "Mountains", "Tavern"},
      {"empty type and biome", {}, "", "", " | "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto l = keep();
    l.Type.Name = c.typeName;
    l.Biome.Name = c.biomeName;
    for (const auto& f : c.features) {
      api::LocationFeatureResponse feature;
      feature.Name = f;
      l.Features.push_back(feature);
    }
    auto w = New();
    w->UpdateData(l);
    w->Resize({60, 10});
    const std::string out = st::Strip(w->Render());
    // Frame, name, continent, type and biome, then the features line when there is one.
    const std::size_t line = c.features.empty() ? 3 : 4;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line; ++i) start = out.find('\n', start) + 1;
    const std::string text = out.substr(start, out.find('\n', start) - start);
    EXPECT_NE(text.find("│" + std::string(29 - (st::Width(c.want) + 1) / 2, ' ') + c.want), std::string::npos) << out;
  }
}

TEST(LocationInfoTest, TheShortDescriptionWrapsAndTheHeightFollows) {
  st::SetColorProfile(st::Profile::NoColor);
  auto w = New();
  auto l = keep();
  w->UpdateData(l);
  w->Resize({40, 10});
  const int oneLine = w->GetPreferredSize().Height;
  l.Description = "";
  l.LongDescription = "Never shown here.";
  w->UpdateData(l);
  EXPECT_EQ(st::Strip(w->Render()).find("Never"), std::string::npos);
  l.Description = "A fortress in the mountains, guarding the only pass through the range.";
  w->UpdateData(l);
  w->Resize({40, 10});
  (void)w->Render();
  EXPECT_EQ(w->GetPreferredSize(), (velko::Size{45, oneLine + 1}));
}

}  // namespace
}  // namespace widget::locationinfo
