#include "widget/button/widget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "internal/keybind/keybind.h"
#include "platform/style/style.h"
#include "support/keys.h"
#include "velko/focus_manager.h"

namespace widget::button {
namespace {

using testsupport::Key;

namespace rt = platform::runtime;

struct ClickedMsg {};

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override { internal::keybind::Init(); }
};

TEST_F(ButtonTest, Clicks) {
  struct Case {
    bool focused, withEnter, withSpace, callback;
    std::string key;
    bool clicked;
  };
  const Case cases[] = {
      {true, false, true, true, " ", true},       // the defaults: space clicks
      {true, false, true, true, "enter", false},  // and "enter" does not
      {true, true, true, true, "enter", true},   {true, true, false, true, " ", false},
      {false, true, true, true, " ", false},                                             // never while blurred
      {false, true, true, true, "enter", false}, {true, true, true, false, " ", false},  // nothing to run
      {true, true, true, true, "x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "focused " << c.focused << " enter " << c.withEnter << " space " << c.withSpace
                                    << " key '" << c.key << "'");
    auto b = New("Search");
    b->ClickWithEnter = c.withEnter;
    b->ClickWithSpace = c.withSpace;
    int clicks = 0;
    if (c.callback) {
      b->OnClickedCallback = [&clicks]() -> rt::Cmd {
        ++clicks;
        return [] { return rt::Msg(ClickedMsg{}); };
      };
    }
    velko::FocusManager fm;
    fm.Add(b.get());
    if (c.focused) fm.FocusFirst();
    rt::Cmd cmd = b->Update(Key(c.key));
    EXPECT_EQ(clicks, c.clicked ? 1 : 0);
    ASSERT_EQ(static_cast<bool>(cmd), c.clicked);
    if (cmd) {
      EXPECT_NE(rt::As<ClickedMsg>(cmd()), nullptr);
    }
  }
  auto b = New("x");
  EXPECT_FALSE(b->Update(rt::WindowSizeMsg{10, 10}));
}

TEST_F(ButtonTest, FocusCallbacksAndLook) {
  auto b = New("Search");
  EXPECT_FALSE(b->ClickWithEnter);
  EXPECT_TRUE(b->ClickWithSpace);
  const auto blurred = b->GetStyle().Render("x");
  b->SetFocusedStyle(platform::style::Style().Bold());
  std::vector<std::string> seen;
  b->OnFocusCallback = [&] { seen.emplace_back("focus"); };
  b->OnBlurCallback = [&] { seen.emplace_back("blur"); };
  velko::FocusManager fm;
  fm.Add(b.get());
  fm.Focus(0);
  EXPECT_EQ(b->GetStyle().Render("x"), platform::style::Style().Bold().Render("x"));
  fm.BlurCurrent();
  EXPECT_EQ(b->GetStyle().Render("x"), blurred);
  EXPECT_EQ(seen, (std::vector<std::string>{"focus", "blur"}));

  b->SetLabel("Go");
  b->Resize(velko::Size{10, 3});
  const std::string out = platform::style::Strip(b->Render());
  EXPECT_EQ(platform::style::Width(out), 10);
  EXPECT_EQ(platform::style::Height(out), 3);
  EXPECT_THAT(out, testing::HasSubstr("Go"));
  EXPECT_FALSE(b->GetEnterInputKeybind().has_value());
  EXPECT_FALSE(b->GetFocusKeybind().has_value());
}

// Given fewer rows than its box, the label sits between brackets as wide as the row; a longer one ends in "…". The
// brackets take the colour of the button's frame, so the focus still shows.
TEST_F(ButtonTest, OneRowKeepsTheWidthAndShowsTheFocus) {
  namespace st = platform::style;
  auto b = New("");
  EXPECT_EQ(b->GetKind(), velko::layout::Kind::Decoration);
  EXPECT_EQ(b->GetMinSize().Height, 1);
  EXPECT_EQ(b->GetPreferredSize().Height, 3);
  b->Resize(velko::Size{12, 2});
  EXPECT_EQ(b->GetSize(), (velko::Size{12, 1}));
  for (const auto& [label, drawn] : {std::pair{"Go", "[Go        ]"}, std::pair{"Copper Ore", "[Copper Ore]"},
                                     std::pair{"Copper Ores", "[Copper Or…]"}}) {
    b->SetLabel(label);
    EXPECT_EQ(st::Strip(b->Render()), drawn) << label;
  }
  // The focus shows only in colour; a test before this one may have left the colour off.
  st::SetColorProfile(st::Profile::TrueColor);
  b->SetFocusedStyle(st::Style().BorderForeground(st::Color("1")));
  b->SetBlurredStyle(st::Style().BorderForeground(st::Color("2")));
  velko::FocusManager fm;
  fm.Add(b.get());
  fm.Focus(0);
  const std::string focused = b->Render();
  fm.BlurCurrent();
  EXPECT_NE(b->Render(), focused);
  EXPECT_EQ(st::Strip(b->Render()), st::Strip(focused));
  st::SetColorProfile(st::DetectColorProfile());
}

// Framed, a label wider than the row ends in "…" rather than wrap onto a second: the box keeps its three rows.
TEST_F(ButtonTest, FramedCutsALongLabel) {
  namespace st = platform::style;
  auto b = New("");
  b->Resize(velko::Size{12, 3});
  for (const auto& [label, drawn] : {std::pair{"Go", "│Go        │"}, std::pair{"Copper Ore lode", "│Copper Or…│"}}) {
    b->SetLabel(label);
    const std::string out = st::Strip(b->Render());
    EXPECT_EQ(st::Height(out), 3) << out;
    EXPECT_NE(out.find(drawn), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace widget::button
