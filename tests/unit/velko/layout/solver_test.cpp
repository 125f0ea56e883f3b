#include "velko/layout/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace velko::layout {
namespace {

Ask content(int min, int preferred, int rank = 0) {
  return Ask{.min = min, .preferred = preferred, .kind = Kind::Content, .rank = rank};
}
Ask optional(int min, int preferred, int rank) {
  return Ask{.min = min, .preferred = preferred, .kind = Kind::Content, .rank = rank, .optional = true};
}
Ask decoration(int min, int whole, int rank = 0, bool mayGo = false) {
  return Ask{.min = min, .preferred = whole, .kind = Kind::Decoration, .rank = rank, .optional = mayGo};
}
Ask spacer(int rows) {
  return Ask{.min = 0, .preferred = rows, .kind = Kind::Spacer};
}
Ask fill(int min, int preferred) {
  return Ask{.min = min, .preferred = preferred, .kind = Kind::Content, .rank = 1, .fills = true};
}

// Columns beside a side margin go as rows do: the minimum, then what the content needs, the margin last.
TEST(ContentWidth, TheMarginMakesWayBeforeTheContentIsCut) {
  struct Case {
    const char* name;
    int width, margin, min, needed, want;
  };
  const std::vector<Case> cases = {
      {"room for both", 80, 10, 35, 60, 70},
      {"the margin gives what the content needs", 60, 10, 35, 55, 55},
      {"the whole margin and no more", 60, 10, 35, 68, 60},
      {"nothing needed: the whole margin stays", 60, 10, 35, 0, 50},
      {"the minimum before the margin", 40, 10, 35, 0, 35},
      {"below the minimum it is the minimum", 30, 10, 35, 0, 35},
      {"no margin", 50, 0, 10, 70, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ContentWidth(c.width, c.margin, c.min, c.needed), c.want);
  }
}

// The wide width is weighed only where the narrow one is short, and taken only where it lacks fewer rows: first
// those the minimums need past the height, then those asked past what is given; the one that fills never counts.
TEST(SolveWidth, TheWideWidthIsWeighedOnlyWhenShortAndTakenWhereItLacksFewerRows) {
  struct Case {
    const char* name;
    std::vector<Ask> narrow, wide;
    int height;
    bool weighed, takesWide;
  };
  const std::vector<Case> cases = {
      {"the narrow width holds everything",
       {content(1, 1), content(2, 3)},
       {content(1, 1), content(1, 2)},
       4,
       false,
       false},
      {"the filler short does not count", {content(1, 1), fill(1, 9)}, {content(1, 1), fill(1, 1)}, 4, false, false},
      {"short: the help wraps into fewer rows there",
       {content(1, 1), content(2, 3)},
       {content(1, 1), content(1, 2)},
       3,
       true,
       true},
      {"short at both by as much", {content(1, 1), content(1, 5)}, {content(1, 1), content(1, 5)}, 3, true, false},
      {"cannot work narrow, can wide", {content(2, 2), content(3, 3)}, {content(2, 2), content(2, 2)}, 4, true, true},
      {"working beats asking less", {content(1, 1), content(2, 9)}, {content(3, 3), content(2, 4)}, 4, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool weighed = false;
    const Widened got = SolveWidth(
        c.narrow,
        [&] {
          weighed = true;
          return c.wide;
        },
        c.height);
    EXPECT_EQ(weighed, c.weighed);
    EXPECT_EQ(got.wide, c.takesWide);
    EXPECT_EQ(got.shares.given, Solve(got.wide ? c.wide : c.narrow, c.height).given);
  }
  // Without a wide width to weigh, the narrow one.
  EXPECT_FALSE(SolveWidth({content(1, 5)}, {}, 2).wide);
}

TEST(Solve, SharesRowsByKindAndRank) {
  // A typical screen: title, spacer, header (decoration that may go), events (may go), list that fills, status, help.
  // The status line wraps into two rows.
  const std::vector<Ask> screen = {content(1, 1),     spacer(2),   decoration(3, 6, 3, true),
                                   optional(4, 9, 2), fill(3, 12), content(1, 2),
                                   content(1, 1)};
  struct Case {
    std::string name;
    int height;
    int margin;
    std::vector<int> given;  // 0: gone or no row
    int unused;
    int marginGot;
  };
  const Case cases[] = {
      // The minimums are 1 + 3 + 1 + 1 = 6 without what may go.
      {"below the minimum: the rest overflows", 5, 0, {1, 0, 0, 0, 3, 1, 1}, 0, 0},
      {"exactly the minimum", 6, 0, {1, 0, 0, 0, 3, 1, 1}, 0, 0},
      {"the list's rows before the events or the header", 9, 0, {1, 0, 0, 0, 5, 2, 1}, 0, 0},
      {"the list grows toward its preferred size first", 14, 0, {1, 0, 0, 0, 10, 2, 1}, 0, 0},
      {"the events come in at their minimum once the list has its rows", 20, 0, {1, 0, 0, 4, 12, 2, 1}, 0, 0},
      {"the events grow before the header comes in", 23, 0, {1, 0, 0, 7, 12, 2, 1}, 0, 0},
      {"a row the header's minimum does not fit goes to the spacer", 26, 0, {1, 1, 0, 9, 12, 2, 1}, 0, 0},
      {"the header at its shrunk form", 28, 0, {1, 0, 3, 9, 12, 2, 1}, 0, 0},
      {"a header that cannot grow back whole stays short, the rows go to the spacer",
       30,
       0,
       {1, 2, 3, 9, 12, 2, 1},
       0,
       0},
      {"the header whole before the spacer", 31, 0, {1, 0, 6, 9, 12, 2, 1}, 0, 0},
      {"the spacer before the margin", 32, 4, {1, 1, 6, 9, 12, 2, 1}, 0, 0},
      {"spacer, then the margin, then the list takes the rest", 40, 4, {1, 2, 6, 9, 12 + 3, 2, 1}, 0, 4},
      {"the margin makes way before anything is short", 34, 4, {1, 2, 6, 9, 12, 2, 1}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Shares s = Solve(screen, c.height, c.margin);
    std::vector<int> given = s.given;
    for (std::size_t i = 0; i < given.size(); ++i) given[i] = s.kept[i] ? given[i] : 0;
    EXPECT_EQ(given, c.given);
    EXPECT_EQ(s.unused, c.unused);
    EXPECT_EQ(s.margin, c.marginGot);
    EXPECT_EQ(s.needed, 6);
    EXPECT_EQ(s.Fits(c.height), c.height >= 6);
  }
}

TEST(Solve, WhatGoesComesBackMostImportantFirst) {
  // Three that may go, ranked 2 (most important) to 4; a smaller lesser one takes rows a larger one cannot.
  const std::vector<Ask> asks = {content(2, 2), optional(5, 5, 2), optional(3, 3, 3), optional(1, 1, 4)};
  struct Case {
    int height;
    std::vector<bool> kept;
  };
  const Case cases[] = {{2, {true, false, false, false}}, {3, {true, false, false, true}},
                        {5, {true, false, true, false}},  {6, {true, false, true, true}},
                        {7, {true, true, false, false}},  {8, {true, true, false, true}},
                        {11, {true, true, true, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    EXPECT_EQ(Solve(asks, c.height).kept, c.kept);
  }
}

// A form that holds field frames (content 5 of its 9 rows) grows by them only once a title that may go has come in
// and the help has its rows (it ranks first); what the title could not take is less than its minimum.
TEST(Solve, ContentComesInBeforeTheFramesAnotherElementHolds) {
  Ask form = content(5, 9);
  form.content = 5;
  const std::vector<Ask> asks = {form, optional(1, 1, 2), content(1, 2)};
  struct Case {
    int height;
    std::vector<int> given;
  };
  const Case cases[] = {{6, {5, 0, 1}}, {7, {5, 0, 2}}, {8, {5, 1, 2}}, {10, {7, 1, 2}}, {12, {9, 1, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    const Shares s = Solve(asks, c.height);
    std::vector<int> given = s.given;
    for (std::size_t i = 0; i < given.size(); ++i) given[i] = s.kept[i] ? given[i] : 0;
    EXPECT_EQ(given, c.given);
  }
}

// A header shrinks first and grows back last: where the rows hold one decoration whole, it is the one that shrank
// last (a place's description before a header's bars), whatever their ranks.
TEST(Solve, DecorationGrowsBackInTheReverseOfItsShrinking) {
  Ask header = decoration(3, 7, 0);
  header.regrow = 1;
  Ask place = decoration(3, 8, 2);
  place.regrow = 0;
  const std::vector<Ask> asks = {header, place, content(4, 4)};
  struct Case {
    int height;
    std::vector<int> given;
  };
  // At 14 the place cannot grow whole, the header can.
  const Case cases[] = {{10, {3, 3, 4}}, {14, {7, 3, 4}}, {15, {3, 8, 4}}, {19, {7, 8, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    EXPECT_EQ(Solve(asks, c.height).given, c.given);
  }
}

// Where every element that may go enters before content grows, a help panel takes the rows they leave, and a menu
// the player opened takes its whole size before they enter: a task box that never goes, a header, events and a
// place that may go, and the panel over them.
TEST(Solve, AMenuThePlayerOpenedGrowsBeforeWhatEntersFirst) {
  struct Case {
    std::string name;
    Kind panel;
    int height;
    std::vector<int> given;  // task, header, events, place, panel; 0: gone
  };
  const Case cases[] = {
      {"short, the help gives way to the screen's parts", Kind::Content, 16, {3, 3, 4, 0, 6}},
      {"short, the menu keeps every row it asks", Kind::Menu, 16, {3, 3, 0, 0, 9}},
      {"shorter, the menu before the header", Kind::Menu, 13, {3, 0, 0, 0, 9}},
      {"below its whole size, the menu takes what the task box leaves", Kind::Menu, 10, {3, 0, 0, 0, 7}},
      {"tall enough, both alike", Kind::Content, 24, {3, 3, 6, 3, 9}},
      {"tall enough, both alike", Kind::Menu, 24, {3, 3, 6, 3, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Ask> asks = {decoration(3, 3), decoration(3, 7, 2, true), optional(4, 6, 3),
                                   decoration(3, 8, 4, true), Ask{.min = 5, .preferred = 9, .kind = c.panel}};
    const Shares s = Solve(asks, c.height, 0, false, true);
    std::vector<int> given = s.given;
    for (std::size_t i = 0; i < given.size(); ++i) given[i] = s.kept[i] ? given[i] : 0;
    EXPECT_EQ(given, c.given);
    // The menu never raises the size below which the stack cannot work.
    EXPECT_EQ(s.needed, 8);
  }
}

TEST(Solve, StretchGivesTheRestToFlexibleContentByPreferredSize) {
  const std::vector<Ask> asks = {content(1, 1), content(2, 4), content(2, 12)};
  const Shares plain = Solve(asks, 33);
  EXPECT_EQ(plain.given, (std::vector<int>{1, 4, 12}));
  EXPECT_EQ(plain.unused, 16);
  // 16 rows past the preferred sizes, by 4 : 12; the last takes what rounding leaves.
  const Shares stretched = Solve(asks, 33, 0, true);
  EXPECT_EQ(stretched.given, (std::vector<int>{1, 8, 24}));
  EXPECT_EQ(stretched.unused, 0);
}

// Random stacks: the minimum never depends on preferred sizes (what the data fills), and no row is left to spacers,
// margins or nothing while an element kept is below its preferred size or one gone would fit.
TEST(Solve, PropertiesOverRandomStacks) {
  std::mt19937 random(20261216);
  for (int round = 0; round < 2000; ++round) {
    std::vector<Ask> asks;
    const int n = 1 + static_cast<int>(random() % 7);
    for (int i = 0; i < n; ++i) {
      const int kind = static_cast<int>(random() % 4);
      const int min = static_cast<int>(random() % 5);
      const int preferred = min + static_cast<int>(random() % 8);
      if (kind == 0) asks.push_back(spacer(1 + static_cast<int>(random() % 2)));
      if (kind == 1) asks.push_back(decoration(min, preferred, static_cast<int>(random() % 3), random() % 2 == 0));
      if (kind >= 2) {
        asks.push_back(Ask{.min = min,
                           .preferred = preferred,
                           .kind = Kind::Content,
                           .rank = static_cast<int>(random() % 4),
                           .optional = random() % 2 == 0,
                           .fills = random() % 5 == 0});
      }
    }
    const int height = static_cast<int>(random() % 40);
    const int margin = static_cast<int>(random() % 5);
    const Shares s = Solve(asks, height, margin);
    SCOPED_TRACE(round);

    std::vector<Ask> otherData = asks;
    for (Ask& a : otherData) a.preferred = a.min + static_cast<int>(random() % 30);
    EXPECT_EQ(Solve(otherData, height, margin).needed, s.needed);

    if (!s.Fits(height)) continue;
    int given = s.margin + s.unused;
    int blank = s.margin + s.unused;
    bool contentShort = false;
    for (std::size_t i = 0; i < asks.size(); ++i) {
      given += s.kept[i] ? s.given[i] : 0;
      if (asks[i].kind == Kind::Spacer) blank += s.given[i];
      if (asks[i].kind == Kind::Content && s.kept[i] && s.given[i] < asks[i].preferred) contentShort = true;
    }
    EXPECT_EQ(given, height);
    if (blank == 0) continue;
    EXPECT_FALSE(contentShort);
    for (std::size_t i = 0; i < asks.size(); ++i) {
      if (!s.kept[i]) {
        EXPECT_GT(asks[i].min, blank);
      }
    }
  }
}

}  // namespace
}  // namespace velko::layout
