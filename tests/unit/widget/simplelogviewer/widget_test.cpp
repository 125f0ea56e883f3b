#include "widget/simplelogviewer/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "support/keys.h"

namespace widget::simplelogviewer {
namespace {

using testsupport::Key;

namespace rt = platform::runtime;
namespace st = platform::style;

std::vector<std::string> lines(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back("line " + std::to_string(i));
  return out;
}

std::vector<std::string> rows(const std::string& text) {
  std::vector<std::string> out;
  std::string row;
  for (char c : st::Strip(text)) {
    if (c == '\n') {
      out.push_back(row);
      row.clear();
    } else {
      row += c;
    }
  }
  out.push_back(row);
  return out;
}

class LogViewerTest : public ::testing::Test {
 protected:
  void SetUp() override { st::SetColorProfile(st::Profile::NoColor); }
};

TEST_F(LogViewerTest, AppendRuneBuildsLines) {
  auto v = New("");
  for (const char* c : {"a", "\n", "b"}) v->AppendRune(c);
  EXPECT_EQ(v->GetContent(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(LogViewerTest, FittingContentHasNoMarksAndUsesTheFullWidth) {
  auto v = New("");
  v->Resize({12, 6});  // hidden border: 10 x 4 inside
  v->SetContent(lines(4));
  auto r = rows(v->Render());
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[1], " line 1     ");
  EXPECT_EQ(r[4].find("↓"), std::string::npos);
}

TEST_F(LogViewerTest, OverflowLeavesTheLastColumnToTheMarks) {
  auto v = New("");
  v->SetAutoScroll(false);
  v->Resize({12, 6});
  v->SetContent(lines(5));
  auto r = rows(v->Render());
  EXPECT_EQ(r[1], " line 1     ");
  EXPECT_NE(r[4].find("↓"), std::string::npos) << r[4];
  EXPECT_EQ(r[1].find("↑"), std::string::npos);

  v->Update(Key("down"));
  r = rows(v->Render());
  EXPECT_NE(r[1].find("↑"), std::string::npos) << r[1];
  EXPECT_EQ(r[4].find("↓"), std::string::npos) << "at the end";
}

// Lines made for the width they are shown at: asked again when the width changes (one column less
// while they overflow, for the marks), never wrapped a second time; plain content ends the making.
TEST_F(LogViewerTest, ContentMadeForItsWidthIsMadeAgainOnResize) {
  auto v = New("");
  v->SetAutoScroll(false);
  std::vector<int> asked;
  v->SetContentFor([&asked](int width) {
    asked.push_back(width);
    return std::vector<std::string>(width < 10 ? 5 : 2, std::string(static_cast<std::size_t>(width), 'x'));
  });
  v->Resize({12, 6});  // 10 x 4 inside
  auto r = rows(v->Render());
  EXPECT_EQ(r[1], std::string(" ").append(10, 'x').append(" "));
  EXPECT_EQ(r[3], std::string(12, ' ')) << "two lines, none wrapped";
  asked.clear();
  v->Resize({10, 6});  // 8 inside: five lines overflow, made again at 7
  EXPECT_EQ(asked, (std::vector<int>{8, 7}));
  r = rows(v->Render());
  EXPECT_EQ(r[1], std::string(" ").append(7, 'x').append("  "));
  EXPECT_NE(r[4].find("↓"), std::string::npos) << r[4];

  v->SetContent(lines(1));
  asked.clear();
  v->Resize({14, 6});
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(v->GetContent(), lines(1));
}

// Lines of every kind a wrap treats apart: words longer than the width, styles that run over a wrap, double-width
// characters, tabs, empty lines, a line holding a break, a carriage return.
const std::vector<std::string>& mixedLines() {
  static const std::vector<std::string> all = {
      "You mined 3 Copper Ore.",
      "\x1b[1;31mBrann Oakheart\x1b[0m: anyone selling copper ingots near the eastern gate?",
      "",
      "Unbreakablewordthatgoesonandon",
      "雨の日は 本を 読む",
      "\ttabbed\tline",
      "two\nrows",
      "ends with cr\r",
      "\x1b[3mitalic that wraps over several rows of the panel\x1b[0m and plain after",
      "last",
  };
  return all;
}

// What a viewer draws and asks for at each of a set of sizes.
std::vector<std::string> drawings(Widget& v, const std::vector<velko::Size>& sizes) {
  std::vector<std::string> out;
  for (const velko::Size s : sizes) {
    v.Resize(s);
    out.push_back(std::to_string(v.ContentHeight()) + "/" + std::to_string(v.GetPreferredSize().Height) + "/" +
                  std::to_string(v.YOffset()) + "\n" + v.Render());
  }
  return out;
}

// A log grown a line or a character at a time, at changing sizes, draws what a log given its whole text at once
// draws; that one draws what the text wrapped whole draws (content made for the width wraps it whole).
TEST_F(LogViewerTest, AGrownLogDrawsWhatTheWholeTextDraws) {
  st::SetColorProfile(st::Profile::TrueColor);
  // First the widths the logs grow at (what they keep wrapped from growing), then every width.
  std::vector<velko::Size> sizes;
  for (int w : {9, 14}) {
    for (int h : {5, 3, 30}) sizes.push_back({w, h});
  }
  for (int w = 1; w <= 16; ++w) {
    for (int h : {1, 3, 4, 6, 9, 30}) sizes.push_back({w, h});
  }
  const std::vector<std::string>& text = mixedLines();
  for (const char* title : {"", "Events"}) {
    for (bool scrolls : {true, false}) {
      SCOPED_TRACE(std::string("title \"") + title + "\", auto scroll " + (scrolls ? "on" : "off"));
      auto make = [&] {
        auto v = New(title);
        v->SetAutoScroll(scrolls);
        v->PreferWhatItHolds = true;
        v->SetPreferredSize({1, 12});
        return v;
      };
      auto whole = make();
      whole->SetContentFor([&text](int) { return text; });
      const auto expected = drawings(*whole, sizes);

      auto given = make();
      given->SetContent(text);
      EXPECT_EQ(drawings(*given, sizes), expected) << "given at once";

      // Grown while resized between a narrow and a wide width, as a layout's trial does.
      auto appended = make();
      auto extended = make();
      auto typed = make();
      std::vector<std::string> sofar;
      for (std::size_t i = 0; i < text.size(); ++i) {
        for (auto* v : {appended.get(), extended.get(), typed.get()}) v->Resize({i % 2 ? 9 : 14, 5});
        appended->AppendContent(text[i]);
        sofar.push_back(text[i]);
        extended->SetContent(sofar);
        if (i > 0) typed->AppendRune("\n");
        for (std::size_t at = 0; at < text[i].size();) {
          const auto lead = static_cast<unsigned char>(text[i][at]);
          const std::size_t len = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
          typed->AppendRune(text[i].substr(at, len));
          at += len;
        }
      }
      // A text that starts as the old one but does not go on from it is wrapped anew.
      auto replaced = make();
      replaced->Resize({9, 5});
      replaced->SetContent({text[0], "another second line", "and a third"});
      replaced->Resize({14, 5});
      replaced->SetContent({text[0], "another second line", "and a third", "and more"});
      replaced->SetContent(text);
      EXPECT_EQ(drawings(*replaced, sizes), expected) << "replaced";
      EXPECT_EQ(drawings(*appended, sizes), expected) << "appended";
      EXPECT_EQ(drawings(*extended, sizes), expected) << "extended";
      EXPECT_EQ(drawings(*typed, sizes), expected) << "typed";
    }
  }
}

// Wrapping follows the text and the width: a new height, a width seen a moment before and a grown list wrap
// nothing already wrapped.
TEST_F(LogViewerTest, OnlyNewLinesAndNewWidthsAreWrapped) {
  auto v = New("Chat");
  v->Resize({20, 8});
  v->SetContent(lines(100));
  const std::size_t first = v->LinesWrapped();
  EXPECT_EQ(first, 200u) << "once at the width, once a column less for the marks";
  v->Resize({20, 12});
  v->Resize({20, 3});
  EXPECT_EQ(v->LinesWrapped(), first) << "a new height";
  v->Resize({40, 8});
  v->Resize({20, 8});
  v->Resize({40, 8});
  EXPECT_EQ(v->LinesWrapped(), first + 200) << "a trial width, wrapped once";
  v->SetContent(lines(102));
  v->AppendContent("one more");
  EXPECT_EQ(v->LinesWrapped(), first + 200 + 12) << "three new lines at each of the four widths kept";
  v->SetContent(lines(5));  // fits: no column less
  v->Resize({20, 8});
  EXPECT_EQ(v->LinesWrapped(), first + 200 + 12 + 10)
      << "a new text of five lines, wrapped anew at each of the two widths drawn";
}

TEST_F(LogViewerTest, AutoScrollFollowsTheNewestLineUnlessOff) {
  auto v = New("");
  v->Resize({12, 6});
  v->SetContent(lines(10));
  EXPECT_EQ(v->YOffset(), 6);
  v->SetAutoScroll(false);
  v->GotoTop();
  v->SetContent(lines(20));
  EXPECT_EQ(v->YOffset(), 0);
  v->GotoBottom();
  EXPECT_EQ(v->YOffset(), 16);
  v->Update(Key("up"));
  EXPECT_EQ(v->YOffset(), 15);
}

TEST_F(LogViewerTest, TitleRowAndMinimumHeight) {
  auto untitled = New("");
  EXPECT_EQ(untitled->GetMinSize(), (velko::Size{1, 3})) << "hidden border and one line";
  auto titled = New("Events");
  EXPECT_EQ(titled->GetMinSize(), (velko::Size{1, 4}));
  titled->SetMinSize({10, 5});
  EXPECT_EQ(titled->GetMinSize(), (velko::Size{10, 5}));
  EXPECT_EQ(titled->GetPreferredSize(), (velko::Size{10, 5}));

  titled->Resize({14, 6});
  titled->SetContent({"hello"});
  auto r = rows(titled->Render());
  EXPECT_EQ(r[1].substr(0, 7), " Events");
  EXPECT_EQ(r[2].substr(0, 6), " hello");
}

// Asked to, it prefers the rows its text takes at its width, held between its minimum and the host's preferred
// height; a line that wraps counts its rows.
TEST_F(LogViewerTest, PrefersWhatItHoldsWithinItsSizes) {
  auto v = New("");  // hidden border: two rows of frame
  v->SetMinSize({5, 4});
  v->SetPreferredSize({5, 8});
  v->PreferWhatItHolds = true;
  v->Resize({12, 4});
  struct Case {
    std::vector<std::string> content;
    int preferred;
  };
  const Case cases[] = {{{}, 4}, {lines(3), 5}, {{"line 1", "a line of twenty ch"}, 5}, {lines(20), 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content.size());
    v->SetContent(c.content);
    EXPECT_EQ(v->GetPreferredSize(), (velko::Size{5, c.preferred}));
  }
}

// A titled viewer one row short of title, rule and a line drops the rule rather than its last line.
TEST_F(LogViewerTest, TheTitleRuleMakesWayForTheLastLine) {
  auto v = New("Events");
  v->Style.BlurredTitle = st::Style().BorderStyle(st::NormalBorder(), false, false, true, false);
  v->OnBlur();
  v->SetContent(lines(3));
  EXPECT_EQ(v->GetMinSize().Height, 4);
  struct Case {
    int height;
    std::vector<std::string> starts;
  };
  for (const Case& c : {Case{5, {"Events", "────", "line 3"}}, Case{4, {"Events", "line 3"}}}) {
    SCOPED_TRACE(c.height);
    v->Resize({14, c.height});
    const auto r = rows(v->Render());
    ASSERT_EQ(r.size(), static_cast<std::size_t>(c.height));
    for (std::size_t i = 0; i < c.starts.size(); ++i)
      EXPECT_NE(r[i + 1].find(c.starts[i]), std::string::npos) << r[i + 1];
  }
}

TEST_F(LogViewerTest, TooSmallForTheFrameDrawsWithoutMarks) {
  auto v = New("");
  v->Resize({1, 1});
  v->SetContent(lines(3));
  EXPECT_EQ(rows(v->Render()).front().find("↓"), std::string::npos);
}

TEST_F(LogViewerTest, OnlyTheScrollKeysAct) {
  auto v = New("");
  v->SetAutoScroll(false);
  v->Resize({12, 6});
  v->SetContent(lines(10));
  for (const rt::Msg& m : {rt::Msg(Key("pgdown")), rt::Msg(Key("j")), rt::Msg(rt::WindowSizeMsg{5, 5})}) {
    EXPECT_FALSE(v->Update(m));
    EXPECT_EQ(v->YOffset(), 0);
  }
  v->Keybind.ScrollDown = {{"pgdown"}, {}, true};
  v->Update(Key("pgdown"));
  EXPECT_EQ(v->YOffset(), 1);
}

TEST_F(LogViewerTest, FocusSwapsTheFrame) {
  auto v = New("");
  v->Resize({8, 3});
  EXPECT_EQ(rows(v->Render())[0], "        ");
  v->OnFocus();
  EXPECT_EQ(rows(v->Render())[0], "┌──────┐");
  EXPECT_FALSE(v->GetEnterInputKeybind().has_value());
  EXPECT_FALSE(v->GetFocusKeybind().has_value());
}

}  // namespace
}  // namespace widget::simplelogviewer
