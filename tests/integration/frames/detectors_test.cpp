// Each of the walk's detectors shown a hand-made frame it must flag, and a good frame none flags: a detector
// that flags nothing would leave the walk green whatever the screens draw.
#include "detectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using velko::layout::detail::Shortfall;
using walkcheck::Fault;
using walkcheck::Grid;

// What a case hands the detectors beside its frame.
struct Case {
  const char* name = "";
  const char* kind = nullptr;  // the detector that must flag it; null for the good frame
  std::vector<std::string> frame{};
  std::vector<Shortfall> notes{};          // what the layouts noted while drawing it
  std::set<std::string> whole{};           // the words the state shows whole at 120x40
  std::string help{};                      // the first key of its one-line help
  int width = 0, height = 0;               // the window's size, for the too-small view
  std::function<Grid(int, int)> drawAt{};  // the same state drawn at another size
  std::string next{};                      // the frame the harmless key draws next ("" for the frame itself)
  std::vector<velko::layout::detail::ShortText> texts{};  // the text viewers drawn short of their text
  bool firstInRun = false;                                // the frame is the first the process draws of its screen
  std::vector<std::string> oneLine{};                     // an open full help: the keys of the one-line help
  std::vector<std::string> every{};                       // and every key of its context, where all must show
};

Grid tooSmallView(int w, int h) {
  return walkcheck::FromLines({"The window is too small: this screen needs at least " + std::to_string(w) +
                                   " columns and " + std::to_string(h) + " rows.",
                               "ctrl+c quit"});
}

// A screen that draws from 50x14 on.
Grid drawsFrom50x14(int w, int h) {
  if (w < 50 || h < 14) return tooSmallView(50, 14);
  return walkcheck::FromLines({"Inventory"});
}

Shortfall::Element content(const char* type, int min, int preferred, int given) {
  return {type, min, preferred, given, given == 0, false};
}

// A layout that kept a side margin of these columns and nothing else.
Shortfall keptMargin(int columns) {
  Shortfall s{.blankRows = 0, .marginRows = 0, .shortOnes = {}, .roomy = {}};
  s.marginColumns = columns;
  return s;
}

std::vector<Fault> run(const Case& c) {
  const Grid g = walkcheck::FromLines(c.frame);
  std::vector<Fault> faults;
  const auto given = walkcheck::Read(c.notes);
  if (walkcheck::TooSmall(g)) {
    walkcheck::CheckTooSmall(g, c.width, c.height, c.drawAt, faults);
    return faults;
  }
  walkcheck::FindMissingKeyHelp(g, c.help, false, faults);
  walkcheck::FindFullHelpShort(g, c.oneLine, c.every, faults);
  walkcheck::FindRowsKeptWhileCut(g, given, 0, faults);
  walkcheck::FindSideMarginsKeptWhileCut(g, given, c.whole, faults);
  walkcheck::FindTextsAfterBlankRows(c.texts, faults);
  walkcheck::FindBrokenWords(g, c.whole, faults);
  walkcheck::FindSplitAmounts(g, faults);
  walkcheck::FindOpenBoxes(g, faults);
  walkcheck::FindCutPrices(g, c.whole, faults);
  std::string text;
  for (const auto& line : c.frame) text += line + "\n";
  if (c.firstInRun) {
    walkcheck::CompareFirstFrameInRun(text, c.next.empty() ? text : c.next, faults);
  } else {
    walkcheck::CompareFirstFrame(text, c.next.empty() ? text : c.next, "at this size", faults);
  }
  return faults;
}

