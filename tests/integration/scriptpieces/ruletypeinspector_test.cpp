// The rule-type parameter inspector in a focus manager beside a stand-in rule list, as the script
// editor holds it, against the fake game server.
#include <gmock/gmock.h>

#include "internal/route/route.h"
#include "script_test.h"
#include "velko/focus_manager.h"
#include "widget/ruletypeinspector/widget.h"

namespace core::data::api {
// For comparing parameter lists in the tests.
inline bool operator==(const ScriptRuleTypeParam& a, const ScriptRuleTypeParam& b) {
  // Only Identifier and Value are compared, so EXPECT_EQ on parameter lists checks both fields and
  // their order, and any other fields of ScriptRuleTypeParam are ignored.
  return a.Identifier == b.Identifier && a.Value == b.Value;
}
// Lets gtest print a failing list as identifier=value pairs.
inline void PrintTo(const ScriptRuleTypeParam& p, std::ostream* os) {
  *os << p.Identifier << "=" << p.Value;
}
}  // namespace core::data::api

namespace scripttest {
namespace {

namespace api = core::data::api;
namespace rti = widget::ruletypeinspector;
using ::testing::HasSubstr;
using ::testing::Not;
using Params = std::vector<api::ScriptRuleTypeParam>;

// The rule list's place in the focus order, reached with "2".
class RuleListStandIn : public velko::BaseWidget, public velko::BaseFocusable {
 public:
  RuleListStandIn() : BaseFocusable(this) {}
  // Binding Num2 makes "2" move focus here, while the tests reach the inspector with "3".
  std::optional<platform::key::Binding> GetFocusKeybind() const override { return internal::keybind::Num2; }
  // Renders nothing, because only its place in the focus order matters.
  std::string Render() override { return ""; }
};

class RuleTypeInspectorTest : public ScriptPiecesTest {
 protected:
  void SetUp() override {
    ScriptPiecesTest::SetUp();
    if (HasFatalFailure()) return;
    // Starting from the rule list's help context lets the tests see the inspector switch contexts
    // when it is focused and when it enters input mode.
    tipwell::SwitchContext(internal::route::help::ScriptEditorRulesList);
    inspector = rti::New();
    ruleList = std::make_shared<RuleListStandIn>();
    editor.Add(ruleList.get());
    editor.Add(inspector.get());
    editor.Focus(0);
    Run(inspector->Init());
    // 40x30 is the size that the empty-pane test checks the rendered text against.
    inspector->Resize(velko::Size{40, 30});
    // Requests made during Init are dropped, so codesRequested sees only what the test body asks
    // for.
    ClearRequests();
  }

  // Keys through the editor's focus manager; the last command's message is kept.
  void press(const std::string& key) {
    // Unlike the base fixture, keys go through the editor's focus manager, and only the first
    // command is run, once, so the message it returns can be inspected in last.
    rt::KeyMsg msg;
    msg.Text = key;
    // Only single-character keys carry Runes and so count as typed text; named keys such as "tab"
    // carry only Text.
    if (key.size() == 1) msg.Runes = key;
    auto cmd = editor.Update(msg);
    last = cmd ? cmd() : rt::Msg{};
  }
  void keys(const std::vector<std::string>& list) {
    for (const auto& k : list) press(k);
  }
  void type(const std::string& text) {
    for (char c : text) press(std::string(1, c));
  }
  std::string shown() { return platform::style::Strip(inspector->Render()); }
  // With no rows this gives an empty list, so comparisons never have to test has_value first.
  Params values() { return inspector->GetItemsData().value_or(Params{}); }
  // Each request since the last clear must be for a parameter structure; their Code query values
  // are returned in the order they were sent.
  std::vector<std::string> codesRequested() {
    std::vector<std::string> out;
    for (const auto& r : Requests()) {
      EXPECT_EQ(r.path, "/script/ruleTypeParamStruct");
      out.push_back(r.Query("Code"));
    }
    return out;
  }

