// The script editor: new, own, read-only and copied scripts, saving, leaving, the panes' focus and
// the failures of its requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "velko/toosmall.h"

namespace scriptstest {
namespace {

namespace kb = internal::keybind;
using ScriptEditorTest = ScriptsTest;

TEST_F(ScriptEditorTest, ANewScriptStartsEmptyAndAsksBeforeItIsLeft) {
  OpenList();
  ClearRequests();
  Press("n");
  ASSERT_EQ(CurrentScreen(), internal::route::ScriptEditor);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"GET /script/availableAbilities", "GET /task/running"}));
  EXPECT_TRUE(Shows("Script name"));
  EXPECT_TRUE(Shows("No parameters"));
  EXPECT_FALSE(Shows("Order : 1"));
  EXPECT_FALSE(Shows("Read only"));
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorWidgetNormalMode);

  Press("esc");
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_EQ(velko::CurrentDialog->DialogID, internal::route::dialog::QuitConfirm);
  Press("n");
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_EQ(CurrentScreen(), internal::route::ScriptEditor);
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorWidgetNormalMode);
  Press("esc");
  Press("y");
  EXPECT_EQ(CurrentScreen(), internal::route::ScriptExplorer);
}

TEST_F(ScriptEditorTest, CreatesAScriptWithTwoRulesAndSavesItTwiceUnderOneID) {
  OpenList();
  Press("n");
  Press("e");
  Type("Opener");
  Press("esc");
  Press("2");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRulesList);

  // Rule 1: Slash (enemies only) with the rule type "Always" that a new rule starts with.
  ClearRequests();
  Press("n");
  EXPECT_EQ(Paths(), (std::vector<std::string>{"GET /script/ruleType", "GET /script/ruleTypeParamStruct"}));
  EXPECT_EQ(RequestsTo("GET", "/script/ruleType").at(0).Query("Code"), "All");
  Press("e");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRulesListItem);
  Press(" ");
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_EQ(velko::CurrentDialog->DialogID, internal::route::dialog::SelectAbility);
  Press("enter");  // Slash, the first
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRulesListItem);
  Press("esc");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRulesList);

  // Rule 2: Heal on self when HP is below 30.
  Press("n");
  Press("e");
  Press(" ");
  Press({"down", "enter"});  // Heal
  Press({"tab", "tab", " "});
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_EQ(velko::CurrentDialog->DialogID, internal::route::dialog::SelectRuleType);
  Press({"down", "enter"});  // HP below
  EXPECT_TRUE(Shows("Percentage"));
  Press("ctrl+e");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRuleInspector);
  Type("30");
  Press("ctrl+e");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRulesList);

  ClearRequests();
  Press("ctrl+s");
  EXPECT_TRUE(Shows("Script saved successfully."));
  auto saves = RequestsTo("POST", "/script/save");
  ASSERT_EQ(saves.size(), 1u);
  const json first = Body(saves[0]);
  EXPECT_TRUE(first["ID"].is_null()) << "a new script";
  EXPECT_EQ(first["Name"], "Opener");
  EXPECT_EQ(first["IsPrivate"], true);
  EXPECT_EQ(first["Rules"], json::parse(R"([
    {"Order":1,"RuleTypeCode":"All","RuleTypeTarget":0,"AbilityCode":"slash","AbilityTarget":2,"Parameters":[]},
    {"Order":2,"RuleTypeCode":"hp_below","RuleTypeTarget":0,"AbilityCode":"heal","AbilityTarget":0,
     "Parameters":[{"Identifier":"percent","Value":"30"}]}])"));

  Press("ctrl+s");
  saves = RequestsTo("POST", "/script/save");
  ASSERT_EQ(saves.size(), 2u);
  const json second = Body(saves[1]);
  EXPECT_TRUE(second["ID"].is_string() && !second["ID"].get<std::string>().empty());
  EXPECT_EQ(second["Rules"], first["Rules"]);

  // Saved: leaving asks nothing, and the list counts the new script.
  Press("esc");
  ASSERT_EQ(CurrentScreen(), internal::route::ScriptExplorer);
  EXPECT_TRUE(Shows("My scripts (2/5)"));
  EXPECT_TRUE(Shows("Opener"));
}

