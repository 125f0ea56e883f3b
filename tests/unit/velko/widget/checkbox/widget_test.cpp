#include "velko/widget/checkbox/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "support/keys.h"
#include "velko/focus_manager.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace velko::widget::checkbox {
namespace {

using testsupport::Key;

namespace rt = platform::runtime;
namespace st = platform::style;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    out.push_back(text.substr(start, nl - start));
  }
  out.push_back(text.substr(start));
  return out;
}

class CheckBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    st::SetColorProfile(st::Profile::TrueColor);
    Init();
  }
};

TEST_F(CheckBoxTest, NewCheckBoxIsUncheckedBlurredWithTheSpaceKey) {
  auto w = New("Private");
  EXPECT_FALSE(w->IsChecked());
  EXPECT_EQ(w->CheckKeybind.Keys, std::vector<std::string>{" "});
  EXPECT_TRUE(w->CheckKeybind.Enabled);
  EXPECT_TRUE(w->CheckKeybind.HelpText.Key.empty());
  EXPECT_TRUE(w->CheckKeybind.HelpText.Desc.empty());
  EXPECT_EQ(w->GetStyle().GetBorderForeground(), GetTheme()->Style(theme::StyleBlurred).GetBorderForeground());
  EXPECT_FALSE(w->Init());
  w->SetMinSize({1, 9});
  w->SetPreferredSize({90, 9});
  EXPECT_EQ(w->GetMinSize(), (Size{15, 1}));
  EXPECT_EQ(w->GetPreferredSize(), (Size{46, 3}));
}

