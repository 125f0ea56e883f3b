/*
 * Checks a framed list row that shows a character's full name, "race - gender" and, when
 * ShowLocation is set, a location line. The fixture forces true-colour output and initialises the
 * screen before each test, then restores the detected colour profile, so a colour choice made here
 * does not carry into other tests. Each row is made by Constructor from a Data record, given a
 * size with Resize and checked through its stripped render.
 */
#include "widget/characterbasiclistitem/widget.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/style/style.h"
#include "velko/screen.h"

namespace widget::characterbasiclistitem {
namespace {

namespace st = platform::style;

// A fixed record with ID 7, so each test changes one field from a known base.
Data character(bool showLocation) {
  Data d;
  d.ID = 7;
  d.FirstName = "Aldric";
  d.LastName = "Venn";
  d.RaceName = "Nyman";
  d.Gender = "Male";
  d.LocationName = "Harbor";
  d.ShowLocation = showLocation;
  return d;
}

class CharacterRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    st::SetColorProfile(st::Profile::TrueColor);
    velko::Init();
  }
  void TearDown() override { st::SetColorProfile(st::DetectColorProfile()); }
};

TEST_F(CharacterRowTest, LocationLineDecidesTheHeight) {
  for (bool show : {false, true}) {
    SCOPED_TRACE(show);
    auto row = Constructor(character(show));
    row->Resize({40, 20});
    // The width of the request is kept but the height follows the content: asked for 20 rows, the
    // row takes 4 without the location line and 5 with it.
    EXPECT_EQ(row->GetSize(), (velko::Size{40, show ? 5 : 4}));
    const std::string drawn = st::Strip(row->Render());
    EXPECT_EQ(st::Height(drawn), show ? 5 : 4);
    EXPECT_EQ(st::Width(drawn), 40);
    EXPECT_NE(drawn.find("Aldric Venn"), std::string::npos);
    EXPECT_NE(drawn.find("Nyman - Male"), std::string::npos);
    EXPECT_EQ(drawn.find("Harbor") != std::string::npos, show);
  }
}

// A row is as tall as its lines whatever their length: a name or place wider than the row ends in "…".
TEST_F(CharacterRowTest, LongLinesEndInAnEllipsisInsteadOfWrapping) {
  Data d = character(true);
  d.LastName = "Venn-Ashcombe of the Saltmere Lighthouse";
  d.LocationName = "Eldmoor-upon-Three-Roads, Market Town of the Western Reach";
  auto row = Constructor(d);
  row->Resize({30, 20});
  const std::string drawn = st::Strip(row->Render());
  // Cutting rather than wrapping keeps the height at 5, the same as a row with short lines.
  EXPECT_EQ(st::Height(drawn), 5);
  EXPECT_EQ(st::Width(drawn), 30);
  EXPECT_NE(drawn.find("Aldric Venn-Ashcombe of the…"), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("Eldmoor-upon-Three-Roads, M…"), std::string::npos) << drawn;
}

TEST_F(CharacterRowTest, EmptyGenderKeepsTheSeparator) {
  Data d = character(false);
  d.Gender = "";
  auto row = Constructor(d);
  row->Resize({30, 4});
  // An empty gender still leaves the separator, so the line reads "Nyman - " rather than dropping
  // the dash.
  EXPECT_NE(st::Strip(row->Render()).find("Nyman - "), std::string::npos);
}

TEST_F(CharacterRowTest, FilterValueJoinsNameGenderRace) {
  const Data d{{.RaceName = "D", .FirstName = "A", .LastName = "B", .LocationName = "", .Gender = "C"}, {}};
  // FilterValue joins first name, last name, gender and race with single spaces, in that order,
  // whatever the field order in the record: here "A B C D".
  EXPECT_EQ(Constructor(d)->FilterValue(), "A B C D");
}

TEST_F(CharacterRowTest, StartsBlurredAndFollowsFocus) {
  auto row = Constructor(character(true));
  auto* w = dynamic_cast<Widget*>(row.get());
  ASSERT_NE(w, nullptr);
  const auto th = velko::GetTheme();
  // Styles are compared by what they render for "x", and the theme's blurred and focused styles
  // give the expected looks.
  auto look = [](const st::Style& s) { return s.Render("x"); };
  EXPECT_EQ(look(w->GetStyle()), look(th->Style(velko::theme::StyleBlurred)));
  w->OnFocus();
  EXPECT_EQ(look(w->GetStyle()), look(th->Style(velko::theme::StyleFocused)));
  w->OnBlur();
  EXPECT_EQ(look(w->GetStyle()), look(th->Style(velko::theme::StyleBlurred)));
}

TEST_F(CharacterRowTest, UpdateDataShowsTheNewRecord) {
  auto row = Constructor(character(false));
  Data d = character(false);
  d.FirstName = "Mira";
  row->UpdateData(d);
  row->Resize({30, 4});
  EXPECT_NE(st::Strip(row->Render()).find("Mira Venn"), std::string::npos);
  EXPECT_EQ(row->GetData().FirstName, "Mira");
  // UpdateData replaces the shown record; the ID stays 7 because the new record comes from the
  // same helper.
  EXPECT_EQ(row->GetData().ID, 7u);
}

}  // namespace
}  // namespace widget::characterbasiclistitem
