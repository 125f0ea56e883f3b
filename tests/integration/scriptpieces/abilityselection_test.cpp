// The ability picker opened over a host screen, against the fake game server.
#include <gmock/gmock.h>

#include "internal/route/route.h"
#include "screen/dialog/abilityselection/screen.h"
#include "screen/generic/selectionlist/screen.h"
#include "script_test.h"

namespace scripttest {
namespace {

namespace api = core::data::api;
namespace as = screen::dialog::abilityselection;
using ::testing::HasSubstr;
using ::testing::Not;

// Builds a record with a fixed ID of 100 and the skill "Archery", leaving every other field at its
// default. Lists built from it are handed to the picker, so no server request is made.
api::AbilityResponse ability(std::string code, std::string name, std::string description = "") {
  api::AbilityResponse a;
  a.ID = 100;
  a.Code = std::move(code);
  a.Name = std::move(name);
  a.Description = std::move(description);
  a.SkillName = "Archery";
  return a;
}

// Each openPicker builds a new picker and clears both the request log and the host's recorded
// exits. Paths() and answer() then describe only that opening.
class AbilitySelectionTest : public ScriptPiecesTest {
 protected:
  void openPicker(const std::any& param = {}) {
    ClearRequests();
    host->exits.clear();
    picker = as::New();
    OpenDialog(as::DialogID, picker, param);
  }
  std::optional<api::AbilityResponse> answer() {
    // This is empty when the host got no answer on the SelectAbility route, which is what esc and
    // an unreachable server lead to.
    return onlyAnswer<api::AbilityResponse>(internal::route::dialog::SelectAbility);
  }
  // The picker's list as its generic base shows it.
  [[nodiscard]] const screen::generic::selectionlist::Dialog<api::AbilityResponse>& pickerList() const {
    // A dynamic_cast to a reference throws std::bad_cast if the picker is not this list dialog.
    // Through it the tests read the filter state and the highlighted item.
    return dynamic_cast<const screen::generic::selectionlist::Dialog<api::AbilityResponse>&>(*picker);
  }
  velko::ScreenPtr picker;
};

// With no parameter the picker loads from GET /script/abilities and lists Slash, Heal and
// Whirlwind in that order. Two downs from the first card highlight the third, whirlwind, whose ID
// is 3.
TEST_F(AbilitySelectionTest, WithoutAListEveryAbilityIsLoaded) {
  openPicker();
  EXPECT_EQ(Paths(), std::vector<std::string>{"GET /script/abilities"});
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptAbilitySelection);
  const std::string f = Frame();
  EXPECT_THAT(f, HasSubstr("Abilities"));
  const auto slash = f.find("Slash"), heal = f.find("Heal"), whirl = f.find("Whirlwind");
  ASSERT_NE(slash, std::string::npos);
  EXPECT_LT(slash, heal);
  EXPECT_LT(heal, whirl);
  // The help line of the context: tab, /, enter, esc, ctrl+c and ?, without the up and down keys.
  EXPECT_THAT(f, HasSubstr("description / conditions"));
  EXPECT_THAT(f, Not(HasSubstr("move up")));

  Press({"down", "down", "enter"});
  const auto got = answer();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->Code, "whirlwind");
  EXPECT_EQ(got->ID, 3u);
  EXPECT_TRUE(got->TargetGroup);
  EXPECT_TRUE(got->CanTargetEnemies);
  EXPECT_FALSE(got->CanTargetSelf);
}

// A given list keeps its own order (zeta before alpha) and causes no request. An empty but
// non-null list still counts as given, and enter answers a default record.
TEST_F(AbilitySelectionTest, AGivenListIsShownAsItIs) {
  auto list = std::make_shared<const std::vector<api::AbilityResponse>>(
      std::vector<api::AbilityResponse>{ability("zeta", "Zeta shot"), ability("alpha", "Alpha shot")});
  openPicker(list);
  EXPECT_TRUE(Paths().empty());
  const std::string f = Frame();
  EXPECT_LT(f.find("Zeta shot"), f.find("Alpha shot"));
  EXPECT_THAT(f, Not(HasSubstr("Slash")));
  Press({"enter"});
  ASSERT_TRUE(answer().has_value());
  EXPECT_EQ(host->exits.back().DialogID, internal::route::dialog::SelectAbility);
  EXPECT_EQ(std::any_cast<api::AbilityResponse>(host->exits.back().Param).Code, "zeta");

  // An empty list is a list: no request, no card, no message; enter answers the empty record.
  openPicker(std::make_shared<const std::vector<api::AbilityResponse>>());
  EXPECT_TRUE(Paths().empty());
  EXPECT_THAT(Frame(), Not(HasSubstr("Slash")));
  Press({"enter"});
  const auto empty = answer();
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->Code, "");
  EXPECT_EQ(empty->ID, 0u);
  EXPECT_FALSE(empty->CanTargetEnemies);

  // A null list, or a parameter of another type, loads everything.
  openPicker(as::AbilityList{});
  EXPECT_EQ(Paths(), std::vector<std::string>{"GET /script/abilities"});
  openPicker(std::string("slash"));
  EXPECT_EQ(Paths(), std::vector<std::string>{"GET /script/abilities"});
}