TEST_F(ScriptEditorTest, AnotherPlayersScriptOpensReadOnly) {
  OpenEditor("e", true, 1);  // Berserker
  ASSERT_EQ(CurrentScreen(), internal::route::ScriptEditor);
  EXPECT_TRUE(Shows("Read only"));
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRulesList);
  // ctrl+e as well: the inspector takes no focus here, and a refused key is not offered.
  for (const auto* binding : {&kb::KeyN, &kb::KeyI, &kb::KeyC, &kb::KeyD, &kb::KeyE, &kb::ShiftUp, &kb::ShiftDown,
                              &kb::NextFocus, &kb::PrevFocus, &kb::CtrlS, &kb::Help, &kb::CtrlE}) {
    EXPECT_FALSE(Visible(*binding)) << binding->Keys.front();
  }
  EXPECT_TRUE(Visible(kb::Manual));
  EXPECT_TRUE(Shows("f1 manual"));
  EXPECT_FALSE(Shows("ctrl+e"));
  ClearRequests();
  for (const char* key : {"n", "i", "c", "d", "e", "shift+up", "ctrl+s", "?", "tab", "1", "3", "ctrl+e"}) Press(key);
  EXPECT_TRUE(Requests().empty());
  EXPECT_FALSE(tipwell::ShowAll);
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRulesList) << "the list keeps the focus";
  EXPECT_TRUE(Shows("Order : 1"));
  EXPECT_FALSE(Shows("Order : 2"));
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::ScriptExplorer);
}

// The help line the player reads in a read-only script, in another language too.
TEST_F(ScriptEditorTest, AReadOnlyScriptOffersNoCtrlEInAnyLanguage) {
  for (const char* language : {"en", "de"}) {
    SCOPED_TRACE(language);
    SetLanguage(language);
    OpenEditor("e", true, 1);  // Berserker
    ASSERT_EQ(CurrentScreen(), internal::route::ScriptEditor);
    EXPECT_TRUE(Shows("f1 ")) << Frame();
    EXPECT_FALSE(Shows("ctrl+e")) << Frame();
    Press("esc");
  }
}

// The panes switch the help context softly, so a full help opened on the script list stays open.
TEST_F(ScriptEditorTest, EnteringKeepsTheFullHelpOpenedBefore) {
  struct Case {
    const char* language;
    const char* fullHelpOnly;  // a key of the information pane shown only in the full help
  };
  for (const Case& c : {Case{"en", "1 focus script info"}, Case{"de", "1 Skriptinfos fokussieren"}}) {
    SCOPED_TRACE(c.language);
    SetLanguage(c.language);
    OpenList();
    Press("?");
    ASSERT_TRUE(tipwell::ShowAll);
    Press("e");
    ASSERT_EQ(CurrentScreen(), internal::route::ScriptEditor);
    EXPECT_TRUE(tipwell::ShowAll);
    EXPECT_TRUE(Shows(c.fullHelpOnly)) << Frame();
    Press("?");
    EXPECT_FALSE(Shows(c.fullHelpOnly));
    Press("esc");
  }
}

// A read-only script offers no "?", yet a full help opened on the script list closes with it there.
TEST_F(ScriptEditorTest, AFullHelpCarriedIntoAReadOnlyScriptClosesWithTheKeyThatOpenedIt) {
  OpenList();
  Press({"tab", "down", "?"});
  ASSERT_TRUE(tipwell::ShowAll);
  Press("e");  // Berserker, another player's
  ASSERT_EQ(CurrentScreen(), internal::route::ScriptEditor);
  ASSERT_TRUE(Shows("Read only"));
  EXPECT_TRUE(tipwell::ShowAll);
  Press("?");
  EXPECT_FALSE(tipwell::ShowAll);
  Press("?");
  EXPECT_FALSE(tipwell::ShowAll) << "the key is not offered here, so it opens nothing";
  EXPECT_EQ(CurrentScreen(), internal::route::ScriptEditor);
}

