/*
 * Checks the script explorer row by building Data from the script() base, drawing it at a fixed
 * size and reading the stripped text line by line. Row 1 carries the name and a right column, and
 * row 2 carries the description and the active mark. The fixture clears the global cached
 * character info before and after each test, because that info alone decides whether the Active
 * mark is drawn. The tests cover the right column's wording, the active mark, the fixed four-line
 * height with its uneven column split, and the filter text.
 */
#include "widget/scriptexplorerlistitem/widget.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "internal/context/context.h"
#include "platform/style/style.h"
#include "velko/screen.h"

namespace widget::scriptexplorerlistitem {
namespace {

namespace st = platform::style;

// The ID {1, 2, 3} is the one TheCharactersActiveScriptIsMarked puts in the cached character info
// to make this script the active one.
Data script() {
  Data d;
  d.ID = {1, 2, 3};
  d.Name = "Careful";
  d.Description = "Heals";
  d.AuthorName = "rival";
  d.IsEditable = true;
  return d;
}

// std::getline drops a final empty piece, so a render ending in a newline adds no extra empty line
// to the count.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class ScriptRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    st::SetColorProfile(st::Profile::NoColor);
    velko::Init();
    // CachedCharacterInfo is shared by every row, so a value left by one test would mark the
    // script Active in the next.
    internal::context::CachedCharacterInfo.reset();
  }
  void TearDown() override {
    internal::context::CachedCharacterInfo.reset();
    // Restores the detected profile so that suites run after this one do not keep drawing without
    // colour.
    st::SetColorProfile(st::DetectColorProfile());
  }

  // The height of 9 is only an offer: the row keeps four lines whatever height it is given.
  static std::string draw(const Data& d, velko::Size size = {63, 9}) {
    auto row = Constructor(d);
    row->Resize(size);
    return st::Strip(row->Render());
  }
};

TEST_F(ScriptRowTest, RightColumnTellsOwnerOrVisibility) {
  struct Case {
    const char* name;
    bool editable;
    bool isPrivate;
    const char* author;
    const char* shown;
  };
  // Editable scripts show their visibility and other scripts show their author; an empty author
  // name is shown as "deleted user".
  for (const Case& c : std::vector<Case>{{"own public", true, false, "me", "Public"},
                                         {"own private", true, true, "me", "Private"},
                                         {"another player's", false, false, "rival", "Author : rival"},
                                         {"a deleted account's", false, true, "", "Author : deleted user"}}) {
    SCOPED_TRACE(c.name);
    Data d = script();
    d.IsEditable = c.editable;
    d.IsPrivate = c.isPrivate;
    d.AuthorName = c.author;
    d.IsDuplicated = true;  // changes nothing
    const auto drawn = lines(draw(d));
    // Exactly four lines, with the name and the right column sharing row 1 and the description on
    // row 2.
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_NE(drawn[1].find("Careful"), std::string::npos);
    EXPECT_NE(drawn[1].find(c.shown), std::string::npos) << drawn[1];
    EXPECT_NE(drawn[2].find("Heals"), std::string::npos);
  }
}

TEST_F(ScriptRowTest, TheCharactersActiveScriptIsMarked) {
  EXPECT_EQ(draw(script()).find("Active"), std::string::npos) << "no character information: no mark";
  core::data::api::CharacterInfoResponse info;
  info.ScriptID = {1, 2, 3};
  internal::context::CachedCharacterInfo = info;
  const auto drawn = lines(draw(script()));
  EXPECT_NE(drawn[2].find("Active"), std::string::npos);
  // {1, 2} is a prefix of the script's ID, and it still gives no mark, so the whole ID must match.
  info.ScriptID = {1, 2};
  internal::context::CachedCharacterInfo = info;
  EXPECT_EQ(draw(script()).find("Active"), std::string::npos);
}

TEST_F(ScriptRowTest, FourLinesHighWithTheOddCellOnTheLeft) {
  auto row = Constructor(script());
  row->Resize({43, 20});
  // A height of 20 is cut back to 4, while the width is kept as given.
  EXPECT_EQ(row->GetSize(), (velko::Size{43, 4}));
  // Content width 41: 21 cells on the left, 20 on the right.
  Data d = script();
  d.Name = std::string(21, 'n');
  const auto drawn = lines(draw(d, {43, 4}));
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(st::Width(drawn[1]), 43);
  // "│" takes several bytes in UTF-8, so its byte size is skipped rather than one character; the
  // next 21 bytes must be the name, filling the left half exactly.
  EXPECT_EQ(drawn[1].substr(std::string("│").size(), 21), std::string(21, 'n'));
}

TEST_F(ScriptRowTest, FilterValueIsNameBlankDescription) {
  Data d = script();
  // Name and description are joined by one space, and the space stays when either of them is
  // empty.
  EXPECT_EQ(Constructor(d)->FilterValue(), "Careful Heals");
  d.Description = "";
  EXPECT_EQ(Constructor(d)->FilterValue(), "Careful ");
  d.Name = "";
  d.Description = "Heals";
  EXPECT_EQ(Constructor(d)->FilterValue(), " Heals");
}

}  // namespace
}  // namespace widget::scriptexplorerlistitem
