// The rule-type picker opened over a host screen, against the fake game server.
#include <gmock/gmock.h>

#include "internal/route/route.h"
#include "screen/dialog/ruletypeselection/screen.h"
#include "screen/generic/selectionlist/screen.h"
#include "script_test.h"

namespace scripttest {
namespace {

namespace api = core::data::api;
namespace rts = screen::dialog::ruletypeselection;
using ::testing::HasSubstr;
using ::testing::Not;

class RuleTypeSelectionTest : public ScriptPiecesTest {
 protected:
  // A new picker is built each time and requests are cleared, so no state carries over and Paths
  // lists only this picker's load.
  void openPicker() {
    ClearRequests();
    picker = rts::New();
    OpenDialog(rts::DialogID, picker);
  }
  // Expects exactly one exit, from the SelectRuleType dialog, with the dialog closed.
  std::optional<api::ScriptRuleTypeResponse> answer() {
    return onlyAnswer<api::ScriptRuleTypeResponse>(internal::route::dialog::SelectRuleType);
  }
  // The picker's list as its generic base shows it.
  [[nodiscard]] const screen::generic::selectionlist::Dialog<api::ScriptRuleTypeResponse>& pickerList() const {
    // A dynamic_cast to a reference throws std::bad_cast if the picker is not this generic list,
    // so the test fails instead of reading a wrong type.
    return dynamic_cast<const screen::generic::selectionlist::Dialog<api::ScriptRuleTypeResponse>&>(*picker);
  }
  velko::ScreenPtr picker;
};

// The rows keep the server's order: Always, HP below, Target kind, Mana check; the selected row's
// description is shown as well.
TEST_F(RuleTypeSelectionTest, OpeningLoadsTheServerListOnce) {
  openPicker();
  EXPECT_EQ(Paths(), std::vector<std::string>{"GET /script/ruletypes"});
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::FilterSelectionListBasic);
  const std::string f = Frame();
  EXPECT_THAT(f, HasSubstr("Rule types"));
  const auto always = f.find("Always"), hp = f.find("HP below"), kind = f.find("Target kind");
  ASSERT_NE(always, std::string::npos);
  EXPECT_LT(always, hp);
  EXPECT_LT(hp, kind);
  EXPECT_LT(kind, f.find("Mana check"));
  EXPECT_THAT(f, HasSubstr("Applies when the target's HP is below a percentage."));
}

TEST_F(RuleTypeSelectionTest, Answers) {
  struct Case {
    std::string name;
    std::vector<std::string> keys;
    std::optional<std::string> code;  // none: no answer; "": the empty record
  };
  // Four rows, so extra downs stop at Mana check. "/" starts typing a needle, the first enter
  // applies it and the second picks the top match. The match ignores letter case and runs over the
  // name and description joined by a space, so "d ap" spans both. A filter matching nothing still
  // answers, with the empty record. Esc backs out one level at a time: typing, then the applied
  // filter, then the dialog.
  const Case cases[] = {
      {"enter picks the first row", {"enter"}, "All"},
      {"down then enter", {"down", "enter"}, "hp_below"},
      {"up on the first row stays", {"up", "enter"}, "All"},
      {"down on the last row stays", {"down", "down", "down", "down", "down", "enter"}, "mana_check"},
      {"esc closes without an answer", {"esc"}, std::nullopt},
      {"lower-case needle finds capitals in the description", {"/", "h", "p", "enter", "enter"}, "hp_below"},
      {"lower-case needle finds capitals inside the description",
       {"/", "t", "h", "e", " ", "m", "a", "n", "enter", "enter"},
       "mana_check"},
      {"needle across name and description", {"/", "d", " ", "a", "p", "enter", "enter"}, "target_kind"},
      {"enter while typing applies, the second picks", {"/", "k", "i", "n", "d", "enter", "enter"}, "target_kind"},
      {"filter matching nothing gives the empty record", {"/", "z", "z", "enter", "enter"}, ""},
      {"esc while typing cancels, the next one closes", {"/", "k", "esc", "esc"}, std::nullopt},
      {"esc removes an applied filter, then closes", {"/", "k", "i", "enter", "esc", "esc"}, std::nullopt},
      {"removing the filter selects the first row", {"down", "/", "k", "i", "enter", "esc", "enter"}, "All"},
      {"empty needle applied with enter leaves the list unfiltered", {"/", "enter", "down", "enter"}, "hp_below"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the exits means each case's answer is the only one counted.
    host->exits.clear();
    openPicker();
    Press(c.keys);
    const auto got = answer();
    // An unset code means the dialog closed with no record at all.
    if (!c.code) {
      EXPECT_FALSE(got.has_value());
      continue;
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->Code, *c.code);
  }
}

TEST_F(RuleTypeSelectionTest, PickedRecordIsComplete) {
  openPicker();
  // "perc" matches only HP below's description, and the answer carries name and description as
  // well as the code.
  Press({"/", "p", "e", "r", "c", "enter", "enter"});
  const auto got = answer();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->Code, "hp_below");
  EXPECT_EQ(got->Name, "HP below");
  EXPECT_EQ(got->Description, "Applies when the target's HP is below a percentage.");
}

TEST_F(RuleTypeSelectionTest, FilterStatesAndHelp) {
  openPicker();
  // While typing, "?" becomes part of the needle and shows in the frame instead of toggling help.
  Press({"/", "?"});
  EXPECT_EQ(pickerList().GetFilteringState(), velko::widget::widgetlist::FilterState::Filtering);
  EXPECT_FALSE(tipwell::ShowAll);
  EXPECT_THAT(Frame(), HasSubstr("?"));
  Press({"esc"});
  EXPECT_EQ(pickerList().GetFilteringState(), velko::widget::widgetlist::FilterState::Unfiltered);
  // Once filtering is left, "?" toggles ShowAll, and the dialog stays open without answering.
  Press({"?"});
  EXPECT_TRUE(tipwell::ShowAll);
  EXPECT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_TRUE(host->exits.empty());
}

TEST_F(RuleTypeSelectionTest, SecondOpeningStartsAfresh) {
  openPicker();
  Press({"down", "down", "/", "k"});
  (void)velko::CloseDialog();
  host->exits.clear();
  openPicker();
  // The second picker loads the list again, once, and starts unfiltered despite the filter typed
  // into the first.
  EXPECT_EQ(Paths(), std::vector<std::string>{"GET /script/ruletypes"});
  EXPECT_EQ(pickerList().GetFilteringState(), velko::widget::widgetlist::FilterState::Unfiltered);
  Press({"enter"});
  ASSERT_TRUE(answer().has_value());
  EXPECT_EQ(host->exits.back().DialogID, internal::route::dialog::SelectRuleType);
}

TEST_F(RuleTypeSelectionTest, LoadFailuresShowOnTheStatusLine) {
  struct Case {
    std::string name;
    int status;
    std::string body;
    std::string shown;
  };
  const Case cases[] = {
      {"server messages", 500, R"({"Errors":[{"Message":"Rule types are resting"}]})", "Rule types are resting"},
      {"an error status without messages", 503, "", "Unexpected server response"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host->exits.clear();
    // The failing reply is set before opening, because opening sends the load.
    ASSERT_TRUE(Next("GET", "/script/ruletypes", {.status = c.status, .body = c.body}));
    openPicker();
    std::string f = Frame();
    EXPECT_THAT(f, HasSubstr(c.shown));
    EXPECT_THAT(f, Not(HasSubstr("HP below")));
    // The next key clears the message; enter on the empty list answers the empty record.
    Press({"down"});
    EXPECT_THAT(Frame(), Not(HasSubstr(c.shown)));
    Press({"enter"});
    const auto got = answer();
    ASSERT_TRUE(got.has_value());
    // The empty record has an empty code and an empty name.
    EXPECT_EQ(got->Code, "");
    EXPECT_EQ(got->Name, "");
  }
}

TEST_F(RuleTypeSelectionTest, UnreachableServer) {
  // A client whose connections fail replaces the one from SetUp, so the load reports the
  // connection message.
  auto dead = platform::http::NewAPIClient("http://127.0.0.1:1/");
  core::request::Init(dead);
  picker = rts::New();
  OpenDialog(rts::DialogID, picker);
  EXPECT_THAT(Frame(), HasSubstr("Cannot connect to Kestrune server"));
  Press({"esc"});
  EXPECT_FALSE(answer().has_value());
}

TEST(RuleTypeListItemTest, RowLayout) {
  // A plain TEST has no fixture SetUp, so it sets the colour profile and theme itself.
  platform::style::SetColorProfile(platform::style::Profile::NoColor);
  velko::SetTheme(internal::theme::NewKestruneDarkTheme());
  auto row = rts::detail::Constructor({"c", "Name", "A long description that has to wrap over several lines here"});
  row->Resize(velko::Size{30, 20});
  // The row reports a height of 4 although 20 is offered, while its rendered text grows taller as
  // the long description wraps.
  EXPECT_EQ(row->GetSize(), (velko::Size{30, 4}));
  const std::string text = platform::style::Strip(row->Render());
  EXPECT_GT(platform::style::Height(text), 4);
  EXPECT_THAT(text, HasSubstr("│Name"));
  // The filter text is the name and description joined by a space; the code is not part of it.
  EXPECT_EQ(row->FilterValue(), "Name A long description that has to wrap over several lines here");

  auto shortRow = rts::detail::Constructor({"c", "N", "D"});
  shortRow->Resize(velko::Size{20, 9});
  // A short row renders exactly 4 lines and uses the full width of 20.
  EXPECT_EQ(platform::style::Height(shortRow->Render()), 4);
  EXPECT_EQ(platform::style::Width(shortRow->Render()), 20);
}

}  // namespace
}  // namespace scripttest
