#include "velko/widget/label/widget.h"

#include <gtest/gtest.h>

#include "platform/style/style.h"
#include "support/keys.h"
#include "velko/layout/vertical.h"

namespace velko::widget::label {
namespace {

std::string shown(Widget& w, Size area) {
  w.Resize(area);
  return platform::style::Strip(w.Render());
}

TEST(Label, Defaults) {
  auto l = New("");
  EXPECT_TRUE(l->IsActive());
  EXPECT_EQ(l->GetMinSize(), (Size{1, 1}));
  EXPECT_EQ(l->GetPreferredSize(), (Size{1, 1}));
  EXPECT_EQ(l->GetStyle().GetHorizontalFrameSize(), 0);
  EXPECT_FALSE(l->Init());
  EXPECT_FALSE(l->Update(testsupport::Key("a")));
}

TEST(Label, FillsItsAreaExactly) {
  struct Case {
    const char* name;
    std::string text;
    Size area;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"one word padded to the area", "Race", {10, 3}, "Race      \n          \n          "},
      {"wrapped at words", "Gold and bids", {9, 2}, "Gold and \nbids     "},
      {"more lines than the area: the last row says more follows", "one two three four", {5, 2}, "one  \ntwo… "},
      {"a word wider than the area ends in an ellipsis",
       "Ausrüstungsplatz",
       {15, 2},
       "Ausrüstungspla…\n               "},
      {"a word that fits moves to the next row whole",
       "Filter Ausrüstungsplatz",
       {16, 2},
       "Filter          \nAusrüstungsplatz"},
      {"a long word after a short one", "Nach Ausrüstungsplatz", {12, 2}, "Nach        \nAusrüstungs…"},
      {"empty text still fills the area", "", {3, 2}, "   \n   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto l = New(c.text);
    EXPECT_EQ(shown(*l, c.area), c.want);
  }
}

// A caption with its count in a column narrower than both: the caption is cut, never the count, and the label
// stays on the row it was given (a second row pushed the auction lists' frames off a 60x16 window).
TEST(Label, TheTailStaysWhole) {
  struct Case {
    const char* name;
    Size area;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"fits", {26, 1}, "Vos enchères gagnantes (1)"},
      {"the caption is cut before the count", {25, 1}, "Vos enchères gagnant… (1)"},
      {"wraps where it has the rows", {25, 2}, "Vos enchères gagnantes   \n(1)                      "},
      {"a tail wider than the area is cut like the rest", {3, 1}, "Vo…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto l = New("");
    l->SetValue("Vos enchères gagnantes", " (1)");
    EXPECT_EQ(shown(*l, c.area), c.want);
  }
}

// A caption beside another keeps a blank column with padding: the area stays the one given, the text is cut
// one cell earlier ("(max: 1)Stack size" ran together at 60 columns).
TEST(Label, PaddingIsInsideTheArea) {
  auto l = New("");
  platform::style::Style style = l->GetStyle();
  style.PaddingRight(1);
  l->SetStyle(style);
  l->SetValue("Total quantity to sell", " (1)");
  EXPECT_EQ(shown(*l, {12, 1}), "Total… (1)  ");
  EXPECT_EQ(shown(*l, {28, 1}), "Total quantity to sell (1)  ");
}

TEST(Label, SetValueShowsAtTheNextRender) {
  auto l = New("");
  l->SetValue("Gender");
  EXPECT_EQ(shown(*l, {8, 1}), "Gender  ");
  // The label never measures its text.
  EXPECT_EQ(l->GetMinSize(), (Size{1, 1}));
}

TEST(Label, ZeroAndNegativeSizesDoNotFail) {
  for (Size s : {Size{0, 0}, Size{-4, -4}, Size{0, 3}, Size{3, 0}}) {
    auto l = New("some text");
    l->Resize(s);
    l->Render();
    EXPECT_EQ(l->GetContentSize().Width, std::max(s.Width, 0));
  }
  auto layout = layout::NewMaxWidthVBoxFullLayout(Size{10, 4}, 0, New("grow"), New("status"));
  layout->Resize({5, 2});
  layout->Render();
}

}  // namespace
}  // namespace velko::widget::label