TEST_F(ScriptEditorTest, ACopyIsEditableNamedAsACopyAndSavedAsANewScript) {
  SetWindowSize(200, 50);    // room for the whole name
  OpenEditor("c", true, 1);  // a copy of the rival's Berserker
  ASSERT_EQ(CurrentScreen(), internal::route::ScriptEditor);
  EXPECT_FALSE(Shows("Read only"));
  EXPECT_TRUE(Shows("Berserker (Duplicated)"));
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::ScriptExplorer) << "an untouched copy leaves without asking";

  Press("tab");
  Press("down");
  Press("c");
  Press("ctrl+s");
  EXPECT_TRUE(Shows("Script saved successfully."));
  const json saved = Body(RequestsTo("POST", "/script/save").back());
  EXPECT_TRUE(saved["ID"].is_null()) << "never over the original";
  EXPECT_EQ(saved["Name"], "Berserker (Duplicated)");
  Press("esc");
  ASSERT_EQ(CurrentScreen(), internal::route::ScriptExplorer);
  EXPECT_TRUE(Shows("My scripts (2/5)"));
  EXPECT_TRUE(Shows("Berserker (Duplicated)"));
  Press("tab");
  EXPECT_TRUE(Shows("Author : rival")) << "the original is still the rival's";
}

TEST_F(ScriptEditorTest, AnUntouchedLoadedScriptLeavesWithoutAsking) {
  OpenList();
  ClearRequests();
  Press("e");
  // Rule by rule: its ability, then its rule type; then the first rule's parameters.
  EXPECT_EQ(Paths(),
            (std::vector<std::string>{"GET /script/availableAbilities", "GET /script/detail", "GET /script/ability",
                                      "GET /script/ruleType", "GET /script/ability", "GET /script/ruleType",
                                      "GET /script/ruleTypeParamStruct", "GET /task/running"}));
  EXPECT_EQ(RequestsTo("GET", "/script/detail").at(0).Query("scriptID"), "000102030405060708090a0b0c0d0e0f");
  EXPECT_TRUE(Shows("Careful fighter"));
  Press({"2", "down", "up", "3"});
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::ScriptExplorer);

  OpenEditor("e");
  Press({"1", "e"});
  Type("!");
  Press("esc");  // leaves the name field
  Press("esc");
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_EQ(velko::CurrentDialog->DialogID, internal::route::dialog::QuitConfirm);
}

TEST_F(ScriptEditorTest, AScriptThatCannotBeOpenedSendsTheListItsError) {
  struct Case {
    const char* name;
    const char* method;
    const char* path;
    testsupport::Answer answer;
  };
  const std::vector<Case> cases{
      {"script gone", "GET", "/script/detail", {404, R"({"Errors":[{"Message":"Script not found"}]})"}},
      {"detail without message", "GET", "/script/detail", {404, ""}},
      {"ability of a rule", "GET", "/script/ability", {500, ""}},
      {"rule type of a rule", "GET", "/script/ruleType", {404, R"({"Errors":[{"Message":"Rule type not found"}]})"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenList();
    ASSERT_TRUE(Next(c.method, c.path, c.answer));
    ClearRequests();
    Press("e");
    EXPECT_EQ(CurrentScreen(), internal::route::ScriptExplorer);
    EXPECT_TRUE(Shows("Cannot open selected script"));
    // The failing request is the editor's last; the list's own reload follows it.
    const auto paths = Paths();
    const auto failed = std::find(paths.begin(), paths.end(), std::string(c.method) + " " + c.path);
    ASSERT_NE(failed, paths.end());
    ASSERT_NE(failed + 1, paths.end());
    EXPECT_EQ(*(failed + 1), "GET /script/own");
  }
}

TEST_F(ScriptEditorTest, FailedSavesKeepTheBaseline) {
  struct Case {
    const char* name;
    testsupport::Answer answer;
    const char* shown;
  };
  const std::vector<Case> cases{
      {"refused", {400, R"({"Errors":[{"Message":"Name is required"}]})"}, "Name is required"},
      {"unreachable status", {202, R"({"ID":"AAECAwQFBgcICQoLDA0ODw=="})"}, "Unexpected server response"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenList();
    Press("n");
    ASSERT_TRUE(Next("POST", "/script/save", c.answer));
    Press("ctrl+s");
    EXPECT_TRUE(Shows(c.shown));
    EXPECT_FALSE(Shows("Script saved successfully."));
    Press("esc");
    ASSERT_TRUE(velko::CurrentDialog.has_value()) << "still unsaved";
    Press("y");
  }
}

TEST_F(ScriptEditorTest, TheServersScriptLimitShowsOnSaving) {
  PatchWorld({{"scriptMax", 1}});
  OpenList();
  Press({"n", "e"});
  Type("Second");
  Press({"esc", "ctrl+s"});
  EXPECT_TRUE(Shows("You have reached the maximum number of scripts"));
  Press({"esc", "y"});
  EXPECT_TRUE(Shows("My scripts (1/1)"));
}

TEST_F(ScriptEditorTest, PanesTakeTheFocusByNumberAndCtrlEJoinsListAndInspector) {
  OpenEditor("e");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorWidgetNormalMode);
  Press("2");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRulesList);
  Press("ctrl+e");  // rule 1, HP below, has a parameter
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRuleInspector);
  Press("ctrl+e");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRulesList);
  Press("f1");
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_EQ(velko::CurrentDialog->DialogID, internal::route::dialog::Manual);
  Press("esc");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRulesList);

  // Rule 2 ("Always") has no parameters: ctrl+e stays on the list.
  Press("down");
  Press("ctrl+e");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRulesList);

  // While a rule is being edited, f1 and esc belong to the row.
  Press("e");
  Press("f1");
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::ScriptEditor);
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRulesList);

  // A picker left with esc gives the row its keys back.
  Press({"e", " "});
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  Press("esc");
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRulesListItem);
  EXPECT_TRUE(Shows("space open selection"));
}