  std::shared_ptr<rti::Widget> inspector;
  std::shared_ptr<RuleListStandIn> ruleList;
  velko::FocusManager editor;
  rt::Msg last;
};

TEST_F(RuleTypeInspectorTest, AfterInitAndForARuleTypeWithoutParameters) {
  // The empty code and "All" both end with no parameters, but only "All" reaches the server, as
  // the request check after the loop shows.
  for (const char* code : {"", "All"}) {
    SCOPED_TRACE(code);
    // The result is an error, so an empty optional means the load succeeded; nullptr means there
    // is no stored parameter list.
    EXPECT_FALSE(inspector->SetRuleType(code, nullptr).has_value());
    EXPECT_TRUE(inspector->IsEmpty());
    EXPECT_FALSE(inspector->IsActive());
    EXPECT_FALSE(inspector->GetItemsData().has_value());
    EXPECT_TRUE(inspector->HoldsRuleType(code));
    const std::string s = shown();
    EXPECT_THAT(s, HasSubstr("No parameters"));
    // Even with no rows, the rendered pane fills the whole 40x30 size.
    EXPECT_EQ(platform::style::Height(s), 30);
    EXPECT_EQ(platform::style::Width(s), 40);
  }
  EXPECT_EQ(codesRequested(), std::vector<std::string>{"All"});

  // The focus key still reaches the inactive pane; editing selects nothing and esc leaves again.
  keys({"3", "e"});
  EXPECT_TRUE(inspector->IsInputting());
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRuleInspector);
  keys({"x", "esc"});
  EXPECT_FALSE(inspector->IsInputting());
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRuleInspectorNormalMode);
}

TEST_F(RuleTypeInspectorTest, ValuesTakenFromTheStoredParameters) {
  struct Case {
    std::string name;
    Params stored;
    bool none = false;
    Params want;
  };
  // mana_check's rows are cmp, amount and note in that order, and results follow that order, not
  // the stored one. Without stored values, cmp takes its first key "lt" and the text rows stay
  // empty. Among duplicates the first entry wins. Identifiers must match case exactly, unknown
  // ones vanish, and a choice must be given by its key, so the display text "Greater than" falls
  // back to the first key.
  const Case cases[] = {
      {"no stored list", {}, true, {{"cmp", "lt"}, {"amount", ""}, {"note", ""}}},
      {"stored values",
       {{"amount", "30"}, {"cmp", "gt"}, {"note", "n"}},
       false,
       {{"cmp", "gt"}, {"amount", "30"}, {"note", "n"}}},
      {"the first of two entries wins",
       {{"amount", "1"}, {"amount", "2"}},
       false,
       {{"cmp", "lt"}, {"amount", "1"}, {"note", ""}}},
      {"letter case matters", {{"Amount", "9"}, {"CMP", "gt"}}, false, {{"cmp", "lt"}, {"amount", ""}, {"note", ""}}},
      {"unknown identifiers are dropped", {{"percent", "40"}}, false, {{"cmp", "lt"}, {"amount", ""}, {"note", ""}}},
      {"a choice outside the keys becomes the first",
       {{"cmp", "Greater than"}},
       false,
       {{"cmp", "lt"}, {"amount", ""}, {"note", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the first case passes nullptr; the other cases pass a list even when it matches
    // nothing.
    EXPECT_FALSE(inspector->SetRuleType("mana_check", c.none ? nullptr : &c.stored).has_value());
    EXPECT_TRUE(inspector->IsActive());
    EXPECT_TRUE(inspector->HoldsRuleType("mana_check"));
    EXPECT_EQ(values(), c.want);
  }
}

// A choice row shows the display text of its stored key ("Equal to" for "eq") and never the key
// itself.
TEST_F(RuleTypeInspectorTest, RowsShowNamesAndChoiceTexts) {
  const Params stored{{"cmp", "eq"}, {"amount", "12"}};
  ASSERT_FALSE(inspector->SetRuleType("mana_check", &stored).has_value());
  const std::string s = shown();
  EXPECT_THAT(s, HasSubstr("Comparison"));
  EXPECT_THAT(s, HasSubstr("Equal to"));
  EXPECT_THAT(s, Not(HasSubstr(" eq ")));
  EXPECT_THAT(s, HasSubstr("Amount"));
  EXPECT_THAT(s, HasSubstr("12"));
  EXPECT_THAT(s, HasSubstr("Note"));
  EXPECT_LT(s.find("Comparison"), s.find("Amount"));
  EXPECT_LT(s.find("Amount"), s.find("Note"));
}

TEST_F(RuleTypeInspectorTest, EditingRows) {
  ASSERT_FALSE(inspector->SetRuleType("mana_check", nullptr).has_value());
  // ShowAll is set first to show that focusing keeps it and entering input mode resets it.
  tipwell::ShowAll = true;
  keys({"3"});
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRuleInspectorNormalMode);
  EXPECT_TRUE(tipwell::ShowAll);
  // Outside input mode nothing changes.
  keys({"right", "x"});
  EXPECT_EQ(values(), (Params{{"cmp", "lt"}, {"amount", ""}, {"note", ""}}));

  keys({"e"});
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRuleInspector);
  EXPECT_FALSE(tipwell::ShowAll);
  keys({"right"});
  EXPECT_EQ(values()[0].Value, "eq");
  keys({"right", "right", "right"});
  EXPECT_EQ(values()[0].Value, "gt");
  EXPECT_THAT(shown(), HasSubstr("Greater than"));
  keys({"left", "left", "left", "left"});
  EXPECT_EQ(values()[0].Value, "lt");
  // A choice row ignores typed characters, so "x" and "1" leave "lt".
  keys({"x", "1"});
  EXPECT_EQ(values()[0].Value, "lt");

  // Tab moves to the amount text row, which takes every typed character as it is, including "/",
  // space and "?".
  keys({"tab"});
  type("1/2 3e?");
  EXPECT_EQ(values()[1].Value, "1/2 3e?");
  keys({"backspace"});
  EXPECT_EQ(values()[1].Value, "1/2 3e");

  // Two tabs from amount pass note and wrap to cmp, where right turns "lt" into "eq"; shift+tab
  // from the first row wraps back to note.
  keys({"tab", "tab"});
  keys({"right"});
  EXPECT_EQ(values()[0].Value, "eq");  // wrapped to the first row
  keys({"shift+tab"});
  type("n");
  EXPECT_EQ(values()[2].Value, "n");  // and back to the last

  keys({"esc"});
  EXPECT_FALSE(inspector->IsInputting());
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRuleInspectorNormalMode);
  // Outside input mode the typed letters reach no row, so the values stay as they were edited.
  type("zz");
  EXPECT_EQ(values(), (Params{{"cmp", "eq"}, {"amount", "1/2 3e"}, {"note", "n"}}));

  // Entering again starts on the first row.
  keys({"e", "right"});
  EXPECT_EQ(values()[0].Value, "gt");
}

