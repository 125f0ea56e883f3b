#include "velko/layout/vertical.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/style/style.h"
#include "unit/velko/layout/box.h"
#include "velko/layout/horizontal.h"
#include "velko/screen.h"
#include "velko/shortfall.h"
#include "velko/widget/textinput/widget.h"

namespace velko::layout {
namespace {

using testing::Box;
using testing::NewBox;
using testing::NewText;

int lines(const std::string& s) {
  return platform::style::Height(s);
}

// The usual full screen: title, a list that grows, a status line and a help line.
struct FullScreen : ::testing::Test {
  std::shared_ptr<Box> title = NewBox({5, 1}, {5, 1}, 'T');
  std::shared_ptr<Box> list = NewBox({1, 1}, {1, 1}, 'L');
  std::shared_ptr<Box> status = NewBox({1, 1}, {1, 1}, 'S');
  std::shared_ptr<Box> help = NewBox({1, 1}, {1, 1}, 'H');
  std::shared_ptr<VBoxFullLayout> layout = NewMaxWidthVBoxFullLayout(Size{10, 4}, 1, title, list, status, help);
};

TEST_F(FullScreen, GrowElementTakesTheHeightLeftAndFollowsHiddenLines) {
  layout->Resize({100, 40});
  std::string out = layout->Render();
  EXPECT_EQ(list->GetSize(), (Size{90, 33}));
  EXPECT_EQ(title->GetSize(), (Size{90, 1}));
  EXPECT_EQ(lines(out), 36);

  status->SetActive(false);
  out = layout->Render();
  EXPECT_EQ(list->GetSize(), (Size{90, 34}));
  EXPECT_EQ(lines(out), 36);
  EXPECT_EQ(out.find('S'), std::string::npos);
}

TEST_F(FullScreen, TheMarginsRowsMakeWayBeforeTheGrowElementGoesBelowItsMinimum) {
  for (int height : {7, 5, 4}) {
    SCOPED_TRACE(height);
    layout->Resize({100, height});
    EXPECT_EQ(lines(layout->Render()), 4);
    EXPECT_EQ(list->GetSize(), (Size{90, 1}));
  }
}

TEST_F(FullScreen, AWindowShorterThanTheMinimumsGetsEveryElementAtItsMinimum) {
  layout->Resize({100, 2});
  const std::string out = layout->Render();
  EXPECT_EQ(list->GetSize(), (Size{90, 1}));
  // Too tall for the window: the manager says it is too small.
  EXPECT_EQ(out, std::string(90, 'T') + "\n" + std::string(90, 'L') + "\n" + std::string(90, 'S') + "\n" +
                     std::string(90, 'H'));
}

TEST_F(FullScreen, InactiveGrowElementIsSizedButNotDrawn) {
  list->SetActive(false);
  layout->Resize({100, 40});
  const std::string out = layout->Render();
  EXPECT_EQ(list->GetSize(), (Size{90, 33}));
  EXPECT_EQ(out.find('L'), std::string::npos);
  EXPECT_EQ(lines(out), 3);
}

// A line that wraps at its width: as many rows as the width takes to hold its letters. It notes the widths it is
// resized to.
class Wrapping : public BaseRenderable {
 public:
  explicit Wrapping(int letters) : letters(letters) {}
  [[nodiscard]] Size GetMinSize() const override { return {10, rows(size.Width)}; }
  [[nodiscard]] Size GetPreferredSize() const override { return GetMinSize(); }
  [[nodiscard]] Heights HeightsAt(int width) const override { return {rows(width), rows(width), rows(width)}; }
  std::string Render() override { return std::string(static_cast<std::size_t>(rows(size.Width) - 1), '\n'); }
  void Resize(Size s) override {
    BaseRenderable::Resize(s);
    widths.push_back(s.Width);
  }

  std::vector<int> widths;

 private:
  [[nodiscard]] int rows(int width) const { return width > 0 ? (letters + width - 1) / width : 1; }
  int letters;
};

// Each stack weighs its narrow width (a side margin of 10 at 60 columns) against the whole width by what the
// wrapping line would ask at each, and resizes it to the one width it is drawn at: the wide one only where it lacks
// fewer rows there.
TEST(WidthChoice, AnElementIsResizedOnlyToTheWidthItIsDrawnAt) {
  struct Case {
    const char* name;
    int height;
    int letters;
    int width;  // the one width the line is resized to while the stack renders
  };
  const Case cases[] = {
      {"short at 50, whole at 60", 6, 110, 60},
      {"whole at 50", 7, 110, 50},
      {"short at both, lacking as many rows", 6, 40, 50},
  };
  using Make = std::function<std::shared_ptr<Layout>(std::vector<RenderablePtr>)>;
  const std::pair<const char*, Make> layouts[] = {
      {"vbox", [](std::vector<RenderablePtr> e) { return NewMaxWidthVBoxLayout(10, std::move(e)); }},
      {"full",
       [](std::vector<RenderablePtr> e) {
         return NewMaxWidthVBoxFullLayout(Size{10, 0}, 1, std::move(e));
       }},
      {"defined", [](std::vector<RenderablePtr> e) {
         return NewDefinedWidthVerticalLayout(20, 60, Size{10, 0}, std::move(e));
       }}};
  for (const auto& [kind, make] : layouts) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind) + ": " + c.name);
      auto line = std::make_shared<Wrapping>(c.letters);
      // The last case's list asks for more rows than there are at either width.
      auto list = NewBox({5, 3}, {5, c.letters == 40 ? 10 : 3}, 'L');
      auto layout = make({NewBox({5, 1}, {5, 1}, 'T'), list, line});
      layout->Resize({60, c.height});
      line->widths.clear();
      (void)layout->Render();
      EXPECT_EQ(line->widths, std::vector<int>{c.width});
      EXPECT_EQ(list->GetSize().Width, c.width);
    }
  }
}