TEST_F(ScriptEditorTest, OnlyTheCurrentTickReachesTheEditor) {
  OpenEditor("e");
  const auto tag = screen::scripteditor::detail::TickerTag(*editor_);
  ClearRequests();
  Tick(tag + 5);
  EXPECT_TRUE(Requests().empty());
  Tick(tag);
  EXPECT_EQ(Paths(), std::vector<std::string>{"GET /task/running"});
  Press("f1");
  Press("esc");
  EXPECT_GT(screen::scripteditor::detail::TickerTag(*editor_), tag + 1) << "a closed dialog restarts the chain";
}

TEST_F(ScriptEditorTest, TheInformationPaneFollowsALanguageChosenAfterItWasBuilt) {
  OpenEditor("e");
  Press("esc");
  ASSERT_EQ(CurrentScreen(), internal::route::ScriptExplorer);
  SetLanguage("fr");
  Press("e");
  EXPECT_TRUE(Shows("Informations du"));  // the pane's title, cut to the pane
  EXPECT_TRUE(Shows("Privé"));
  EXPECT_FALSE(Shows("Script information"));
  EXPECT_FALSE(Shows("Private"));
  Press("esc");
  Press("n");
  EXPECT_TRUE(Shows("Nom du script"));
  EXPECT_TRUE(Shows("Description du"));  // the placeholder is cut to the pane
}

TEST_F(ScriptEditorTest, InAShortWindowThePanesKeepTheKeysInSight) {
  OpenEditor("e");
  SetWindowSize(80, 24);
  // The narrow information pane closes on the line the other panes do.
  EXPECT_NE(Frame().find("╰─────────────╯ ╰────"), std::string::npos) << Frame();
  EXPECT_TRUE(Shows("esc back"));
  Press("?");
  EXPECT_TRUE(Shows("3 focus rule inspector")) << Frame();
  EXPECT_TRUE(Shows("ctrl+c quit"));
  Press("?");
  SetWindowSize(80, 22);
  EXPECT_TRUE(Shows("esc back")) << Frame();
  // Shorter, the boxes draw as one row without their frames (the name, the private box, the rule's buttons and
  // selectors) before a pane is cut: the rule's ability and target still show, and so do the keys, with the full
  // help too.
  for (const int width : {80, 60}) {
    SCOPED_TRACE(width);
    SetWindowSize(width, 16);
    for (const char* shown : {"Care", "[ ]", "Pri", "[Heal", "Self", "Order : 1", "esc back"}) {
      EXPECT_TRUE(Shows(shown)) << shown << "\n" << Frame();
    }
    // The full help has the rows the panes leave past their minimum: the keys the one-line help names come
    // first, then the others as the rows hold them, and "?" closes it.
    Press("?");
    for (const char* shown : {"edit", "next focus", "shift+tab"}) EXPECT_TRUE(Shows(shown)) << shown << "\n" << Frame();
    EXPECT_FALSE(Shows(" • ")) << Frame();
    Press("?");
    EXPECT_TRUE(Shows("esc back")) << Frame();
    EXPECT_TRUE(Shows("? help")) << Frame();
  }
  // Two rows shorter, the side margins make way for the key help, which then wraps into fewer rows.
  SetWindowSize(60, 14);
  for (const char* shown : {"[Heal", "Order : 1", "esc back"}) EXPECT_TRUE(Shows(shown)) << shown << "\n" << Frame();
  // Below the panes' minimum it says what it needs, and draws there.
  SetWindowSize(60, 8);
  ExpectTooSmallThenDrawsAtTheNamedSize();
}