// A shared pointer to a non-const vector is accepted like the const one. as::Open opens the dialog
// on the SelectAbility route with its list, and Open(nullptr) falls back to loading everything.
TEST_F(AbilitySelectionTest, OpenEntersWithTheList) {
  auto mutableList = std::make_shared<std::vector<api::AbilityResponse>>(
      std::vector<api::AbilityResponse>{ability("zeta", "Zeta shot")});
  openPicker(mutableList);
  EXPECT_TRUE(Paths().empty());
  EXPECT_THAT(Frame(), HasSubstr("Zeta shot"));
  (void)velko::CloseDialog();

  ClearRequests();
  Run(as::Open(std::make_shared<const std::vector<api::AbilityResponse>>(
      std::vector<api::AbilityResponse>{ability("omega", "Omega shot")})));
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_EQ(velko::CurrentDialog->DialogID, internal::route::dialog::SelectAbility);
  EXPECT_TRUE(Paths().empty());
  EXPECT_THAT(Frame(), HasSubstr("Omega shot"));
  Run(as::Open(nullptr));
  EXPECT_EQ(Paths(), std::vector<std::string>{"GET /script/abilities"});
  EXPECT_THAT(Frame(), HasSubstr("Whirlwind"));
}

// "open" is a marker, not a code: the dialog must still be open with the filter applied on
// whirlwind. A missing code means no answer, and "" means the default record.
TEST_F(AbilitySelectionTest, Answers) {
  struct Case {
    std::string name;
    std::vector<std::string> keys;
    std::optional<std::string> code;  // none: no answer; "": the empty record
  };
  const Case cases[] = {
      {"enter picks the highlighted card", {"down", "enter"}, "heal"},
      {"esc closes without an answer", {"down", "esc"}, std::nullopt},
      {"a needle in capitals", {"/", "H", "E", "A", "L", "enter", "enter"}, "heal"},
      {"needle across name and description", {"/", "h", " ", "a", " ", "q", "enter", "enter"}, "slash"},
      {"needle in the skill name", {"/", "r", "e", "s", "t", "o", "enter", "enter"}, "heal"},
      {"enter while typing only applies", {"/", "w", "h", "enter"}, "open"},
      {"first esc clears the filter, the second closes", {"/", "w", "h", "enter", "esc", "esc"}, std::nullopt},
      {"no match gives the empty record", {"/", "q", "q", "enter", "enter"}, ""},
  };
  // The cases show that filtering ignores case, that a needle's words may come from different
  // parts of the filter value (name, description, skill), that the first enter only applies the
  // filter and the second picks, and that the first esc clears the filter before the second one
  // closes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openPicker();
    Press(c.keys);
    if (c.code == "open") {
      EXPECT_TRUE(velko::CurrentDialog.has_value());
      EXPECT_EQ(pickerList().GetFilteringState(), velko::widget::widgetlist::FilterState::FilterApplied);
      EXPECT_EQ(pickerList().GetSelectedItem().Code, "whirlwind");
      (void)velko::CloseDialog();
      continue;
    }
    const auto got = answer();
    if (!c.code) {
      EXPECT_FALSE(got.has_value());
      continue;
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->Code, *c.code);
  }
}

TEST_F(AbilitySelectionTest, UnreachableServer) {
  // Nothing answers on port 1, so loading fails with a connection error. That message is shown
  // until the next key, and esc then leaves without an answer.
  core::request::Init(platform::http::NewAPIClient("http://127.0.0.1:1/"));
  host->exits.clear();
  picker = as::New();
  OpenDialog(as::DialogID, picker);
  EXPECT_THAT(Frame(), HasSubstr("Cannot connect to Kestrune server"));
  Press({"down"});
  EXPECT_THAT(Frame(), Not(HasSubstr("Cannot connect to Kestrune server")));
  Press({"esc"});
  EXPECT_FALSE(answer().has_value());
}

TEST_F(AbilitySelectionTest, ServerErrorStatus) {
  // A 502 with an empty body is reported with the generic message, not a server text.
  ASSERT_TRUE(Next("GET", "/script/abilities", {.status = 502, .body = ""}));
  openPicker();
  EXPECT_THAT(Frame(), HasSubstr("Unexpected server response"));
}