// The side margin makes way where the key help would wrap the screen below its working height.
TEST(FullScreenKeyHelp, TheSideMarginMakesWayWhereTheWrappedHelpWouldLeaveTheScreenTooShort) {
  struct Case {
    int height;
    int width;  // the help's
    bool tooSmall;
  };
  const Case cases[] = {{7, 50, false}, {6, 60, false}, {5, 60, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    auto title = NewBox({5, 1}, {5, 1}, 'T');
    auto list = NewBox({5, 3}, {5, 3}, 'L');
    auto help = std::make_shared<Wrapping>(110);  // 3 rows at 50 columns, 2 at 60
    auto layout = NewMaxWidthVBoxFullLayout(Size{10, 0}, 1, title, list, help);
    layout->SetGiveWay(GiveWay{{}, [](Size) { return std::string("too small"); }, {}});
    layout->Resize({60, c.height});
    const std::string out = layout->Render();
    EXPECT_EQ(out.find("too small") != std::string::npos, c.tooSmall) << out;
    if (!c.tooSmall) {
      EXPECT_EQ(help->GetSize().Width, c.width);
    }
  }
}

TEST_F(FullScreen, SizesAreSumsOfTheActiveElementsWithoutMargins) {
  list->SetMinSize({30, 4});
  list->SetPreferredSize({60, 10});
  EXPECT_EQ(layout->GetMinSize(), (Size{30, 7}));
  EXPECT_EQ(layout->GetPreferredSize(), (Size{60, 13}));
  layout->SetMinSize({1, 1});
  EXPECT_EQ(layout->GetMinSize(), (Size{30, 7}));
}

TEST(VBoxLayout, WidthChoice) {
  struct Case {
    const char* name;
    bool maxWidth;
    Size min;
    Size pref;
    int want;
  };
  const std::vector<Case> cases = {
      {"preferred fits: margin off the preferred width", false, {10, 1}, {46, 1}, 36},
      {"minimum too wide: margin off the minimum width", false, {95, 1}, {120, 1}, 85},
      {"between minimum and preferred: full width", false, {10, 1}, {120, 1}, 90},
      {"max width: always the full width", true, {10, 1}, {46, 1}, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = NewBox(c.min, c.pref);
    auto b = NewBox({5, 2}, {20, 2});
    auto layout = c.maxWidth ? NewMaxWidthVBoxLayout(10, a, b) : NewVBoxLayout(10, a, b);
    layout->Resize({100, 50});
    layout->Render();
    EXPECT_EQ(a->GetSize(), (Size{c.want, c.min.Height}));
    EXPECT_EQ(b->GetSize(), (Size{c.want, 2}));
  }
}

// Rows past the minimums go first to the element that asks for fewer more, none beyond its preferred height.
TEST(VBoxLayout, RowsPastTheMinimumsGoToTheSmallerAskFirstUpToThePreferredHeights) {
  struct Case {
    int height;
    int a, b, c;
  };
  const std::vector<Case> cases = {{6, 2, 1, 3}, {8, 2, 3, 3}, {10, 4, 3, 3}, {20, 5, 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    auto a = NewBox({5, 2}, {5, 5});
    auto b = NewBox({5, 1}, {5, 3});
    auto fixed = NewBox({5, 3}, {5, 3});
    auto layout = NewMaxWidthVBoxLayout(0, a, b, fixed);
    layout->Resize({10, c.height});
    layout->Render();
    EXPECT_EQ(a->GetSize().Height, c.a);
    EXPECT_EQ(b->GetSize().Height, c.b);
    EXPECT_EQ(fixed->GetSize().Height, c.c);
  }
}

TEST(VBoxLayout, ResultIsAsTallAsItsParts) {
  auto layout = NewVBoxLayout(0, NewBox({3, 2}, {3, 2}), NewBox({3, 1}, {3, 1}));
  layout->Resize({3, 40});
  EXPECT_EQ(layout->Render(), "###\n###\n###");
}

TEST(VerticalLayouts, EmptyRenderingAddsALineOnlyInVBoxLayout) {
  auto empty = [] {
    auto e = NewText("");
    e->SetMinSize({0, 0});
    e->SetPreferredSize({0, 0});
    return e;
  };
  auto vbox = NewVBoxLayout(0, NewText("a"), empty(), NewText("b"));
  auto full = NewMaxWidthVBoxFullLayout(Size{0, 0}, 0, NewText("a"), empty(), NewText("b"));
  auto defined = NewDefinedWidthVerticalLayout(0, 10, Size{0, 0}, NewText("a"), empty(), NewText("b"));
  for (auto* l : std::vector<Layout*>{vbox.get(), full.get(), defined.get()}) l->Resize({10, 10});
  EXPECT_EQ(vbox->Render(), "a\n\nb");
  // Here "a" is the grow element, so the empty one is sized 0 high.
  EXPECT_EQ(full->Render(), "a\nb");
  EXPECT_EQ(defined->Render(), "a\nb");
}

TEST(VerticalLayouts, AllInactive) {
  auto a = NewBox({4, 2}, {8, 3});
  auto b = NewBox({4, 2}, {8, 3});
  auto vbox = NewVBoxLayout(2, a, b);
  auto full = NewMaxWidthVBoxFullLayout(Size{2, 2}, 0, a, b);
  auto defined = NewDefinedWidthVerticalLayout(35, 120, Size{10, 4}, a, b);
  a->SetActive(false);
  b->SetActive(false);
  for (Layout* l : std::vector<Layout*>{vbox.get(), full.get(), defined.get()}) {
    l->Resize({100, 40});
    EXPECT_EQ(l->Render(), "");
  }
  EXPECT_EQ(vbox->GetMinSize(), (Size{0, 0}));
  EXPECT_EQ(vbox->GetPreferredSize(), (Size{0, 0}));
  EXPECT_EQ(full->GetMinSize(), (Size{0, 0}));
  EXPECT_EQ(defined->GetMinSize(), (Size{35, 4}));
  EXPECT_EQ(defined->GetPreferredSize(), (Size{120, 4}));
}

TEST(VBoxLayout, SetActiveReachesEveryElement) {
  auto a = NewBox({1, 1}, {1, 1});
  auto layout = NewVBoxLayout(0, a);
  layout->SetActive(false);
  EXPECT_FALSE(a->IsActive());
  EXPECT_FALSE(layout->IsActive());
}

TEST(DefinedWidthVerticalLayout, ContentWidthFollowsTheWindow) {
  const std::vector<std::pair<int, int>> cases = {{200, 110}, {80, 70}, {30, 25}, {5, 5}, {0, 0}, {-7, 0}};
  for (const auto& [window, want] : cases) {
    SCOPED_TRACE(window);
    auto e = NewBox({1, 1}, {1, 1});
    auto layout = NewDefinedWidthVerticalLayout(35, 120, Size{10, 4}, e);
    layout->Resize({window, 40});
    layout->Render();
    EXPECT_EQ(e->GetSize().Width, want);
  }
}

// A text of n cells wrapped at the width it is given: its rows follow its width.
class Wrapped : public BaseRenderable {
 public:
  explicit Wrapped(int cells) : cells(cells) {}
  [[nodiscard]] Size GetMinSize() const override { return {1, rows(size.Width)}; }
  [[nodiscard]] Size GetPreferredSize() const override { return GetMinSize(); }
  [[nodiscard]] Heights HeightsAt(int width) const override { return {rows(width), rows(width), rows(width)}; }
  std::string Render() override { return std::string(static_cast<std::size_t>(GetMinSize().Height - 1), '\n'); }

 private:
  [[nodiscard]] int rows(int width) const { return (cells + std::max(width, 1) - 1) / std::max(width, 1); }
  int cells;
};

// The columns beside the content make way only when the rows are short and the content wraps into fewer
// rows without them.
TEST(DefinedWidthVerticalLayout, TheSideColumnsMakeWayForContentThatWrapsShorterWithoutThem) {
  struct Case {
    int cells, windowHeight, width;
  };
  for (const Case& c : {Case{35, 6, 40}, Case{35, 7, 30}, Case{60, 6, 30}, Case{100, 8, 40}}) {
    SCOPED_TRACE(::testing::Message() << c.cells << " cells, " << c.windowHeight << " rows");
    auto text = std::make_shared<Wrapped>(c.cells);
    auto layout = NewDefinedWidthVerticalLayout(20, 60, Size{10, 0}, text, NewBox({1, 5}, {1, 5}));
    layout->Resize({40, c.windowHeight});
    layout->Render();
    EXPECT_EQ(text->GetSize().Width, c.width);
  }
}

TEST(DefinedWidthVerticalLayout, HeightsComeFromTheFlexibleDistribution) {
  auto fixed = NewBox({5, 2}, {5, 2});
  auto a = NewBox({5, 3}, {5, 10});
  auto b = NewBox({5, 5}, {5, 30});
  auto layout = NewDefinedWidthVerticalLayout(10, 30, Size{10, 4}, fixed, a, b);
  layout->Resize({100, 26});
  const std::string out = layout->Render();
  EXPECT_EQ(fixed->GetSize(), (Size{20, 2}));
  // Short of their preferred heights the margin's rows went to them too, in their order.
  EXPECT_EQ(a->GetSize(), (Size{20, 10}));
  EXPECT_EQ(b->GetSize(), (Size{20, 14}));
  EXPECT_EQ(lines(out), 26);
  // With every preferred height met the margin stays.
  layout->Resize({100, 46});
  EXPECT_EQ(lines(layout->Render()), 42);
  EXPECT_EQ(b->GetSize(), (Size{20, 30}));
}

TEST(VerticalLayouts, ZeroAndNegativeSizesDoNotFail) {
  for (Size s : {Size{0, 0}, Size{-20, -20}, Size{1, 0}, Size{0, 1}, Size{3, -4}}) {
    SCOPED_TRACE(::testing::Message() << s.Width << "x" << s.Height);
    std::vector<std::shared_ptr<Layout>> layouts = {
        NewVBoxLayout(10, NewBox({5, 1}, {20, 2}), NewText("x")),
        NewMaxWidthVBoxLayout(10, NewBox({5, 1}, {20, 2})),
        NewMaxWidthVBoxFullLayout(Size{10, 4}, 1, NewBox({5, 1}, {5, 1}), NewBox({5, 1}, {5, 1})),
        NewDefinedWidthVerticalLayout(35, 120, Size{10, 4}, NewBox({5, 1}, {5, 3}), NewBox({5, 2}, {5, 6})),
    };
    for (const auto& l : layouts) {
      l->Resize(s);
      l->Render();
    }
  }
}

}  // namespace
}  // namespace velko::layout

namespace velko::layout {
namespace {

// A screen in the dashboard's shape: two panels, a viewer of history, a help panel, a status and a help line.
struct ShortWindow : ::testing::Test {
  std::shared_ptr<Box> task = NewBox({5, 3}, {5, 3}, 'T');
  std::shared_ptr<Box> info = NewBox({5, 7}, {5, 7}, 'I');
  std::shared_ptr<Box> history = NewBox({5, 5}, {5, 35}, 'V');
  std::shared_ptr<Box> fullHelp = NewBox({5, 4}, {5, 12}, 'F');
  std::shared_ptr<Box> status = NewBox({5, 2}, {5, 2}, 'S');
  std::shared_ptr<Box> help = NewBox({5, 1}, {5, 1}, 'H');
  std::vector<Size> tooSmall;
  std::shared_ptr<DefinedWidthVerticalLayout> layout =
      NewDefinedWidthVerticalLayout(20, 40, Size{0, 2}, task, info, history, fullHelp, status, help);

  void SetUp() override {
    layout->SetGiveWay(GiveWay{{history, info},
                               [this](Size needed) {
                                 tooSmall.push_back(needed);
                                 return std::string("too small");
                               },
                               {}});
  }
  std::string RenderAt(int width, int height) {
    layout->Resize({width, height});
    return platform::style::Strip(layout->Render());
  }
};

TEST_F(ShortWindow, PanelsGiveWayInTheirOrderAndTheLinesBelowStay) {
  auto rows = [](std::initializer_list<std::pair<char, int>> parts) {
    std::string out;
    for (const auto& [c, n] : parts) out += std::string(static_cast<size_t>(n), c);
    return out;
  };
  struct Case {
    int height;               // the margin is 2
    std::string firstColumn;  // the first character of every line
  };
  // The help panel, which never goes, grows first; then a panel comes in, the most important first, where its
  // minimum fits the rows left, and grows; the margin's rows go before any of them is short.
  const Case cases[] = {
      {2 + 30, rows({{'T', 3}, {'I', 7}, {'V', 7}, {'F', 12}, {'S', 2}, {'H', 1}})},
      {30, rows({{'T', 3}, {'I', 7}, {'V', 5}, {'F', 12}, {'S', 2}, {'H', 1}})},
      {29, rows({{'T', 3}, {'I', 7}, {'F', 14}, {'S', 2}, {'H', 1}})},
      {20, rows({{'T', 3}, {'F', 12}, {'S', 2}, {'H', 1}})},
      {12, rows({{'T', 3}, {'F', 6}, {'S', 2}, {'H', 1}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    std::string column;
    const std::string text = RenderAt(40, c.height);
    for (size_t start = 0, end = 0; start <= text.size(); start = end + 1) {
      end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      column += end == start ? '.' : text[start];
    }
    EXPECT_EQ(column, c.firstColumn);
  }
  EXPECT_TRUE(tooSmall.empty());
}

TEST_F(ShortWindow, APanelThatDoesNotYieldReachesItsPreferredHeightBeforeTheViewerGrows) {
  // The viewer short of its preferred 35 takes the margin's rows as well.
  RenderAt(40, 2 + 3 + 7 + 2 + 1 + 5 + 12 + 2);
  EXPECT_EQ(fullHelp->GetSize().Height, 12);
  EXPECT_EQ(history->GetSize().Height, 9);
  RenderAt(40, 60);
  EXPECT_EQ(fullHelp->GetSize().Height, 12);
  EXPECT_EQ(history->GetSize().Height, 60 - 3 - 7 - 12 - 2 - 1);
  // With its preferred height the margin comes back.
  RenderAt(40, 3 + 7 + 35 + 12 + 2 + 1 + 2);
  EXPECT_EQ(history->GetSize().Height, 35);
}

// A header that shrinks toward its name line: it stays at its minimum until the panel below has its preferred
// height, then grows back whole where that fits; it outlasts the panel where the panel's minimum does not fit, but
// never grows back while the panel is gone.
TEST(ShrinkingHeader, GrowsBackOnceThePanelBelowHasItsRowsAndOutlastsIt) {
  struct Case {
    int height;
    int header, panel;  // 0: gone
  };
  const Case cases[] = {{30, 7, 21}, {17, 3, 12}, {16, 3, 11}, {15, 3, 10}, {10, 3, 5}, {9, 3, 0}, {4, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    auto title = NewBox({5, 1}, {5, 1}, 'T');
    auto header = NewBox({5, 3}, {5, 7}, 'I');
    header->SetKind(Kind::Decoration);
    auto panel = NewBox({5, 5}, {5, 10}, 'V');
    auto help = NewBox({5, 1}, {5, 1}, 'H');
    auto layout = NewDefinedWidthVerticalLayout(20, 40, Size{0, 0}, title, header, panel, help);
    layout->SetGiveWay(GiveWay{{panel, header}, [](Size) { return std::string("too small"); }});
    layout->Resize({40, c.height});
    const std::string text = platform::style::Strip(layout->Render());
    EXPECT_EQ(text.find("too small"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), 'I') / 40, c.header);
    EXPECT_EQ(std::count(text.begin(), text.end(), 'V') / 40, c.panel);
  }
}

// Above a list that takes what is left, the header stays at its minimum until the list has its preferred height:
// the list ranks last, so the header comes in first where its minimum fits.
TEST(ShrinkingHeader, AboveAGrowingListItTakesOnlyTheRowsTheListHasNoUseFor) {
  struct Case {
    int height;
    int header, list;  // 0: gone
  };
  const Case cases[] = {{30, 7, 21}, {17, 3, 12}, {15, 3, 10}, {14, 3, 9}, {10, 3, 5}, {9, 0, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    auto title = NewBox({5, 1}, {5, 1}, 'T');
    auto header = NewBox({5, 3}, {5, 7}, 'I');
    header->SetKind(Kind::Decoration);
    auto list = NewBox({5, 5}, {5, 10}, 'L');
    auto help = NewBox({5, 1}, {5, 1}, 'H');
    auto layout = NewMaxWidthVBoxFullLayout(Size{0, 0}, 2, title, header, list, help);
    layout->SetGiveWay(GiveWay{{header}, [](Size) { return std::string("too small"); }});
    layout->Resize({40, c.height});
    const std::string text = platform::style::Strip(layout->Render());
    EXPECT_EQ(std::count(text.begin(), text.end(), 'I') / 40, c.header);
    EXPECT_EQ(std::count(text.begin(), text.end(), 'L') / 40, c.list);
  }
}

// Decoration grows back in the turn each element declares, whatever the stack: the header (turn 1) after the place
// below it, though it ranks first and stands above.
TEST(ShrinkingHeader, DecorationGrowsBackInTheTurnItDeclares) {
  struct Case {
    int height;
    int header, place;
  };
  // At 14 only one grows back whole: the place cannot (5 more rows), the header can (4).
  const Case cases[] = {{10, 3, 3}, {14, 7, 3}, {15, 3, 8}, {19, 7, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    auto header = NewBox({5, 3}, {5, 7}, 'I');
    header->SetKind(Kind::Decoration);
    header->SetRegrowTurn(1);
    auto place = NewBox({5, 3}, {5, 8}, 'P');
    place->SetKind(Kind::Decoration);
    auto body = NewBox({5, 4}, {5, 4}, 'B');
    auto layout = NewMaxWidthVBoxLayout(0, header, place, body);
    layout->Resize({40, c.height});
    const std::string text = platform::style::Strip(layout->Render());
    EXPECT_EQ(std::count(text.begin(), text.end(), 'I') / 40, c.header);
    EXPECT_EQ(std::count(text.begin(), text.end(), 'P') / 40, c.place);
  }
}

// What a frame notes for tests: the elements short of their preferred height or gone, and the blank rows.
TEST(ShrinkingHeader, TheFrameNotesWhatIsShortAndTheBlankRows) {
  auto header = NewBox({5, 3}, {5, 7}, 'I');
  header->SetKind(Kind::Decoration);
  auto panel = NewBox({5, 5}, {5, 10}, 'V');
  auto layout = NewDefinedWidthVerticalLayout(20, 40, Size{0, 4}, header, panel);
  layout->SetGiveWay(GiveWay{{panel}, [](Size) { return std::string("too small"); }});
  struct Case {
    int height;
    std::size_t shortOnes;
    int blankRows;
  };
  // At 7 the panel is gone: the header keeps its short form and the margin takes the rows.
  for (const Case& c : {Case{7, 2, 4}, Case{12, 2, 0}, Case{19, 0, 2}}) {
    SCOPED_TRACE(c.height);
    layout->Resize({40, c.height});
    detail::Shortfalls.clear();
    detail::RecordShortfalls = true;
    (void)layout->Render();
    detail::RecordShortfalls = false;
    ASSERT_EQ(detail::Shortfalls.size(), 1u);
    EXPECT_EQ(detail::Shortfalls[0].shortOnes.size(), c.shortOnes);
    EXPECT_EQ(detail::Shortfalls[0].blankRows, c.blankRows);
    EXPECT_TRUE(detail::Shortfalls[0].roomy.empty());
  }
}

TEST_F(ShortWindow, BelowWhatTheRestNeedsItSaysSoWithTheSizeNeeded) {
  // The margin is not needed: it makes way first.
  EXPECT_NE(RenderAt(40, 3 + 4 + 2 + 1 - 1).find("too small"), std::string::npos);
  EXPECT_NE(RenderAt(19, 40).find("too small"), std::string::npos);
  ASSERT_EQ(tooSmall.size(), 2u);
  EXPECT_EQ(tooSmall[0], (Size{20, 10}));
  EXPECT_EQ(tooSmall[1], (Size{20, 10}));
  EXPECT_EQ(RenderAt(20, 10).find("too small"), std::string::npos);
}

TEST_F(ShortWindow, TheTooSmallSentenceIsCentredInTheWindow) {
  const std::string text = RenderAt(40, 6);
  std::vector<std::string> rows;
  for (size_t start = 0, end = 0; start <= text.size(); start = end + 1) {
    end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    rows.push_back(text.substr(start, end - start));
  }
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[2], std::string(15, ' ') + "too small" + std::string(16, ' '));
}

TEST(VBoxLayout, ElementsGiveWayToAShortOrNarrowArea) {
  auto banner = NewBox({30, 4}, {30, 4}, 'B');
  auto input = NewBox({10, 1}, {10, 1}, 'I');
  auto status = NewBox({10, 1}, {10, 1}, 'S');
  auto help = NewBox({10, 2}, {10, 2}, 'H');
  auto layout = NewVBoxLayout(0, banner, input, status, help);
  std::vector<Size> needed;
  layout->SetGiveWay(GiveWay{{banner},
                             [&needed](Size s) {
                               needed.push_back(s);
                               return std::string("too small");
                             },
                             {}});
  layout->Resize({40, 8});
  EXPECT_EQ(lines(layout->Render()), 8);
  layout->Resize({40, 7});
  EXPECT_EQ(platform::style::Strip(layout->Render()).substr(0, 1), "I") << "the banner went, the help stayed";
  layout->Resize({20, 30});
  EXPECT_EQ(platform::style::Strip(layout->Render()).substr(0, 1), "I") << "too wide for the banner";
  layout->Resize({40, 3});
  EXPECT_NE(layout->Render().find("too small"), std::string::npos);
  ASSERT_EQ(needed.size(), 1u);
  EXPECT_EQ(needed[0], (Size{10, 4}));
}

}  // namespace
}  // namespace velko::layout

namespace velko::layout {
namespace {

// A selection screen in the fights screen's shape: title, header panels, a list that grows, status and help.
TEST(VBoxFullLayout, TheHeaderGivesWayBeforeTheListAndTheLinesBelow) {
  auto title = NewBox({5, 1}, {5, 1}, 'T');
  auto header = NewBox({5, 13}, {5, 13}, 'P');
  auto list = NewBox({6, 13}, {6, 2}, 'L');
  auto status = NewBox({1, 1}, {1, 1}, 'S');
  auto help = NewBox({1, 2}, {1, 2}, 'H');
  auto layout = NewMaxWidthVBoxFullLayout(Size{10, 4}, 2, title, header, list, status, help);
  std::vector<Size> needed;
  layout->SetGiveWay(GiveWay{{header},
                             [&needed](Size s) {
                               needed.push_back(s);
                               return std::string("too small");
                             },
                             {}});
  auto firstColumn = [&](int height) {
    layout->Resize({40, height});
    const std::string text = platform::style::Strip(layout->Render());
    std::string column;
    for (size_t start = 0, end = 0; start <= text.size(); start = end + 1) {
      end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      column += end == start ? '.' : text[start];
    }
    return column;
  };
  EXPECT_EQ(firstColumn(4 + 31), std::string("T").append(13, 'P').append(14, 'L').append("SHH"));
  EXPECT_EQ(list->GetSize(), (Size{30, 14}));
  EXPECT_EQ(firstColumn(3 + 30), std::string("T").append(13, 'P').append(13, 'L').append("SHH"))
      << "the margin's rows went first";
  EXPECT_EQ(firstColumn(29), std::string("T").append(21, 'L').append("SHH"))
      << "the header went, the list took its room past the margin";
  EXPECT_EQ(header->GetSize().Height, 0);
  EXPECT_EQ(firstColumn(17), std::string("T").append(13, 'L').append("SHH"));
  EXPECT_TRUE(needed.empty());
  layout->Resize({40, 16});
  EXPECT_NE(layout->Render().find("too small"), std::string::npos);
  ASSERT_EQ(needed.size(), 1u);
  EXPECT_EQ(needed[0], (Size{6, 17})) << "the side margin makes way in width: it is not needed";
}

// The chat screen's shape: title, spacer, task box, the log that grows, input, status and help. The box goes in a
// short window; the spacer has rows only once every element kept has its preferred height.
TEST(VBoxFullLayout, ASpacerHasRowsOnlyOnceTheElementsHaveTheirs) {
  auto title = NewBox({5, 1}, {5, 1}, 'T');
  auto blank = NewBlankLine();
  auto task = NewBox({5, 7}, {5, 7}, 'K');
  auto log = NewBox({5, 1}, {5, 1}, 'L');
  auto input = NewBox({5, 5}, {5, 5}, 'I');
  auto status = NewBox({1, 1}, {1, 1}, 'S');
  auto help = NewBox({1, 3}, {1, 3}, 'H');
  auto layout = NewMaxWidthVBoxFullLayout(Size{10, 4}, 3, title, blank, task, log, input, status, help);
  layout->SetGiveWay(GiveWay{{blank, task}, [](Size) { return std::string("too small"); }, {}});
  const std::string below = std::string(5, 'I').append("SHHH");
  for (const auto& [height, column] :
       {std::pair{20, std::string("T..").append(7, 'K').append("L").append(below)},
        std::pair{19, std::string("T.").append(7, 'K').append("L").append(below)},
        std::pair{16, std::string("T..L").append(below)}, std::pair{11, std::string("T").append("L").append(below)}}) {
    SCOPED_TRACE(height);
    layout->Resize({40, height});
    const std::string text = platform::style::Strip(layout->Render());
    std::string first;
    for (size_t start = 0, end = 0; start <= text.size(); start = end + 1) {
      end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      first += end == start || text[start] == ' ' ? '.' : text[start];
    }
    EXPECT_EQ(first, column);
  }
}

// A boxed field's frame is one piece of decoration: the content has its rows first, then the box comes back whole
// (top and bottom with the sides) where two more rows are free; in between the field is one row with no frame
// line at all, never a box with sides only. Going and coming back draw the same frames.
TEST(VBoxFullLayout, ABoxedFieldsFrameGoesAndComesBackWhole) {
  auto title = NewBox({5, 1}, {5, 1}, 'T');
  auto field = widget::textinput::New();
  field->SetValue("abc");
  auto text = NewBox({5, 2}, {5, 4}, 'C');
  auto help = NewBox({1, 1}, {1, 1}, 'H');
  auto layout = NewMaxWidthVBoxFullLayout(Size{0, 0}, -1, title, field, text, help);
  std::map<int, std::string> drawn;
  for (const auto& [height, fieldRows, textRows] :
       {std::tuple{9, 3, 4}, {8, 1, 4}, {7, 1, 4}, {6, 1, 3}, {5, 1, 2}, {6, 1, 3}, {7, 1, 4}, {8, 1, 4}, {9, 3, 4}}) {
    SCOPED_TRACE(height);
    layout->Resize({20, height});
    const std::string out = platform::style::Strip(layout->Render());
    std::vector<std::string> rows;
    for (std::size_t start = 0, end = 0; start <= out.size(); start = end + 1) {
      end = std::min(out.find('\n', start), out.size());
      rows.push_back(out.substr(start, end - start));
    }
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(1 + fieldRows + textRows + 1));
    EXPECT_EQ(rows[0], std::string(20, 'T'));
    const std::vector<std::string> box(rows.begin() + 1, rows.begin() + 1 + fieldRows);
    if (fieldRows == 3) {
      EXPECT_TRUE(box[0].starts_with("╭") && box[0].ends_with("╮")) << box[0];
      EXPECT_EQ(box[1], "│abc" + std::string(15, ' ') + "│");
      EXPECT_TRUE(box[2].starts_with("╰") && box[2].ends_with("╯")) << box[2];
    } else {
      EXPECT_EQ(box[0], " abc" + std::string(16, ' '));
    }
    for (int i = 0; i < textRows; ++i)
      EXPECT_EQ(rows[static_cast<std::size_t>(1 + fieldRows + i)], std::string(20, 'C'));
    EXPECT_EQ(rows.back(), std::string(20, 'H'));
    if (const auto [at, fresh] = drawn.emplace(height, out); !fresh) {
      EXPECT_EQ(at->second, out);
    }
  }
}

// The header comes in before the list grows (the list ranks last), and the margin makes way before either is short;
// the side margin makes way before the list goes below its minimum width. The window's own size plays no part.
TEST(VBoxFullLayout, TheMarginMakesWayForTheListsPreferredHeight) {
  auto title = NewBox({5, 1}, {5, 1}, 'T');
  auto header = NewBox({5, 4}, {5, 4}, 'P');
  auto list = NewBox({15, 3}, {15, 6}, 'L');
  auto status = NewBox({1, 1}, {1, 1}, 'S');
  auto help = NewBox({1, 1}, {1, 1}, 'H');
  auto layout = NewMaxWidthVBoxFullLayout(Size{10, 4}, 2, title, header, list, status, help);
  layout->SetGiveWay(GiveWay{{header}, [](Size) { return std::string("too small"); }, {}});
  const Size window = WindowSize;
  struct Case {
    Size window, area;
    int listWidth, listHeight, headerHeight, rows;
  };
  for (const Case& c : {Case{{80, 24}, {40, 12}, 30, 5, 4, 12}, Case{{60, 16}, {40, 12}, 30, 5, 4, 12},
                        Case{{60, 16}, {20, 12}, 15, 5, 4, 12}, Case{{80, 24}, {40, 16}, 30, 6, 4, 13},
                        Case{{80, 24}, {40, 9}, 30, 6, 0, 9}}) {
    SCOPED_TRACE(::testing::Message() << c.window.Width << "x" << c.window.Height << ", area " << c.area.Width << "x"
                                      << c.area.Height);
    WindowSize = c.window;
    layout->Resize(c.area);
    const std::string out = layout->Render();
    EXPECT_EQ(list->GetSize(), (Size{c.listWidth, c.listHeight}));
    EXPECT_EQ(header->GetSize().Height, c.headerHeight);
    EXPECT_EQ(lines(out), c.rows);
  }
  WindowSize = window;
}

// For tests' notes: columns stand side by side, so the rows a column's field frames hold above their minimum could
// give the stack around the row no more than the row has above its own minimum (the tallest column's).
TEST(HBoxFixedRatio, NotesNoMoreReleasableDecorationThanTheRowHasAboveItsMinimum) {
  auto tall = NewBox({5, 9}, {5, 9}, 'T');
  auto field = widget::textinput::New();
  const auto row = NewHBoxFixedRatioLayout(0, 0, 0, {{0.5, NewVBoxLayout(0, tall)}, {0.5, NewVBoxLayout(0, field)}});
  for (const auto& [height, releasable] : {std::pair{9, 0}, {10, 1}, {12, 2}}) {
    SCOPED_TRACE(height);
    row->Resize({40, height});
    detail::Shortfalls.clear();
    detail::RecordShortfalls = true;
    (void)row->Render();
    detail::RecordShortfalls = false;
    int extra = 0;
    for (const auto& noted : detail::Shortfalls) extra += noted.decorationExtra;
    EXPECT_FALSE(field->IsOneRow());
    EXPECT_EQ(extra, releasable);
  }
  detail::Shortfalls.clear();
}

// A box whose text takes ten rows, noted as a text viewer notes it.
class TenRowsOfText : public Box {
 public:
  using Box::Box;
  std::string Render() override {
    detail::NoteText(*this, size.Height, 10);
    return Box::Render();
  }
};

// For tests' notes: a text drawn short notes what the stacks it is drawn inside keep, and no stack drawn before it.
TEST(TextNotes, NameTheStacksAroundTheText) {
  auto first = std::make_shared<TenRowsOfText>(Size{5, 1}, Size{5, 1}, 'A');
  auto second = std::make_shared<TenRowsOfText>(Size{5, 1}, Size{5, 2}, 'B');
  auto inner = NewMaxWidthVBoxFullLayout(Size{0, 0}, -1, second);
  auto outer = NewMaxWidthVBoxFullLayout(Size{0, 2}, -1, NewVBoxLayout(0, first), NewBlankLine(), inner);
  outer->Resize({20, 10});
  detail::ShortTexts.clear();
  detail::RecordShortfalls = true;
  (void)outer->Render();
  detail::RecordShortfalls = false;
  ASSERT_EQ(detail::ShortTexts.size(), 2u);
  for (const auto& text : detail::ShortTexts) {
    SCOPED_TRACE(text.rows);
    EXPECT_EQ(text.textRows, 10);
    ASSERT_EQ(text.around.size(), 2u);
    // The spacer's row, the margin's two and the four under the stack.
    EXPECT_EQ(text.around[0].blankRows, 7);
    EXPECT_EQ(text.around[0].marginRows, 2);
    EXPECT_EQ(text.around[1].blankRows, 0);
  }
  EXPECT_EQ(detail::ShortTexts[1].rows, 2);
  EXPECT_TRUE(detail::Drawing.empty());
  detail::ShortTexts.clear();
  detail::Shortfalls.clear();
}

}  // namespace
}  // namespace velko::layout
