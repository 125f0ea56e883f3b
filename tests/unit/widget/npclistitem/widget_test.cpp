/*
 * Tests the NPC list row, which draws a four-line framed box: a name line followed by the race
 * line. The name line shows Name when it is set, otherwise the first and last names joined by a
 * space. Long text is cut with "…", and focus changes only the styling.
 */
#include "widget/npclistitem/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/style/style.h"

namespace widget::npclistitem {
namespace {

namespace st = platform::style;

TEST(NpcRowTest, NameOrFirstAndLastNameOverTheRace) {
  st::SetColorProfile(st::Profile::NoColor);
  struct Case {
    std::string first, last, name, shown, hidden;
  };
  // A non-empty Name wins, so "Brisk" is absent; an empty Name gives "Hesk Varrow"; with all names
  // empty only a space follows the frame.
  const std::vector<Case> cases = {
      {"Orla", "Brisk", "Orla the Innkeeper", "│Orla the Innkeeper", "Brisk"},
      {"Hesk", "Varrow", "", "│Hesk Varrow", "the"},
      {"", "", "", "│ ", "the"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    core::data::api::NpcResponse npc;
    npc.FirstName = c.first;
    npc.LastName = c.last;
    npc.Name = c.name;
    npc.RaceName = "Elf of nowhere";
    Widget row(npc);
    // Given 12 rows, the row still takes 4: the top frame, name, race and bottom frame.
    row.Resize({30, 12});
    EXPECT_EQ(row.GetSize(), (velko::Size{30, 4}));
    const std::string text = st::Strip(row.Render());
    const auto second = text.find('\n') + 1;
    const std::string nameLine = text.substr(second, text.find('\n', second) - second);
    EXPECT_TRUE(nameLine.starts_with(c.shown)) << text;
    EXPECT_EQ(nameLine.find(c.hidden), std::string::npos) << text;
    EXPECT_NE(text.find("│Elf of nowhere"), std::string::npos) << text;
    EXPECT_EQ(row.FilterValue(), "");
  }
}

TEST(NpcRowTest, ALongNameIsCutAndTheRowStaysFourHigh) {
  st::SetColorProfile(st::Profile::NoColor);
  // Width 14 leaves 12 inner columns, so each line keeps 11 characters plus "…".
  Widget row(core::data::api::NpcResponse{1, "", "", "Bartholomew the Long-Winded", "Exceedingly Rare Race", ""});
  row.Resize({14, 4});
  const std::string text = st::Strip(row.Render());
  EXPECT_EQ(st::Height(text), 4) << text;
  EXPECT_NE(text.find("│Bartholomew…│"), std::string::npos) << text;
  EXPECT_NE(text.find("│Exceedingly…│"), std::string::npos) << text;
}

TEST(NpcRowTest, TheRowUnderTheCursorHasTheFocusedFrame) {
  // TrueColor makes the frame styles emit escape codes, so a focus change shows up in the raw
  // output.
  st::SetColorProfile(st::Profile::TrueColor);
  Widget row(core::data::api::NpcResponse{1, "A", "B", "", "Nyman", ""});
  row.Resize({20, 4});
  const std::string blurred = row.Render();
  row.OnFocus();
  const std::string focused = row.Render();
  EXPECT_NE(focused, blurred);
  // Blurring restores exactly the output drawn before focus.
  row.OnBlur();
  EXPECT_EQ(row.Render(), blurred);
}

}  // namespace
}  // namespace widget::npclistitem