// With one row, tab and shift+tab both land on that row again, so "4" and "0" both go into
// percent, giving "40".
TEST_F(RuleTypeInspectorTest, SingleRowKeepsItsSelection) {
  ASSERT_FALSE(inspector->SetRuleType("hp_below", nullptr).has_value());
  keys({"3", "e", "tab"});
  type("4");
  keys({"shift+tab"});
  type("0");
  EXPECT_EQ(values(), (Params{{"percent", "40"}}));
}

TEST_F(RuleTypeInspectorTest, CtrlEAsksForTheRuleListAndChangesNothing) {
  ASSERT_FALSE(inspector->SetRuleType("target_kind", nullptr).has_value());
  keys({"3"});
  // In the second round, right moves kind to "humanoid" before ctrl+e, which leaves both the
  // values and input mode as they were.
  for (bool input : {false, true}) {
    SCOPED_TRACE(input);
    if (input) keys({"e", "right"});
    const Params before = values();
    press("ctrl+e");
    const auto* msg = rt::As<rti::FocusRuleListMsg>(last);
    EXPECT_NE(msg, nullptr);
    EXPECT_EQ(values(), before);
    EXPECT_EQ(inspector->IsInputting(), input);
  }
  EXPECT_EQ(values(), (Params{{"kind", "humanoid"}}));
}

