#include "widget/locationinfo/widget.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/style/style.h"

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
  const int without = w->GetMinSize().Height;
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
  EXPECT_EQ(w->GetMinSize().Height, without + 1);
  EXPECT_EQ(w->GetPreferredSize().Height, without + 1);
}

}  // namespace
}  // namespace widget::locationinfo