TEST_F(AbilitySelectionTest, ServerTextsCannotDriveTheTerminal) {
  // The name, description and condition carry terminal control sequences (escape, bell, a C1
  // control and an OSC title). tab shows the condition card too.
  ASSERT_TRUE(Next(
      "GET", "/script/abilities",
      {.body = R"([{"ID":9,"Code":"evil","Name":"\u001b[31mEvil\u0007","Description":"\u009b2Jwipe","SkillName":"x",)"
               R"("Conditions":["\u001b]0;title\u0007c"]}])"}));
  openPicker();
  Press({"tab"});
  const std::string raw = velko::Render();
  // The raw render, before Strip, must contain none of those control bytes. The printable
  // "[31mEvil" is still visible, so only the control bytes are removed and the rest of the text is
  // kept.
  EXPECT_EQ(raw.find("\x1b[31mEvil"), std::string::npos);
  EXPECT_EQ(raw.find("\x07"), std::string::npos);
  EXPECT_EQ(raw.find("\xc2\x9b"), std::string::npos);
  EXPECT_EQ(raw.find("\x1b]0;"), std::string::npos);
  EXPECT_THAT(Frame(), HasSubstr("[31mEvil"));
}

// Seven conditions fill one page of six plus a second page, hence the pager. Each card keeps its
// own mode and page: after moving down, the first card still shows cond7 while the second shows
// its description.
TEST_F(AbilitySelectionTest, CardsSwitchAndKeepTheirMode) {
  api::AbilityResponse many = ability("many", "Many", "Has a long list");
  for (int i = 1; i <= 7; ++i) many.Conditions.push_back("cond" + std::to_string(i));
  api::AbilityResponse none = ability("none", "Bare", "Nothing needed");
  auto list = std::make_shared<const std::vector<api::AbilityResponse>>(std::vector<api::AbilityResponse>{many, none});
  openPicker(list);

  Press({"right"});
  EXPECT_THAT(Frame(), HasSubstr("Has a long list"));
  Press({"tab"});
  std::string f = Frame();
  EXPECT_THAT(f, Not(HasSubstr("Has a long list")));
  EXPECT_THAT(f, HasSubstr("cond6"));
  EXPECT_THAT(f, Not(HasSubstr("cond7")));
  EXPECT_THAT(f, HasSubstr("< •• >"));
  Press({"right", "right"});
  f = Frame();
  EXPECT_THAT(f, HasSubstr("cond7"));
  EXPECT_THAT(f, Not(HasSubstr("cond1 ")));

  Press({"down"});
  f = Frame();
  EXPECT_THAT(f, HasSubstr("Nothing needed"));
  EXPECT_THAT(f, HasSubstr("cond7"));
  Press({"tab"});
  EXPECT_THAT(Frame(), HasSubstr("No conditions"));
  Press({"up", "left"});
  f = Frame();
  EXPECT_THAT(f, HasSubstr("cond1"));
  EXPECT_THAT(f, HasSubstr("No conditions"));
  Press({"tab"});
  EXPECT_THAT(Frame(), HasSubstr("Has a long list"));
  // With the description shown the page keys do nothing.
  Press({"right", "tab"});
  EXPECT_THAT(Frame(), HasSubstr("cond1"));
}

// The Max part appears only when SkillLevelMax is above 0: 0 and -2 leave it out, 1 shows it.
// TargetGroup picks Group or Single, the dice text is shown as given, and the card is 8 rows high
// even when 30 are offered.
TEST(AbilityCardTest, TextsOfTheCard) {
  internal::keybind::Init();
  platform::style::SetColorProfile(platform::style::Profile::NoColor);
  quaro::SetLanguage("en");
  velko::SetTheme(internal::theme::NewKestruneDarkTheme());
  struct Case {
    std::int64_t max;
    bool group;
    std::string skill, targeting;
  };
  for (const Case& c : std::vector<Case>{{0, false, "Archery | Min : 3", "Single"},
                                         {-2, true, "Archery | Min : 3", "Group"},
                                         {1, false, "Archery | Min : 3 | Max : 1", "Single"}}) {
    SCOPED_TRACE(c.max);
    api::AbilityResponse a = ability("x", "Volley", "Rain of arrows");
    a.SkillLevelMin = 3;
    a.SkillLevelMax = c.max;
    a.TargetGroup = c.group;
    a.Dice = "2d6+%s";
    a.ManaCost = 12;
    a.Cooldown = 4;
    auto card = as::detail::Constructor(a);
    card->Resize(velko::Size{90, 30});
    EXPECT_EQ(card->GetSize(), (velko::Size{90, 8}));
    const std::string t = platform::style::Strip(card->Render());
    EXPECT_EQ(platform::style::Height(t), 8);
    EXPECT_THAT(t, HasSubstr("Volley"));
    EXPECT_THAT(t, HasSubstr(c.skill));
    if (c.max <= 0) {
      EXPECT_THAT(t, Not(HasSubstr("Max")));
    }
    EXPECT_THAT(t, HasSubstr("Power : "));
    EXPECT_THAT(t, HasSubstr("2d6+%s"));
    EXPECT_THAT(t, HasSubstr("Mana cost : "));
    EXPECT_THAT(t, HasSubstr("12"));
    EXPECT_THAT(t, HasSubstr("Cooldown : "));
    EXPECT_THAT(t, HasSubstr("Targeting : "));
    EXPECT_THAT(t, HasSubstr(c.targeting));
    EXPECT_EQ(card->FilterValue(), "Volley Rain of arrows Archery");
  }
}

