/*
 * Checks the skills summary panel by feeding skills through UpdateData, sizing it with Resize and
 * comparing the content lines that rows() cuts out of the stripped render. Skills are grouped
 * under a Fighting heading until the first crafting skill; that skill and every skill after it,
 * fighting or not, go under Craftsmanship. Each skill line splits the inner width into three
 * blocks for the name, the progress and the level. When the lines overflow, one column is left for
 * the scroll arrows, and the preferred height follows the number of lines held.
 */
#include "widget/skillssummary/widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "internal/keybind/keybind.h"
#include "internal/theme/theme.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "support/unit.h"
#include "velko/screen.h"

namespace widget::skillssummary {
namespace {

namespace st = platform::style;
namespace rt = platform::runtime;
using core::data::api::CharacterSkillResponse;

// The content lines between the title rule and the bottom border, right blanks trimmed.
std::vector<std::string> rows(Widget& w) {
  std::vector<std::string> out;
  std::istringstream in(st::Strip(w.Render()));
  std::vector<std::string> all;
  for (std::string line; std::getline(in, line);) all.push_back(line);
  // Index 3 skips the top border, the title and the rule, and the loop stops before the bottom
  // border.
  for (std::size_t i = 3; i + 1 < all.size(); ++i) {
    std::string line = all[i];
    // Drop the frame's "│" on both sides.
    line = line.substr(3, line.size() - 6);
    // On an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
    // is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out.push_back(line);
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

CharacterSkillResponse skill(const std::string& name, bool fighting, int level = 1) {
  // Progress 10 of 100 is what rows show as "(10 / 100)".
  return {name, name, fighting, level, 10, 100};
}

class SkillsSummaryTest : public testsupport::WidgetTest {};

TEST_F(SkillsSummaryTest, RowsGroupedByTheFirstCraftingSkill) {
  struct Case {
    const char* name;
    std::vector<CharacterSkillResponse> skills;
    std::vector<std::string> want;
  };
  // 45 cells inside the frame: three blocks of 15, left-aligned, centred and right-aligned.
  const std::vector<Case> cases = {
      {"no skills: not even a title", {}, {}},
      {"fighting then crafting",
       {skill("Sword", true, 2), skill("Mining", false, 3)},
       {"Fighting", "  Sword          (10 / 100)            lvl. 2", "", "Craftsmanship",
        "  Mining         (10 / 100)            lvl. 3"}},
      {"no fighting skill",
       {skill("Mining", false)},
       {"Fighting", "", "Craftsmanship", "  Mining         (10 / 100)            lvl. 1"}},
      {"a fighting skill after a crafting one stays under crafts",
       {skill("Mining", false), skill("Sword", true)},
       {"Fighting", "", "Craftsmanship", "  Mining         (10 / 100)            lvl. 1",
        "  Sword          (10 / 100)            lvl. 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = New();
    w->UpdateData(c.skills);
    w->Resize({47, 12});
    EXPECT_EQ(rows(*w), c.want);
    // As tall as its lines with the frame, title and rule, or its minimum.
    EXPECT_EQ(w->GetPreferredSize().Height, std::max(5, static_cast<int>(c.want.size()) + 4));
  }
}

TEST_F(SkillsSummaryTest, ANameWiderThanItsColumnEndsInAnEllipsisAndKeepsItsRow) {
  auto w = New();
  w->UpdateData({skill("Swordsmanship", false, 2)});
  // 35 columns less the frame leaves 33, so each block is 11 wide; the 13-letter name is cut to
  // "Swordsma…" after its two-space indent, and the heading to "Craftsmans…".
  w->Resize({35, 12});  // columns of 11
  const std::vector<std::string> got = rows(*w);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[2], "Craftsmans…");
  EXPECT_EQ(got[3], "  Swordsma…(10 / 100)      lvl. 2");
}

TEST_F(SkillsSummaryTest, OverflowLeavesTheLastColumnToTheArrows) {
  auto w = New();
  std::vector<CharacterSkillResponse> skills;
  for (int i = 0; i < 6; ++i) skills.push_back(skill(std::string("S").append(std::to_string(i)), true));
  w->UpdateData(skills);
  // Seven lines in all: the Fighting heading and six fighting skills, with no crafting heading.
  // Height 6 less the frame, title and rule leaves two lines visible.
  w->Resize({47, 6});  // 2 visible lines of 7
  std::istringstream in(st::Strip(w->Render()));
  std::vector<std::string> all;
  for (std::string line; std::getline(in, line);) all.push_back(line);
  ASSERT_EQ(all.size(), 6u);
  // 44 cells for the content: blocks of 14, the arrow in the 45th.
  EXPECT_EQ(all[3], "│Fighting                                     │");
  EXPECT_EQ(all[4], "│  S0            (10 / 100)          lvl. 1  ↓│");
  // One line down puts the first skill at the top; the ↑ shows there because the heading is now
  // hidden above it.
  w->Update(testsupport::Key("down"));
  std::istringstream again(st::Strip(w->Render()));
  all.clear();
  for (std::string line; std::getline(again, line);) all.push_back(line);
  EXPECT_EQ(all[3], "│  S0            (10 / 100)          lvl. 1  ↑│");
  EXPECT_EQ(w->GetMinSize(), (velko::Size{15, 5}));
  // Preferred height is 4 plus the seven lines, whatever height the panel was last given.
  EXPECT_EQ(w->GetPreferredSize(), (velko::Size{30, 4 + 7}));
}

}  // namespace
}  // namespace widget::skillssummary
