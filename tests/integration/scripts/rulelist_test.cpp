// The rule list and its rows inside the editor: adding, inserting, copying, deleting and moving
// rules up to the limit of ten, the inspector's values following their rule, and what a row offers
// for each kind of ability.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"

namespace scriptstest {
namespace {

namespace kb = internal::keybind;
using RuleListTest = ScriptsTest;

// "ability/ruletype/percent" of each saved rule, in order; the percent is "-" without parameters.
std::vector<std::string> Summary(const json& rules) {
  std::vector<std::string> out;
  int order = 1;
  for (const auto& r : rules) {
    EXPECT_EQ(r["Order"], order++) << "orders follow the positions";
    std::string percent = "-";
    for (const auto& p : r["Parameters"]) percent = p["Value"].get<std::string>();
    out.push_back(r["AbilityCode"].get<std::string>() + "/" + r["RuleTypeCode"].get<std::string>() + "/" + percent);
  }
  return out;
}

json Rules(int n) {
  json rules = json::array();
  for (int i = 1; i <= n; ++i) {
    rules.push_back({{"Order", i},
                     {"RuleTypeCode", "All"},
                     {"RuleTypeTarget", nullptr},
                     {"AbilityCode", "slash"},
                     {"AbilityTarget", 2},
                     {"Parameters", json::array()}});
  }
  return rules;
}

TEST_F(RuleListTest, StructuralKeysOnCarefulFighter) {
  // Careful fighter: heal/hp_below/40, then slash/All.
  struct Case {
    const char* name;
    std::vector<const char*> keys;
    std::vector<std::string> saved;
  };
  const std::vector<Case> cases{
      {"insert before the first", {"i"}, {"/All/-", "heal/hp_below/40", "slash/All/-"}},
      {"append", {"n"}, {"heal/hp_below/40", "slash/All/-", "/All/-"}},
      {"copy goes before the copied rule", {"c"}, {"heal/hp_below/40", "heal/hp_below/40", "slash/All/-"}},
      {"move the second up", {"down", "shift+up"}, {"slash/All/-", "heal/hp_below/40"}},
      {"move the first down with J", {"J"}, {"slash/All/-", "heal/hp_below/40"}},
      {"first cannot go up", {"K"}, {"heal/hp_below/40", "slash/All/-"}},
      {"last cannot go down", {"down", "shift+down"}, {"heal/hp_below/40", "slash/All/-"}},
      {"delete the first", {"d"}, {"slash/All/-"}},
      {"delete both", {"d", "d"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenEditor("e");
    // The save is answered without touching the world, so every case starts from the same script.
    ASSERT_TRUE(Next("POST", "/script/save", {200, std::string(R"({"ID":")") + CarefulID + R"("})"}));
    Press("2");
    for (const char* key : c.keys) Press(key);
    Press("ctrl+s");
    EXPECT_EQ(Summary(SavedRules()), c.saved);
    Press("esc");
    if (velko::CurrentDialog) Press("y");
  }
}

TEST_F(RuleListTest, AfterTheLastRuleIsDeletedTheInspectorShowsNothing) {
  OpenEditor("e");
  Press("2");
  EXPECT_TRUE(Shows("Percentage"));
  Press({"d", "d"});
  EXPECT_FALSE(Shows("Order : 1"));
  EXPECT_FALSE(Shows("Percentage"));
  EXPECT_TRUE(Shows("No parameters"));
  Press("ctrl+e");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRulesList) << "nothing to edit there";
}

TEST_F(RuleListTest, TypedParametersStayWithTheirRule) {
  struct Case {
    const char* name;
    std::vector<const char*> after;  // keys pressed on the list after typing 55 for rule 1
    std::vector<std::string> saved;
  };
  const std::vector<Case> cases{
      {"save at once", {}, {"heal/hp_below/55", "slash/All/-"}},
      {"away and back", {"down", "up"}, {"heal/hp_below/55", "slash/All/-"}},
      {"moved down", {"shift+down"}, {"slash/All/-", "heal/hp_below/55"}},
      {"a rule inserted before it", {"i"}, {"/All/-", "heal/hp_below/55", "slash/All/-"}},
      {"a rule appended", {"n"}, {"heal/hp_below/55", "slash/All/-", "/All/-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenEditor("e");
    ASSERT_TRUE(Next("POST", "/script/save", {200, std::string(R"({"ID":")") + CarefulID + R"("})"}));
    Press({"3", "e", "backspace", "backspace"});
    Type("55");
    Press({"esc", "2"});
    for (const char* key : c.after) Press(key);
    Press("ctrl+s");
    EXPECT_EQ(Summary(SavedRules()), c.saved);
    Press("esc");
  }
}

TEST_F(RuleListTest, ANewRuleTypeShowsItsOwnParameters) {
  OpenEditor("e");
  Press({"2", "down", "e", "tab", " "});  // slash leaves no ability target to choose
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  Press({"down", "down", "down", "enter"});  // Mana check
  EXPECT_TRUE(Shows("Comparison"));
  EXPECT_TRUE(Shows("Less than"));
  Press({"esc", "up", "down"});
  Press("ctrl+s");
  EXPECT_EQ(SavedRules()[1]["Parameters"],
            json::parse(R"([{"Identifier":"cmp","Value":"lt"},{"Identifier":"amount","Value":""},
                           {"Identifier":"note","Value":""}])"));
}

TEST_F(RuleListTest, TenRulesAtMostThroughTheAddingKeys) {
  PatchWorld({{"scripts",
               {{{"ID", CarefulID},
                 {"OwnerAccountID", 1},
                 {"Name", "Many"},
                 {"Description", ""},
                 {"AuthorName", "player"},
                 {"IsPrivate", false},
                 {"Rules", Rules(9)}}}}});
  OpenEditor("e");
  Press("2");
  EXPECT_TRUE(Visible(kb::KeyN));
  Press("n");
  for (const auto* binding : {&kb::KeyN, &kb::KeyI, &kb::KeyC}) EXPECT_FALSE(Visible(*binding));
  EXPECT_FALSE(Shows("n new"));
  ClearRequests();
  Press({"n", "i", "c"});
  EXPECT_TRUE(RequestsTo("GET", "/script/ruleType").empty());
  Press("ctrl+s");
  EXPECT_EQ(SavedRules().size(), 10u);
  Press("d");
  for (const auto* binding : {&kb::KeyN, &kb::KeyI, &kb::KeyC}) EXPECT_TRUE(Visible(*binding));
  Press("n");
  Press("ctrl+s");
  EXPECT_EQ(SavedRules().size(), 10u);
}

TEST_F(RuleListTest, ALoadedScriptOverTheLimitKeepsEveryRuleAndOffersNoAddingKey) {
  PatchWorld({{"scripts",
               {{{"ID", CarefulID},
                 {"OwnerAccountID", 1},
                 {"Name", "Too many"},
                 {"Description", ""},
                 {"AuthorName", "player"},
                 {"IsPrivate", false},
                 {"Rules", Rules(11)}}}}});
  OpenEditor("e");
  Press("2");
  EXPECT_FALSE(Visible(kb::KeyN));
  Press("ctrl+s");
  EXPECT_EQ(SavedRules().size(), 11u);
}

TEST_F(RuleListTest, TheAbilityDecidesTheTargetChoices) {
  // On a new rule: the ability picked, then the ability target and the rule-type target that the
  // save sends, whether the rule-type target is shown, and whether the ability target has arrows.
  struct Case {
    const char* ability;
    int downs;
    int abilityTarget;
    bool ruleTypeTargetShown;
    bool arrows;
  };
  const std::vector<Case> cases{
      {"slash: enemies only", 0, 2, false, false},
      {"heal: self or allies", 1, 0, true, true},
      {"whirlwind: group on enemies", 2, 2, true, false},
      {"meditate: self only", 3, 0, true, false},
  };
  // A character who can use all four, so that a new rule offers each.
  PatchWorld({{"availableAbilityCodes", {"slash", "heal", "whirlwind", "meditate"}}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ability);
    OpenList();
    Press({"n", "2", "n"});
    // A new rule: no ability, arrows on an empty target selector, the rule-type target shown.
    EXPECT_TRUE(Shows("Select an ability"));
    EXPECT_TRUE(Shows("Always"));
    EXPECT_TRUE(Shows("Rule type target"));
    Press({"e", " "});
    for (int i = 0; i < c.downs; ++i) Press("down");
    Press("enter");
    EXPECT_EQ(Shows("Rule type target"), c.ruleTypeTargetShown);
    // Arrows: the ability target's when it offers a choice, the rule-type target's while shown.
    const std::string frame = Frame();
    int arrows = 0;
    for (auto at = frame.find("< "); at != std::string::npos; at = frame.find("< ", at + 1)) ++arrows;
    EXPECT_EQ(arrows, (c.arrows ? 1 : 0) + (c.ruleTypeTargetShown ? 1 : 0));
    Press("esc");
    Press("ctrl+s");
    const json rule = SavedRules().at(0);
    EXPECT_EQ(rule["AbilityTarget"], c.abilityTarget);
    EXPECT_EQ(rule["RuleTypeTarget"], 0) << "kept from the new rule also while hidden";
    Press("esc");
    Press("y");
  }
}

TEST_F(RuleListTest, TargetsWrapAndFollowTheSelectors) {
  OpenEditor("e");
  Press({"2", "e", "tab", "tab", "tab", "right"});  // heal's rule-type target: self -> allies
  Press({"tab", "tab", "left"});                    // wraps round; heal's target: self -> allies (wraps)
  EXPECT_FALSE(Shows("Rule type target")) << "a single ally takes no rule-type target";
  Press({"esc", "ctrl+s"});
  const json rule = SavedRules().at(0);
  EXPECT_EQ(rule["AbilityTarget"], 1);
  EXPECT_EQ(rule["RuleTypeTarget"], 1);
}

TEST_F(RuleListTest, UnusableAbilitiesAreMarkedUnlessEveryAbilityIsShown) {
  PatchWorld({{"availableAbilityCodes", {"slash"}}});
  OpenEditor("e");
  EXPECT_TRUE(Shows("Order : 1 (Not available)"));
  EXPECT_FALSE(Shows("Order : 2 (Not available)"));
  EXPECT_TRUE(Shows("Order : 2"));

  // A new rule behaves as a loaded one: no usable ability yet, and its picker offers only Slash.
  Press({"2", "n"});
  EXPECT_TRUE(Shows("Order : 3 (Not available)"));
  Press({"e", " "});
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_TRUE(Shows("Slash"));
  for (const char* other : {"Heal", "Whirlwind", "Meditate"}) EXPECT_FALSE(Shows(other)) << other;
  Press("enter");
  EXPECT_FALSE(Shows("Order : 3 (Not available)"));
  EXPECT_TRUE(Shows("Order : 3"));
  Press({"esc", "esc", "y"});

  internal::config::Settings().Set(internal::config::KeyScriptAllAbilities, true);
  ClearRequests();
  Press("e");
  EXPECT_TRUE(RequestsTo("GET", "/script/availableAbilities").empty());
  EXPECT_FALSE(Shows("Not available"));
}

TEST_F(RuleListTest, WithoutTheNameOfAlwaysANewRuleHasNoRuleType) {
  OpenList();
  Press({"n", "2"});
  ASSERT_TRUE(Next("GET", "/script/ruleType", {500, ""}));
  Press("n");
  EXPECT_TRUE(Shows("Select a rule type"));
  EXPECT_FALSE(Shows("Unexpected server response")) << "nothing is reported";
  // On an empty list, copy makes a rule from nothing, numbered 1.
  Press("d");
  Press("c");
  Press("ctrl+s");
  EXPECT_EQ(SavedRules(), json::parse(R"([{"Order":1,"RuleTypeCode":"","RuleTypeTarget":0,"AbilityCode":"",
                                            "AbilityTarget":0,"Parameters":[]}])"));
}

}  // namespace
}  // namespace scriptstest