// In a narrow card a figure's value wider than its part keeps its width and the label gives way: wrapped, it
// drew the card a line taller than it said it was.
TEST(AbilityCardTest, NarrowCardsDrawTheirHeightWithWholeValues) {
  internal::keybind::Init();
  platform::style::SetColorProfile(platform::style::Profile::NoColor);
  quaro::SetLanguage("en");
  velko::SetTheme(internal::theme::NewKestruneDarkTheme());
  api::AbilityResponse a = ability("x", "Volley", "Rain of arrows");
  a.Dice = "2d10+4";
  a.ManaCost = 1200;
  // A value followed directly by the border, as in " 1200│", is drawn whole at each of the three
  // widths. The rendered height must also equal what GetSize reports.
  for (const int width : {22, 30, 40}) {
    SCOPED_TRACE(width);
    auto card = as::detail::Constructor(a);
    card->Resize(velko::Size{width, 30});
    const std::string t = platform::style::Strip(card->Render());
    EXPECT_EQ(platform::style::Height(t), card->GetSize().Height) << t;
    EXPECT_EQ(platform::style::Width(t), width) << t;
    EXPECT_THAT(t, HasSubstr(" Single│"));
    EXPECT_THAT(t, HasSubstr(" 2d10+4│"));
    EXPECT_THAT(t, HasSubstr(" 1200│"));
  }
}

// At 21 by 6 a page holds two columns of three rows, six conditions in all. A pager row is added
// only beyond six, so seven conditions put c7 alone on page two. right and left turn pages, while
// pgdown does not.
TEST(AbilityConditionViewerTest, Pages) {
  internal::keybind::Init();
  platform::style::SetColorProfile(platform::style::Profile::NoColor);
  quaro::SetLanguage("en");
  velko::SetTheme(internal::theme::NewKestruneDarkTheme());
  auto conditions = [](int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(std::string("c").append(std::to_string(i)));
    return out;
  };
  // Splits the render on newlines and trims trailing spaces, so column padding at the end of a
  // line does not affect the comparison.
  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
      auto nl = text.find('\n', start);
      std::string line = text.substr(start, nl - start);
      // For an all-space line, find_last_not_of returns npos, and npos + 1 wraps to 0, so the
      // whole line is erased and blank padding rows compare as "".
      line.erase(line.find_last_not_of(' ') + 1);
      out.push_back(line);
      if (nl == std::string::npos) return out;
      start = nl + 1;
    }
  };
  struct Case {
    int n;
    std::vector<std::string> keys;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {0, {}, {"No conditions"}},
      {1, {}, {"c1", "", "", ""}},
      {4, {}, {"c1         c2", "c3         c4"}},
      {6, {}, {"c1         c2", "c3         c4", "c5         c6"}},
      {7, {}, {"c1         c2", "c3         c4", "c5         c6", "< •• >"}},
      {7, {"right"}, {"c7", "", "", "", "< •• >"}},
      {7, {"right", "l", "right"}, {"c7", "", "", "", "< •• >"}},
      {7, {"right", "left"}, {"c1         c2", "c3         c4", "c5         c6", "< •• >"}},
      {7, {"pgdown"}, {"c1         c2", "c3         c4", "c5         c6", "< •• >"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " conditions after " << c.keys.size() << " keys");
    auto viewer = as::detail::NewAbilityConditionViewer(conditions(c.n));
    viewer->Resize(velko::Size{21, 6});
    EXPECT_EQ(viewer->GetContentSize(), (velko::Size{21, 6}));
    for (const auto& k : c.keys) {
      rt::KeyMsg msg;
      msg.Text = k;
      (void)viewer->Update(msg);
    }
    EXPECT_EQ(lines(platform::style::Strip(viewer->Render())), c.want);
  }

  // An odd width gives the left column the extra cell.
  auto odd = as::detail::NewAbilityConditionViewer({std::string(30, 'a'), std::string(30, 'b')});
  odd->Resize(velko::Size{41, 6});
  const std::string first = lines(platform::style::Strip(odd->Render())).front();
  // 41 cells split as 21 for the left column and 20 for the right, so the first 'b' sits at index
  // 21.
  EXPECT_EQ(first.find('b'), 21u);
}

}  // namespace
}  // namespace scripttest
