/*
 * Tests the progress bar widget: its theme defaults, how the title, counter and percentage add
 * rows to its sizes and output, how its target fraction is clamped, and how the shown fraction
 * moves only as tick frames arrive. Frames come from Fire, which runs a command and, when it asks
 * for a tick, calls the tick function with the current time. Frames left stale by a newer target,
 * and frames of another bar, must be ignored.
 */
#include "velko/widget/progressbar/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "support/keys.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace velko::widget::progressbar {
namespace {

namespace rt = platform::runtime;
namespace st = platform::style;
namespace pw = platform::widget;

// What the runtime's timer would deliver for a frame command.
rt::Msg Fire(const rt::Cmd& cmd) {
  // Running the command yields its request message; anything other than a tick request gives an
  // empty message.
  const rt::Msg request = cmd();
  const auto* tick = rt::As<rt::TickRequestMsg>(request);
  return tick == nullptr ? rt::Msg{} : tick->Fn(rt::Clock::now());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Splits at each newline. Text ending in a newline yields a trailing empty entry, and empty text
  // yields one empty line.
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    out.push_back(text.substr(start, nl - start));
  }
  out.push_back(text.substr(start));
  return out;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  // Only spaces are trimmed, so a line of spaces becomes empty.
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

class ProgressBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    st::SetColorProfile(st::Profile::TrueColor);
    Init();
  }
};

TEST_F(ProgressBarTest, NewBarFillsInThemeColourWithoutPercentage) {
  auto w = New("Download");
  // A new bar fills with theme colour 3, shows no percentage and starts at 0 of 0.
  EXPECT_EQ(w->FullColor, GetTheme()->Color(3));
  EXPECT_FALSE(w->ShowPercentage);
  EXPECT_EQ(w->MaxValue, 0);
  EXPECT_EQ(w->CurrentValue, 0);
  EXPECT_EQ(w->TitleStyle.GetAlignHorizontal(), st::Center);
  EXPECT_EQ(w->TitleStyle.GetBold(), GetTheme()->Style(theme::StyleTitle).GetBold());
  EXPECT_FALSE(w->Init());

  w->SetColor("#123456");
  EXPECT_EQ(w->FullColor, "#123456");
  w->SetPercentageVisibility(true);
  EXPECT_TRUE(w->ShowPercentage);
  w->SetPercentageVisibility(false);
  EXPECT_FALSE(w->ShowPercentage);
}