TEST_F(RuleTypeInspectorTest, FailedLoadHoldsNoRows) {
  const Params stored{{"kind", "beast"}};
  ASSERT_FALSE(inspector->SetRuleType("target_kind", &stored).has_value());
  // The next parameter-structure request gets a 500 with a server message, so the load of hp_below
  // fails.
  ASSERT_TRUE(Next("GET", "/script/ruleTypeParamStruct",
                   {.status = 500, .body = R"({"Errors":[{"Message":"Parameters are resting"}]})"}));
  const auto err = inspector->SetRuleType("hp_below", nullptr);
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->Text, "Parameters are resting");
  // Neither rule type's rule may take these rows.
  EXPECT_TRUE(inspector->IsEmpty());
  EXPECT_FALSE(inspector->GetItemsData().has_value());
  EXPECT_FALSE(inspector->HoldsRuleType("target_kind"));
  EXPECT_FALSE(inspector->HoldsRuleType("hp_below"));
  EXPECT_FALSE(inspector->IsActive());

  // An unknown rule type (404 with a message) fails the same way; a status without messages too.
  EXPECT_EQ(inspector->SetRuleType("nope", nullptr)->Text, "Rule type not found");
  ASSERT_TRUE(Next("GET", "/script/ruleTypeParamStruct", {.status = 500, .body = ""}));
  // A 500 with an empty body has no messages to show, so a generic text is used.
  EXPECT_EQ(inspector->SetRuleType("hp_below", nullptr)->Text, "Unexpected server response");

  // The next successful load is used again.
  EXPECT_FALSE(inspector->SetRuleType("hp_below", nullptr).has_value());
  EXPECT_TRUE(inspector->HoldsRuleType("hp_below"));
  EXPECT_EQ(values(), (Params{{"percent", ""}}));
}

// Nothing is cached: loading the same code twice sends two requests, and the empty code sends
// none.
TEST_F(RuleTypeInspectorTest, EveryLoadAsksTheServer) {
  ASSERT_FALSE(inspector->SetRuleType("hp_below", nullptr).has_value());
  ASSERT_FALSE(inspector->SetRuleType("hp_below", nullptr).has_value());
  ASSERT_FALSE(inspector->SetRuleType("", nullptr).has_value());
  EXPECT_EQ(codesRequested(), (std::vector<std::string>{"hp_below", "hp_below"}));
}

// Six text rows of Type 1, with no possible values, named "Field 1" to "Field 6" with identifiers
// f1 to f6.
TEST_F(RuleTypeInspectorTest, PagingWithManyRows) {
  std::string body = "[";
  for (int i = 1; i <= 6; ++i) {
    if (i > 1) body += ",";
    body += R"({"Name":"Field )" + std::to_string(i) + R"(","Identifier":"f)" + std::to_string(i) +
            R"(","Type":1,"PossibleValues":[]})";
  }
  body += "]";
  ASSERT_TRUE(Next("GET", "/script/ruleTypeParamStruct", {.status = 200, .body = body}));
  ASSERT_FALSE(inspector->SetRuleType("hp_below", nullptr).has_value());
  inspector->Resize(velko::Size{40, 14});
  // Content height 12, less the dots line: two rows of 4 per page, three pages.
  std::string s = shown();
  EXPECT_THAT(s, HasSubstr("Field 1"));
  EXPECT_THAT(s, HasSubstr("Field 2"));
  EXPECT_THAT(s, Not(HasSubstr("Field 3")));
  EXPECT_THAT(s, HasSubstr("•••"));
  // Two tabs from row 0 select Field 3, which is on the second page, so the page turns and Field 1
  // leaves the view.
  keys({"3", "e", "tab", "tab"});
  s = shown();
  EXPECT_THAT(s, HasSubstr("Field 3"));
  EXPECT_THAT(s, Not(HasSubstr("Field 1")));
  // From Field 3, three shift+tabs go to Field 2, then Field 1, then wrap to Field 6 on the last
  // page.
  keys({"shift+tab", "shift+tab", "shift+tab"});
  EXPECT_THAT(shown(), HasSubstr("Field 6"));
}

// The sizes are fixed: the setters leave the minimum at 1x4 and the preferred size at 1x12.
TEST_F(RuleTypeInspectorTest, SizesAndFrame) {
  EXPECT_EQ(inspector->GetMinSize(), (velko::Size{1, 4}));
  EXPECT_EQ(inspector->GetPreferredSize(), (velko::Size{1, 12}));
  inspector->SetMinSize(velko::Size{9, 9});
  inspector->SetPreferredSize(velko::Size{9, 9});
  EXPECT_EQ(inspector->GetMinSize(), (velko::Size{1, 4}));
  EXPECT_EQ(inspector->GetPreferredSize(), (velko::Size{1, 12}));
}

}  // namespace
}  // namespace scripttest
