/*
 * Tests the templated selector over a small value type whose RenderValue gives the text drawn.
 * three() builds a selector with keys "12", "24" and "48" in that order, each mapped to its
 * Duration. The tests cover key stepping with and without looping, selecting by position, key or
 * value, how replacing the values clamps the selection, how it renders with and without controls
 * or focus, and how a long value is cut.
 */
#include "widget/multivalueselector/widget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/style/style.h"
#include "support/keys.h"
#include "velko/focus_manager.h"

namespace widget::multivalueselector {
namespace {

using testsupport::Key;

namespace rt = platform::runtime;

// The selector draws values through RenderValue. Hours 96 shares the text of 48 so that selection
// by text can be tested, and hours 1 gives a text too long for the test rows.
struct Duration {
  int hours = 0;
  [[nodiscard]] std::string RenderValue() const {
    switch (hours) {
      case 12:
        return "12 hours";
      case 24:
        return "1 day";
      case 48:
      case 96:  // shares its text with 48
        return "2 days";
      case 1:
        return "Greater than or equal to";
      default:
        // Any other hours, including the zero value's 0, renders as empty text.
        return "";
    }
  }
};

// The key list fixes the order of the values, and the map gives the value for each key.
std::shared_ptr<Widget<Duration>> three() {
  auto s = New<Duration>();
  s->SetValues({"12", "24", "48"}, {{"12", {12}}, {"24", {24}}, {"48", {48}}});
  return s;
}

TEST(MultiValueSelectorTest, Stepping) {
  struct Case {
    bool looping;
    int start;
    std::vector<std::string> keys;
    int hours;
  };
  // At the last index, "right" stays put unless looping wraps it to the first, and "left" at index
  // 0 does the same in reverse; "h" and "l" step like the arrows, and "x" is ignored. Update
  // returns false for every key.
  const Case cases[] = {
      {false, 2, {"right"}, 48}, {true, 2, {"right"}, 12},           {false, 0, {"left"}, 12},
      {true, 0, {"left"}, 48},   {false, 0, {"right", "right"}, 48}, {false, 1, {"h", "l", "x"}, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "looping " << c.looping << " from " << c.start);
    auto s = three();
    s->Looping = c.looping;
    s->SetSelected(c.start);
    for (const auto& k : c.keys) EXPECT_FALSE(s->Update(Key(k)));
    EXPECT_EQ(s->GetSelectedValue().hours, c.hours);
  }
  // With no values at all, stepping either way, even with looping on, leaves the zero value.
  auto empty = New<Duration>();
  empty->Looping = true;
  empty->Update(Key("right"));
  empty->Update(Key("left"));
  EXPECT_EQ(empty->GetSelectedValue().hours, 0);
}

TEST(MultiValueSelectorTest, Selecting) {
  struct Case {
    std::string name;
    std::function<void(Widget<Duration>&)> act;
    int hours;
  };
  // Each case starts on index 2 (48). A negative position, a position past the end, an unknown key
  // and an unknown value all leave hours at 48. Duration{96} selects 48 because the match goes by
  // the rendered text "2 days".
  const Case cases[] = {
      {"position", [](auto& s) { s.SetSelected(1); }, 24},
      {"negative position", [](auto& s) { s.SetSelected(-1); }, 48},
      {"position past the end", [](auto& s) { s.SetSelected(3); }, 48},
      {"key", [](auto& s) { s.SetSelectedKey("12"); }, 12},
      {"unknown key", [](auto& s) { s.SetSelectedKey("13"); }, 48},
      {"value", [](auto& s) { s.SetSelectedValue(Duration{24}); }, 24},
      {"value by its text alone", [](auto& s) { s.SetSelectedValue(Duration{96}); }, 48},
      {"unknown value", [](auto& s) { s.SetSelectedValue(Duration{7}); }, 48},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = three();
    s->SetSelected(2);
    c.act(*s);
    EXPECT_EQ(s->GetSelectedValue().hours, c.hours);
  }
}

TEST(MultiValueSelectorTest, NewValuesClampTheSelection) {
  auto s = three();
  s->SetSelected(2);
  // Shrinking to two values clamps index 2 to 1 (24). Emptying the values gives the zero value,
  // and refilling them starts at index 0 (12).
  s->SetValues({"12", "24"}, {{"12", {12}}, {"24", {24}}});
  EXPECT_EQ(s->GetSelectedValue().hours, 24);
  s->SetValues({}, {});
  EXPECT_EQ(s->GetSelectedValue().hours, 0);
  s->SetValues({"12", "24", "48"}, {{"12", {12}}, {"24", {24}}, {"48", {48}}});
  EXPECT_EQ(s->GetSelectedValue().hours, 12);
  s->SetSelected(1);
  s->SetValues({"12", "24", "48"}, {{"12", {12}}, {"24", {24}}, {"48", {48}}});
  EXPECT_EQ(s->GetSelectedValue().hours, 24);  // an index that still fits stays
  // A key list that names a value the map lacks gives the zero value.
  s->SetValues({"12", "99"}, {{"12", {12}}, {"24", {24}}});
  s->SetSelected(1);
  EXPECT_EQ(s->GetSelectedValue().hours, 0);
}

TEST(MultiValueSelectorTest, RenderAndFocus) {
  auto s = three();
  s->SetSelected(1);
  s->Resize(velko::Size{20, 3});
  std::string out = platform::style::Strip(s->Render());
  // Width 20 leaves 18 columns inside the frame: "< " and " >" take 4, and the 5-column "1 day" is
  // centred in the remaining 14 with 4 spaces before it and 5 after.
  EXPECT_EQ(out, "╭──────────────────╮\n│< " + std::string(4, ' ') + "1 day" + std::string(5, ' ') +
                     " >│\n╰──────────────────╯");
  // The minimum and preferred sizes do not depend on the values: 1x1 and 1x3.
  EXPECT_EQ(s->GetMinSize(), (velko::Size{1, 1}));
  EXPECT_EQ(s->GetPreferredSize(), (velko::Size{1, 3}));

  s->ShowControls = false;
  out = platform::style::Strip(s->Render());
  EXPECT_THAT(out, testing::Not(testing::HasSubstr("<")));
  EXPECT_THAT(out, testing::HasSubstr("1 day"));

  auto empty = New<Duration>();
  empty->Resize(velko::Size{12, 3});
  // With no values, the 10 inner columns hold "< ", 6 spaces and " >".
  EXPECT_EQ(platform::style::Strip(empty->Render()), "╭──────────╮\n│<        >│\n╰──────────╯");

  // Focus swaps only the looks in use.
  s->ShowControls = true;
  s->Style.FocusedWidget = platform::style::Style().Bold();
  s->Style.FocusedControl = platform::style::Style();
  s->Style.FocusedValue = platform::style::Style();
  // The base style is captured before focus; after focus GetStyle must still render the same, even
  // though the focused styles were set.
  const auto baseStyle = s->GetStyle().Render("x");
  velko::FocusManager fm;
  fm.Add(s.get());
  fm.Focus(0);
  EXPECT_EQ(s->GetStyle().Render("x"), baseStyle);
  EXPECT_EQ(s->GetSelectedValue().hours, 24);
  // While focused, the frame is gone and only the 18-column row of controls and the centred value
  // is drawn; blurring brings the frame back.
  EXPECT_EQ(platform::style::Strip(s->Render()), "< " + std::string(4, ' ') + "1 day" + std::string(5, ' ') + " >");
  fm.BlurCurrent();
  EXPECT_THAT(platform::style::Strip(s->Render()), testing::HasSubstr("╭"));
}

// A value wider than the row ends in "…" on the selector's one row, whatever rows it is given: its height never
// follows the value, so a form that holds it keeps to the rows it declared.
TEST(MultiValueSelectorTest, ALongValueIsCutOnItsOneRow) {
  auto s = New<Duration>();
  // Value 1 renders as "Greater than or equal to", which is wider than every row tested below.
  s->SetValues({"1", "12"}, {{"1", {1}}, {"12", {12}}});
  struct Case {
    velko::Size size;
    bool controls;
    std::string row;
  };
  // Width 13 leaves 11 inner columns: with controls, 7 are left for "Greate…", and without them
  // all 11 hold "Greater th…". At widths 6 and 5 the arrows make way and the cut text fills the
  // inside. Height 6 still draws a single row.
  for (const Case& c :
       {Case{{13, 3}, true, "│< Greate… >│"}, Case{{13, 3}, false, "│Greater th…│"}, Case{{6, 3}, true, "│Gre…│"},
        Case{{5, 3}, true, "│Gr…│"}, Case{{13, 6}, true, "│< Greate… >│"}}) {
    SCOPED_TRACE(testing::Message() << c.size.Width << "x" << c.size.Height);
    s->ShowControls = c.controls;
    s->Resize(c.size);
    const std::string out = platform::style::Strip(s->Render());
    // The drawn height stays 3, whatever rows were given.
    EXPECT_EQ(platform::style::Height(out), 3) << out;
    EXPECT_LE(platform::style::Width(out), c.size.Width) << out;
    EXPECT_NE(out.find(c.row), std::string::npos) << out;
    EXPECT_EQ(s->GetMinSize(), (velko::Size{1, 1}));
    EXPECT_EQ(s->GetPreferredSize(), (velko::Size{1, 3}));
  }
}

}  // namespace
}  // namespace widget::multivalueselector