TEST_F(ProgressBarTest, SizesCountTheTitleLines) {
  struct Case {
    const char* name;
    std::string title;
    bool showTitle;
    Size min, preferred;
  };
  // The title adds one row per line above the bar's single row, an empty title still takes a row,
  // and a hidden title takes none. The widths of 10 and 30 hold whatever SetMinSize and
  // SetPreferredSize were given.
  const std::vector<Case> cases = {
      {"empty title", "", true, {10, 2}, {30, 2}},
      {"one-line title", "Download", true, {10, 2}, {30, 2}},
      {"two-line title", "Download\nv1.2", true, {10, 3}, {30, 3}},
      {"title hidden", "Download\nv1.2", false, {10, 1}, {30, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = New(c.title);
    w->SetTitleVisibility(c.showTitle);
    w->SetMinSize({1, 1});
    w->SetPreferredSize({99, 99});
    EXPECT_EQ(w->GetMinSize(), c.min);
    EXPECT_EQ(w->GetPreferredSize(), c.preferred);
  }
}

// The update screen's bar: an empty line above the bar, the percentage at the right.
TEST_F(ProgressBarTest, UpdateScreenBar) {
  auto w = New("");
  w->SetTitleProgressVisibility(false);
  w->SetPercentageVisibility(true);
  w->SetActive(false);
  EXPECT_FALSE(w->IsActive());
  EXPECT_EQ(w->GetMinSize(), (Size{10, 2}));
  EXPECT_EQ(w->GetPreferredSize(), (Size{30, 2}));
  w->Resize({30, 2});
  const auto lines = Lines(st::Strip(w->Render()));
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(Trim(lines[0]), "");
  EXPECT_EQ(st::Width(lines[1]), 30);
  // The percentage sits right-aligned in the last five cells, so 0% shows as three spaces and then
  // "0%".
  EXPECT_EQ(lines[1].substr(lines[1].size() - 5), "   0%");
}

TEST_F(ProgressBarTest, TitleLine) {
  struct Case {
    const char* name;
    std::string title;
    bool counter;
    std::string want;
  };
  // The counter "(3/10)" follows the title after one space. With neither, the title row remains
  // but is blank, still padded to all 40 cells.
  const std::vector<Case> cases = {
      {"title and counter", "Download", true, "Download (3/10)"},
      {"counter alone", "", true, "(3/10)"},
      {"title alone", "Download", false, "Download"},
      {"nothing", "", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = New(c.title);
    w->SetTitleProgressVisibility(c.counter);
    w->CurrentValue = 3;
    w->MaxValue = 10;
    w->Resize({40, 2});
    const auto lines = Lines(st::Strip(w->Render()));
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(Trim(lines[0]), c.want);
    EXPECT_EQ(st::Width(lines[0]), 40);
  }
}

TEST_F(ProgressBarTest, HiddenTitleLeavesTheBarAlone) {
  auto w = New("Download");
  w->SetTitleVisibility(false);
  w->Resize({20, 1});
  const std::string out = st::Strip(w->Render());
  EXPECT_EQ(st::Height(out), 1);
  std::string empty;
  // An empty bar draws "░" in each of its 20 cells.
  for (int i = 0; i < 20; ++i) empty += "░";
  EXPECT_EQ(out, empty);
}

// Title and bar take the whole width, whatever frame the base style has.
TEST_F(ProgressBarTest, ResizeUsesTheFullWidth) {
  auto w = New("Download");
  w->SetStyle(GetTheme()->Style(theme::StyleFocused).Padding(1, 3));
  w->Resize({60, 4});
  // The content size shrinks by the style's frame, yet the widget width and the title width stay
  // at the full 60.
  EXPECT_EQ(w->GetContentSize(), (Size{52, 0}));
  EXPECT_EQ(w->Width, 60);
  EXPECT_EQ(w->TitleStyle.GetWidth(), 60);
  const auto lines = Lines(st::Strip(w->Render()));
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(st::Width(lines[0]), 60);
  EXPECT_EQ(st::Width(lines[1]), 60);
  // Centred: "Download (0/0)" is 14 cells, 23 on each side.
  EXPECT_EQ(lines[0], std::string(23, ' ') + "Download (0/0)" + std::string(23, ' '));
}

TEST_F(ProgressBarTest, TargetIsClamped) {
  struct Case {
    double target, want;
  };
  // Targets outside 0..1 are clamped to the nearest end; values inside are kept as they are.
  for (const auto& c : std::vector<Case>{{1.5, 1.0}, {-0.5, 0.0}, {0.25, 0.25}, {1.0, 1.0}, {0.0, 0.0}}) {
    SCOPED_TRACE(c.target);
    auto w = New("");
    (void)w->SetPercent(c.target);
    EXPECT_DOUBLE_EQ(w->Percent(), c.want);
  }
}

TEST_F(ProgressBarTest, FramesMoveTheShownFractionUntilItSettles) {
  auto w = New("");
  w->SetTitleVisibility(false);
  w->Resize({10, 1});
  rt::Cmd cmd = w->SetPercent(1.5);
  // Without its frames the bar stays where it is.
  EXPECT_DOUBLE_EQ(w->ShownPercent(), 0.0);

  int frames = 0;
  // Each frame's update returns the next frame command, or none once the shown fraction settles.
  // The 600-frame limit makes a bar that never settles fail the test instead of hanging it.
  while (cmd && frames < 600) {
    cmd = w->Update(Fire(cmd));
    ++frames;
  }
  EXPECT_LT(frames, 600);
  EXPECT_NEAR(w->ShownPercent(), 1.0, 0.001);
  EXPECT_FALSE(w->IsAnimating());
  // A full bar ten cells wide draws ten filled blocks.
  EXPECT_EQ(st::Strip(w->Render()), "██████████");
}

TEST_F(ProgressBarTest, StaleAndForeignFramesAreDropped) {
  auto w = New("");
  auto other = New("");
  // The second SetPercent makes the first frame stale, and the frame from the other bar is foreign
  // to this one.
  const rt::Msg stale = Fire(w->SetPercent(1));
  const rt::Msg current = Fire(w->SetPercent(0.5));
  const rt::Msg foreign = Fire(other->SetPercent(1));

  // Dropped frames give no command and leave the shown fraction at 0; the current frame moves it
  // and gives the next frame command.
  EXPECT_FALSE(w->Update(stale));
  EXPECT_FALSE(w->Update(foreign));
  EXPECT_DOUBLE_EQ(w->ShownPercent(), 0.0);
  EXPECT_TRUE(w->Update(current));
  EXPECT_GT(w->ShownPercent(), 0.0);

  // Messages of other kinds never give a command.
  EXPECT_FALSE(w->Update(testsupport::Key("enter")));
  EXPECT_FALSE(w->Update(rt::WindowSizeMsg{80, 24}));
}

TEST_F(ProgressBarTest, ZeroAndNegativeSizesDoNotFail) {
  for (Size s : {Size{0, 0}, Size{-3, -3}, Size{1, 1}, Size{4, 2}}) {
    SCOPED_TRACE(testing::Message() << s.Width << "x" << s.Height);
    for (bool pct : {false, true}) {
      auto w = New("Download");
      w->SetPercentageVisibility(pct);
      (void)w->SetPercent(0.5);
      w->Resize(s);
      // GetSize reports the size exactly as given, negative values included.
      EXPECT_EQ(w->GetSize(), s);
      // A title wider than the bar wraps to its width.
      EXPECT_GE(st::Height(w->Render()), 2);
    }
  }
}

}  // namespace
}  // namespace velko::widget::progressbar