std::vector<Case> cases() {
  // A panel whose text lost its last rows: the list element was cut to 2 of its 4 rows.
  const std::vector<Shortfall> cutList = {
      {.blankRows = 1, .marginRows = 0, .shortOnes = {content("N5velko4ListE", 1, 4, 2)}, .roomy = {}}};
  return {
      {.name = "good",
       .kind = nullptr,
       .frame = {"╭──────────────────────╮", "│ Copper Ore x20  60Ǥ  │", "│ bid 150Ǥ │ 1d 23h    │",
                 "╰──────────────────────╯", "enter buy • esc back"},
       .whole = {"Copper", "Ore", "x20", "60Ǥ"},
       .help = "enter buy"},
      {.name = "a corner without its partners",
       .kind = walkcheck::OpenBox,
       .frame = {"╭──────────╮", "│ Search   │", "│ Kind     │"}},
      {.name = "side bars without top and bottom",
       .kind = walkcheck::SidesOnly,
       .frame = {"╭─────────────────╮", "│Search           │", "││Filter loaded …││", "│Show             │",
                 "╰─────────────────╯"}},
      {.name = "a field one row high, its sides blank",
       .kind = nullptr,
       .frame = {"╭─────────────────╮", "│Search           │", "│ Filter loaded … │", "│Show             │",
                 "╰─────────────────╯"},
       .notes = {{.blankRows = 0,
                  .marginRows = 0,
                  .shortOnes = {{"N5velko6widget9textinput6WidgetE", 1, 3, 1, false, true, true}},
                  .roomy = {}}}},
      {.name = "a price cut at a border",
       .kind = walkcheck::CutPrice,
       .frame = {"╭──────────────╮", "│Iron Sword 15│", "│bid 150Ǥ buy 4│", "╰──────────────╯"},
       .whole = {"Iron", "Sword", "bid", "150Ǥ", "buy", "400Ǥ"}},
      {.name = "a word broken without a mark",
       .kind = walkcheck::BrokenWord,
       .frame = {"╭──────────────────╮", "│Script descripti  │", "│on                │", "╰──────────────────╯"},
       .whole = {"Script", "description"}},
      {.name = "an amount apart from its sign",
       .kind = walkcheck::AmountSplit,
       .frame = {"The sender asks you to pay 50", "Ǥ before you take the items."}},
      {.name = "a blank row while content is cut",
       .kind = walkcheck::BlankWhileCut,
       .frame = {"Mail", "", "The sender asks you", "to pay"},
       .notes = cutList},
      {.name = "a margin kept while content is cut",
       .kind = walkcheck::MarginWhileCut,
       .frame = {"", "The sender asks you", "to pay", ""},
       .notes = {{.blankRows = 2, .marginRows = 2, .shortOnes = {content("N5velko4TextE", 1, 4, 2)}, .roomy = {}}}},
      // A list of scripts whose names end in "…" with five blank columns on each side that the layout kept.
      {.name = "a side margin kept while names are cut",
       .kind = walkcheck::SideMarginWhileCut,
       .frame = {"       My scripts (1/5)       ", "   ╭──────────────────────╮   ", "   │Careful figh…   Public│   ",
                 "   │Heals when h…   Active│   ", "   ╰──────────────────────╯   ", "        esc back        "},
       .notes = {keptMargin(6)}},
      {.name = "a side margin kept while a word is cut at a border",
       .kind = walkcheck::SideMarginWhileCut,
       .frame = {"  ╭─────────╮  ", "  │Equipment│  ", "  │ < Any sl│  ", "  ╰─────────╯  "},
       .notes = {keptMargin(4)},
       .whole = {"Equipment", "Any", "slot"}},
      {.name = "names cut where the margin made way",
       .kind = nullptr,
       .frame = {"     My scripts (1/5)     ", "╭────────────────────────╮", "│Careful fighter…  Public│",
                 "│Heals when hurt…  Active│", "╰────────────────────────╯", "      esc back      "},
       .notes = {keptMargin(0)}},
      // The keys' mark standing apart and a field scrolled past its start are no text cut short.
      {.name = "a side margin kept while nothing is cut",
       .kind = nullptr,
       .frame = {"       My scripts (1/5)       ", "   ╭──────────────────────╮   ", "   │Careful      Public   │   ",
                 "   │…ntgarde, Warden      │   ", "   ╰──────────────────────╯   ", "   esc back • a add  …        "},
       .notes = {keptMargin(6)},
       .whole = {"Careful", "Montgarde", "Warden"}},
      {.name = "decoration regrown while content is hidden",
       .kind = walkcheck::ShrinksLate,
       .frame = {"╭────────╮", "│ ⠋ Task │", "╰────────╯", "Log"},
       .notes = {{.blankRows = 0,
                  .marginRows = 0,
                  .shortOnes = {content("N6widget14LocationHeaderE", 3, 3, 0)},
                  .roomy = {{"N6widget7SpinnerE", 1, 3, 3, false, true}}}}},
      {.name = "decoration kept in another panel while content is hidden",
       .kind = walkcheck::ShrinksLate,
       .frame = {"╭────────╮", "│ ⠋ Task │", "╰────────╯", "Log"},
       .notes = {{.blankRows = 0,
                  .marginRows = 0,
                  .shortOnes = {content("N6widget14LocationHeaderE", 2, 3, 0)},
                  .roomy = {},
                  .decorationExtra = 0},
                 {.blankRows = 0, .marginRows = 0, .shortOnes = {}, .roomy = {}, .decorationExtra = 2}}},
      {.name = "content hidden where every element has its minimum",
       .kind = nullptr,
       .frame = {"╭────────╮╭──────╮", "│ Search ││ Gold │", "╰────────╯│ Pay  │", "          ╰──────╯", "esc back"},
       .notes = {{.blankRows = 0,
                  .marginRows = 0,
                  .shortOnes = {content("N5velko16SimpleRenderableE", 1, 1, 0)},
                  .roomy = {},
                  .decorationExtra = 0,
                  .atMinimum = true},
                 {.blankRows = 0, .marginRows = 0, .shortOnes = {}, .roomy = {}, .decorationExtra = 2}}},
      {.name = "fields one row high while bars are drawn tall",
       .kind = walkcheck::FieldsShort,
       .frame = {"HP ██████░░░░", "   ██████░░░░", "Search", " Filter    "},
       .notes = {{.blankRows = 0,
                  .marginRows = 0,
                  .shortOnes = {{"N5velko6widget9textinput6WidgetE", 1, 3, 1, false, true, true}},
                  .roomy = {}}}},
      {.name = "bars drawn on two rows while content is cut",
       .kind = walkcheck::TallBars,
       .frame = {"HP ██████░░░░", "   ██████░░░░", "Aldric"},
       .notes = {{.blankRows = 0, .marginRows = 0, .shortOnes = {content("N6widget5EventsE", 1, 6, 1)}, .roomy = {}}}},
      // The chat at 60x16 when its log asked for one line: two blank rows above it, not noted short by its stack.
      {.name = "a text viewer short of its text under blank rows",
       .kind = walkcheck::TextShort,
       .frame = {"Chat", "", "", "╭──────────────────────╮", "│09:25 Brann - That is ↓│", "╰──────────────────────╯",
                 "enter send message"},
       .notes = {{.blankRows = 2, .marginRows = 1, .shortOnes = {}, .roomy = {}}},
       .texts = {{.type = "N6widget15simplelogviewer6WidgetE",
                  .rows = 3,
                  .textRows = 9,
                  .around = {{.blankRows = 2, .marginRows = 1, .decorationExtra = 0}}}}},
      // An NPC's answer given a line while the description above it keeps rows past its minimum.
      {.name = "a text viewer short of its text beside roomy decoration",
       .kind = walkcheck::TextShort,
       .frame = {"╭ Description ─────────╮", "│The smith of Eldmoor, │", "│known for his temper  │",
                 "│and his prices.       │", "╰──────────────────────╯", "╭ Dialog ──────────────╮",
                 "│Iron is dear this    ↓│", "╰──────────────────────╯"},
       .texts = {{.type = "N6widget15simplelogviewer6WidgetE",
                  .rows = 3,
                  .textRows = 7,
                  .around = {{.blankRows = 0, .marginRows = 0, .decorationExtra = 0},
                             {.blankRows = 0, .marginRows = 0, .decorationExtra = 2}}}}},
      // A long log with every row of its screen: it scrolls, nothing is kept from it.
      {.name = "a text viewer short of its text with every row",
       .kind = nullptr,
       .frame = {"╭──────────────────────╮", "│09:25 Brann - That is ↑│", "│more than the town is │",
                 "╰──────────────────────╯", "esc back"},
       .texts = {{.type = "N6widget15simplelogviewer6WidgetE",
                  .rows = 4,
                  .textRows = 30,
                  .around = {{.blankRows = 0, .marginRows = 0, .decorationExtra = 0}}}}},
      {.name = "the key help gone",
       .kind = walkcheck::KeyHelp,
       .frame = {"Auction house", "esc back"},
       .help = "enter buy"},
      // The dashboard's "?" at 60x16 given one row: the one-line help it replaced showed ctrl+b as well.
      {.name = "a full help showing fewer keys than the one-line help",
       .kind = walkcheck::FullHelpShort,
       .frame = {"╭──────────────────────────────────────────────────────────╮",
                 "│Help                                                      │",
                 "│     enter open  space claim  ctrl+c quit  ? help  …      │",
                 "╰──────────────────────────────────────────────────────────╯"},
       .oneLine = {"enter open", "space claim", "ctrl+c quit", "? help", "ctrl+b send feedback"}},
      {.name = "a full help at 80x24 cut to the one-line help's keys",
       .kind = walkcheck::FullHelpShort,
       .frame = {"│   enter     öffnen           t Reisen             …   │",
                 "│   Leertaste abholen          a Aktivitäten            │"},
       .oneLine = {"enter öffnen", "Leertaste abholen"},
       .every = {"enter öffnen", "t Reisen", "a Aktivitäten", "Leertaste abholen", "u Benutzereinstellungen"}},
      {.name = "a full help with every key in columns",
       .kind = nullptr,
       .frame = {"│ enter open        y chat       space  claim │", "│ h     character   ctrl+b send feedback     │"},
       .oneLine = {"enter open", "space claim", "ctrl+b send feedback"},
       .every = {"enter open", "y chat", "space claim", "h character", "ctrl+b send feedback"}},
      {.name = "too small at home",
       .kind = walkcheck::TooSmallHome,
       .frame = {"The window is too small: this screen needs at least 81 columns and 24 rows.", "ctrl+c quit"},
       .width = 80,
       .height = 24,
       .drawAt = [](int w,
                    int h) { return w >= 81 && h >= 24 ? walkcheck::FromLines({"Auction"}) : tooSmallView(81, 24); }},
      {.name = "too small without a way out",
       .kind = walkcheck::WayOut,
       .frame = {"The window is too small: this screen needs at least 50 columns and 14 rows."},
       .width = 40,
       .height = 10,
       .drawAt = drawsFrom50x14},
      {.name = "a named size that does not draw",
       .kind = walkcheck::SizeNamed,
       .frame = {"The window is too small: this screen needs at least 45 columns and 13 rows.", "ctrl+c quit"},
       .width = 40,
       .height = 10,
       .drawAt = drawsFrom50x14},
      {.name = "a named size that is not the least",
       .kind = walkcheck::SizeNamed,
       .frame = {"The window is too small: this screen needs at least 52 columns and 14 rows.", "ctrl+c quit"},
       .width = 40,
       .height = 10,
       .drawAt = drawsFrom50x14},
      {.name = "a first frame unlike the next",
       .kind = walkcheck::FirstFrame,
       .frame = {"Recipes", "Iron Sword"},
       .next = "Recipes\nIron Sword\nCopper Ore\n"},
      // A skill's recipes opened before the process drew them at any size, laid out at a width not yet measured.
      {.name = "the first frame of a screen in a fresh process unlike the next",
       .kind = walkcheck::FirstFrameInRun,
       .frame = {"Recipes", "Iron Sw…", "Copper…"},
       .next = "Recipes\nIron Sword\nCopper Ore\n",
       .firstInRun = true},
  };
}

class Detectors : public ::testing::TestWithParam<Case> {};

TEST_P(Detectors, EachFlagsItsKnownBadFrameAndNoneTheGoodOne) {
  const Case& c = GetParam();
  std::vector<std::string> kinds;
  for (const Fault& f : run(c)) kinds.push_back(f.kind);
  if (c.kind == nullptr) {
    EXPECT_TRUE(kinds.empty()) << ::testing::PrintToString(kinds);
    return;
  }
  EXPECT_TRUE(std::find(kinds.begin(), kinds.end(), c.kind) != kinds.end())
      << c.name << ": no \"" << c.kind << "\" among " << ::testing::PrintToString(kinds);
}

INSTANTIATE_TEST_SUITE_P(KnownBad, Detectors, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name = info.param.name;
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) == 0; }, '_');
                           return name;
                         });

}  // namespace