// The information pane of a standard terminal is 13 cells wide (the side margins make way for it): its title
// ends in "…" rather than break inside a word, its box's label keeps a word that fits beside the box whole, and
// the name box shows the start of the name until it is edited.
TEST_F(ScriptEditorTest, StandardTerminalCutsTitlesAndShowsTheStartOfTheName) {
  struct Case {
    const char* language;
    const char* title;
    const char* label;
  };
  for (const Case& c :
       {Case{"en", "│Script infor…│", "│   │ Private│"}, Case{"de", "│Skriptinform…│", "│   │ Privat │"},
        Case{"fr", "│Informations…│", "│   │ Privé  │"}}) {
    SCOPED_TRACE(c.language);
    SetLanguage(c.language);
    OpenEditor("e");
    SetWindowSize(80, 24);
    if (c.language != std::string("en")) {
      ExpectFrame(std::string("scripteditor-80x24-") + c.language, {.width = 80, .height = 24});
    }
    EXPECT_TRUE(Shows(c.title)) << Frame();
    EXPECT_TRUE(Shows(c.label)) << Frame();
    EXPECT_TRUE(Shows("│Careful fi…│")) << "the start of the name, cut with \"…\"\n" << Frame();
    // Editing goes on at the end of the name; leaving it shows the start again.
    Press({"1", "e"});
    EXPECT_TRUE(Shows("fighter")) << Frame();
    Press("esc");
    EXPECT_TRUE(Shows("│Careful ")) << Frame();
    Press("esc");
    ASSERT_EQ(CurrentScreen(), internal::route::ScriptExplorer);
    SetWindowSize(120, 40);
  }
}

// A player's script holds rules whose texts run long: a selector's value ("Greater than") and, in French, the
// captions. Each rule keeps to the rows its row declares, so every rule, with the task box above the panes and
// with the full help, draws at 80x24 and 60x16 in every language.
TEST_F(ScriptEditorTest, EveryRuleOfAPlayersScriptDrawsAtTheSizesPlayersUse) {
  UseFullWorld();
  PatchCharacter(1, {{"Task", {{"HoursLeft", -0.5}}}});
  LogIn();
  for (const char* language : {"en", "de", "fr"}) {
    SetLanguage(language);
    for (const velko::Size size : {velko::Size{80, 24}, velko::Size{60, 16}}) {
      for (const bool help : {false, true}) {
        SCOPED_TRACE(testing::Message() << language << " " << size.Width << "x" << size.Height << (help ? " ?" : ""));
        SetWindowSize(120, 40);
        OpenEditor("e");
        SetWindowSize(size.Width, size.Height);
        if (help) Press("?");
        Press("2");
        for (int row = 1; row <= 4; ++row) {
          if (row > 1) Press("down");
          const std::string frame = Frame();
          EXPECT_FALSE(velko::TooSmallShown()) << "rule " << row << "\n" << frame;
        }
        if (help) Press("?");
        Press("esc");
        ASSERT_EQ(CurrentScreen(), internal::route::ScriptExplorer) << Frame();
      }
    }
  }
}

TEST_F(ScriptEditorTest, WholeFrame) {
  OpenEditor("e");
  ExpectFrame("scripteditor", {.width = 120, .height = 40});
}

}  // namespace
}  // namespace scriptstest