// Three rows where it has them, else one.
TEST_F(CheckBoxTest, ResizeKeepsThreeRows) {
  struct Case {
    Size given, size, content;
  };
  const std::vector<Case> cases = {
      {{46, 10}, {46, 3}, {44, 1}},
      {{46, 2}, {46, 1}, {44, 0}},
      {{15, 3}, {15, 3}, {13, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.given.Width << "x" << c.given.Height);
    auto w = New("Newsletter");
    w->Resize(c.given);
    EXPECT_EQ(w->GetSize(), c.size);
    EXPECT_EQ(w->GetContentSize(), c.content);
  }
}

// 46 cells: the 5-cell box, then a 41-cell caption block whose blank frame leaves 39 for text.
TEST_F(CheckBoxTest, RendersBoxAndCaptionAsWideAsTheWidget) {
  auto w = New("Newsletter");
  w->Resize({46, 10});
  const auto lines = Lines(st::Strip(w->Render()));
  ASSERT_EQ(lines.size(), 3U);
  for (const auto& l : lines) EXPECT_EQ(st::Width(l), 46);
  EXPECT_EQ(lines[0], "╭───╮" + std::string(41, ' '));
  EXPECT_EQ(lines[1], "│   │ Newsletter" + std::string(30, ' '));
  EXPECT_EQ(lines[2], "╰───╯" + std::string(41, ' '));

  // 39 cells of text: a caption of exactly that fits, one more cell wraps.
  w->SetLabel(std::string(39, 'a'));
  EXPECT_EQ(st::Height(w->Render()), 3);
  w->SetLabel(std::string(19, 'a') + " " + std::string(20, 'b'));
  w->Resize({46, 10});
  EXPECT_EQ(st::Height(w->Render()), 4);
  EXPECT_EQ(w->GetPreferredSize().Height, 4);
}

TEST_F(CheckBoxTest, CheckedMarkIsAnXInTheTitleStyle) {
  auto w = New("Newsletter");
  w->Resize({46, 3});
  w->SetChecked(true);
  EXPECT_TRUE(w->IsChecked());
  const std::string out = w->Render();
  EXPECT_NE(out.find(GetTheme()->Style(theme::StyleTitle).Render(" X ")), std::string::npos);
  EXPECT_EQ(Lines(st::Strip(out))[1].substr(0, std::string("│ X │").size()), "│ X │");
}

TEST_F(CheckBoxTest, LongCaptionWrapsAndTheBoxIsCentredAgainstIt) {
  auto w = New("one two three four five six");
  w->Resize({15, 3});  // 8 cells of text
  // Given the three rows of its minimum, the caption ends in "…" on one line.
  EXPECT_EQ(st::Height(w->Render()), 3);
  EXPECT_NE(st::Strip(w->Render()).find("…"), std::string::npos);
  EXPECT_EQ(w->GetPreferredSize().Height, 6);
  w->Resize({15, 6});
  const auto lines = Lines(st::Strip(w->Render()));
  // "one two", "three", "four", "five six" inside a blank frame: 6 rows.
  ASSERT_EQ(lines.size(), 6U);
  EXPECT_EQ(lines[0].substr(0, 5), "     ");
  EXPECT_EQ(lines[1].substr(0, std::string("╭───╮").size()), "╭───╮");
  EXPECT_EQ(lines[3].substr(0, std::string("╰───╯").size()), "╰───╯");
  EXPECT_NE(lines[1].find("one two"), std::string::npos);
  EXPECT_NE(lines[4].find("five six"), std::string::npos);
  for (const auto& l : lines) EXPECT_EQ(st::Width(l), 15);
}

// The caption's blank columns make way for a word before it is cut; only a word wider than every cell right
// of the box ends in "…", on its one line.
TEST_F(CheckBoxTest, ACaptionWordIsCutOnlyWhenWiderThanAllTheRoomRightOfTheBox) {
  struct Case {
    const char* label;
    const char* line;
  };
  for (const Case& c : {Case{"Priv", "│   │ Priv"}, Case{"Privé", "│   │ Privé"}, Case{"Privat", "│   │Privat"},
                        Case{"Private", "│   │Priva…"}, Case{"ab Private", "│   │ab Pr…"}}) {
    auto w = New(c.label);
    w->Resize({11, 3});  // 6 cells right of the box
    const auto lines = Lines(st::Strip(w->Render()));
    ASSERT_EQ(lines.size(), 3U) << c.label;
    EXPECT_EQ(lines[1], std::string(c.line) + std::string(static_cast<std::size_t>(11 - st::Width(c.line)), ' '))
        << c.label;
  }
}

// Given fewer rows than its box, the check box and its caption take one row without any frame line, the mark in
// brackets: a caption that would wrap ends in "…" instead.
TEST_F(CheckBoxTest, GivenFewerRowsThanItsBoxTheCheckBoxIsOneRow) {
  struct Case {
    const char* label;
    const char* line;
  };
  for (const Case& c : {Case{"Private", " [ ]  Private"}, Case{"All abilities visible", " [ ] All abilitie…"}}) {
    SCOPED_TRACE(c.label);
    auto w = New(c.label);
    EXPECT_EQ(w->GetKind(), velko::layout::Kind::Decoration);
    EXPECT_EQ(w->GetMinSize().Height, 1);
    w->Resize({18, 2});
    EXPECT_EQ(w->GetSize(), (Size{18, 1}));
    const std::string line = st::Strip(w->Render());
    EXPECT_EQ(line, std::string(c.line) + std::string(static_cast<std::size_t>(18 - st::Width(c.line)), ' '));
  }
}

TEST_F(CheckBoxTest, FocusShowsOnTheBoxAlone) {
  auto w = New("Newsletter");
  w->Resize({46, 3});
  w->OnFocus();
  const auto focused = GetTheme()->Style(theme::StyleFocused);
  EXPECT_EQ(w->GetStyle().GetBorderForeground(), focused.GetBorderForeground());
  const std::string out = w->Render();
  EXPECT_NE(out.find(focused.Render("   ").substr(0, 10)), std::string::npos);
  const std::string plain = st::Strip(out);
  EXPECT_EQ(plain.find("╭"), plain.rfind("╭"));
  w->OnBlur();
  EXPECT_EQ(w->GetStyle().GetBorderForeground(), GetTheme()->Style(theme::StyleBlurred).GetBorderForeground());
}

TEST_F(CheckBoxTest, SpaceTogglesOnlyTheFocusedCheckBox) {
  auto first = New("Newsletter");
  auto second = New("All abilities");
  FocusManager fm;
  fm.Add(first.get());
  fm.Add(second.get());
  fm.FocusFirst();

  (void)fm.Update(Key(" "));
  EXPECT_TRUE(first->IsChecked());
  EXPECT_FALSE(second->IsChecked());
  (void)fm.Update(Key(" "));
  EXPECT_FALSE(first->IsChecked());

  (void)fm.Update(Key("tab"));
  for (const char* k : {" ", "x", "enter"}) EXPECT_FALSE(fm.Update(Key(k)));
  EXPECT_TRUE(second->IsChecked());
  EXPECT_FALSE(first->IsChecked());

  // A forced input mode ends on "esc"; the focus moves on with "tab" as before.
  fm.ForceInput();
  (void)fm.Update(Key("esc"));
  EXPECT_FALSE(second->IsInputting());
  (void)fm.Update(Key("tab"));
  EXPECT_TRUE(first->IsFocused());
}

TEST_F(CheckBoxTest, ReplacedToggleKey) {
  auto w = New("Private");
  w->CheckKeybind = platform::key::Binding{{"enter"}, {}, true};
  (void)w->Update(Key(" "));
  EXPECT_FALSE(w->IsChecked());
  (void)w->Update(Key("enter"));
  EXPECT_TRUE(w->IsChecked());
  (void)w->Update(rt::PasteMsg{" "});
  EXPECT_TRUE(w->IsChecked());
}

TEST_F(CheckBoxTest, ZeroAndNegativeSizesDoNotFail) {
  for (Size s : {Size{0, 0}, Size{-7, -7}, Size{1, 1}, Size{5, 3}, Size{6, 3}}) {
    SCOPED_TRACE(testing::Message() << s.Width << "x" << s.Height);
    const int rows = s.Height >= 3 ? 3 : 1;
    for (bool checked : {false, true}) {
      auto w = New("A caption of a few words");
      w->SetChecked(checked);
      w->Resize(s);
      EXPECT_EQ(w->GetSize().Height, rows);
      const std::string out = w->Render();
      EXPECT_GE(st::Height(out), rows);
    }
  }
}

}  // namespace
}  // namespace velko::widget::checkbox
