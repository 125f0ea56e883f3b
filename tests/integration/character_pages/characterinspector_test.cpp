// The character inspector through the screen manager against the fake game server.
#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "pages_test.h"
#include "screen/characterinspector/screen.h"
#include "screen/charactersheet/screen.h"
#include "support/held_refresh.h"

namespace characterpages {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace inspection = screen::characterinspector::detail;

class CharacterInspectorTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    if (HasFatalFailure()) return;
    inspector = screen::characterinspector::New();
    velko::RegisterScreen(internal::route::CharacterInspector, inspector);
    velko::RegisterScreen(internal::route::CharacterSheet, screen::charactersheet::New());
    velko::RegisterScreen(internal::route::CharacterLocationList, list);
    velko::RegisterScreen(internal::route::Dashboard, std::make_shared<StubScreen>());
    SwitchTo(internal::route::CharacterLocationList);
  }

  // Enters the inspector from the list the way the list does: a switch with the list's exit value.
  rt::Cmd inspect(const std::any& param) {
    SwitchTo(internal::route::CharacterLocationList);
    list->exitParam = param;
    return velko::SwitchScreen(internal::route::CharacterInspector);
  }

  class ListScreen : public StubScreen {
   public:
    std::any OnExit() override { return exitParam; }
    std::any exitParam;
  };

  velko::ScreenPtr inspector;
  std::shared_ptr<ListScreen> list = std::make_shared<ListScreen>();
};

TEST_F(CharacterInspectorTest, WithoutAValidIDItGoesStraightBack) {
  LogIn();
  for (const std::any& param : {std::any(), std::any(std::uint64_t{0}), std::any(3), std::any(std::string("3"))}) {
    SCOPED_TRACE(param.type().name());
    inspect(param);
    EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterLocationList);
    EXPECT_FALSE(inspection::CharacterID(*inspector).has_value());
  }
  EXPECT_TRUE(Paths().empty());
}

TEST_F(CharacterInspectorTest, ShowsTheOtherCharacterWithoutMoneyOrInventoryKey) {
  LogIn();
  EXPECT_TRUE(inspect(std::uint64_t{3}));
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterInspector);
  const auto log = Requests();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].path, "/character/inspect");
  EXPECT_EQ(log[0].Query("characterID"), "3");
  EXPECT_EQ(log[1].path, "/data/equipmentSlots");
  EXPECT_EQ(log[2].path, "/task/inspect");
  EXPECT_EQ(log[2].Query("characterID"), "3");

  const std::string page = Frame();
  for (const char* text : {"Character inspector", "Brann Oakheart", "Mine copper", "Weapon    : Iron Sword", "Attack",
                           "14", "Mining", "esc back", "ctrl+c quit"}) {
    EXPECT_THAT(page, HasSubstr(text));
  }
  EXPECT_THAT(page, Not(HasSubstr("inventory")));
  EXPECT_THAT(page, Not(HasSubstr("Active script")));
  EXPECT_THAT(page, Not(HasSubstr("Power")));
  EXPECT_FALSE(tipwell::IsKeybindVisible(internal::keybind::KeyI));

  Press("i");
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterInspector);
  Press("pgdown");
  EXPECT_EQ(Frame(), page);
  Press("esc");
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterLocationList);

  // The sheet shows "i" again: leaving the context made every key visible.
  SwitchTo(internal::route::CharacterSheet);
  EXPECT_TRUE(tipwell::IsKeybindVisible(internal::keybind::KeyI));
  EXPECT_THAT(Frame(), HasSubstr("i inventory"));
}

// A failed inspection shows the failure alone: neither an empty record (before any character was shown)
// nor the character shown before, whose name, bars and task would pass for the one asked for.
TEST_F(CharacterInspectorTest, AFailedInspectionShowsTheFailureAndNoCharacter) {
  LogIn();
  struct Case {
    int status;
    std::string body;
    std::string error;
  };
  const Case cases[] = {{404, R"({"Errors":[{"Message":"Character not found"}]})", "Character not found"},
                        {404, "", "Unexpected server response"},
                        {500, "{}", "Unexpected server response"}};
  for (const bool shownBefore : {false, true}) {
    if (shownBefore) {
      inspect(std::uint64_t{3});
      ASSERT_TRUE(inspection::CharacterID(*inspector).has_value());
      ASSERT_THAT(Frame(), HasSubstr("Brann Oakheart"));
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "a character shown before " << shownBefore << ", status " << c.status);
      ClearRequests();
      ASSERT_TRUE(Next("GET", "/character/inspect", {c.status, c.body}));
      inspect(std::uint64_t{4});
      EXPECT_EQ(Paths(), std::vector<std::string>{"GET /character/inspect"}) << "no task refresh without a character";
      EXPECT_FALSE(inspection::CharacterID(*inspector).has_value());
      const std::string page = Frame();
      for (const char* text : {"Character inspector", c.error.c_str(), "esc back"}) EXPECT_THAT(page, HasSubstr(text));
      for (const char* text : {"Brann Oakheart", "HP", "MP", "Mine copper", "Iron Sword", "Attack", "Mining"})
        EXPECT_THAT(page, Not(HasSubstr(text)));

      // Nor does the ticker refresh one.
      ClearRequests();
      EXPECT_TRUE(velko::Update(velko::TickMsg{{}, inspection::TickerTag(*inspector)}));
      EXPECT_TRUE(Paths().empty());
    }
  }
  // A later success shows the character asked for.
  inspect(std::uint64_t{4});
  EXPECT_THAT(Frame(), HasSubstr("Sela Quill"));
  EXPECT_THAT(Frame(), Not(HasSubstr("Iron Sword")));
}

// The minute's task refresh asks on a worker: the box changes when its answer comes back, and an
// answer that comes back after the player left is dropped.
TEST_F(CharacterInspectorTest, TheTickerRefreshesTheInspectedCharactersTaskInTheBackground) {
  LogIn();
  inspect(std::uint64_t{3});
  auto heldTick = [this] {
    return testsupport::HeldRefresh(velko::Update(velko::TickMsg{{}, inspection::TickerTag(*inspector)}));
  };
  ClearRequests();
  ASSERT_TRUE(Next("GET", "/task/inspect", {200, R"({"Title":"Chop wood","IsRunning":true,"RemainingTimeHours":1})"}));
  rt::Msg held = heldTick();
  ASSERT_TRUE(held.has_value());
  const auto log = Requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].path, "/task/inspect");
  EXPECT_EQ(log[0].Query("characterID"), "3");
  EXPECT_THAT(Frame(), Not(HasSubstr("Chop wood")));
  Send(held);
  EXPECT_THAT(Frame(), HasSubstr("Chop wood"));

  ASSERT_TRUE(Next("GET", "/task/inspect", {200, R"({"Title":"Fell oak","IsRunning":true,"RemainingTimeHours":1})"}));
  held = heldTick();
  ASSERT_TRUE(held.has_value());
  inspect(std::uint64_t{3});
  Send(held);
  EXPECT_THAT(Frame(), Not(HasSubstr("Fell oak")));
}

}  // namespace
}  // namespace characterpages

namespace characterpages {
namespace {

TEST_F(CharacterInspectorTest, ASmallWindowKeepsTheHelpLine) {
  LogIn();
  SetWindowSize(80, 24);
  inspect(std::uint64_t{3});
  ASSERT_EQ(velko::CurrentScreen, internal::route::CharacterInspector);
  EXPECT_TRUE(Shows("ctrl+c quit")) << Frame();
  EXPECT_TRUE(Shows("Brann Oakheart")) << Frame();
  EXPECT_TRUE(Shows("Skills")) << Frame();
}

}  // namespace
}  // namespace characterpages

namespace characterpages {
namespace {

// At 80x24 the spacer under the title makes way while the inspected character's stats are cut, and the help
// names the keys that scroll the panels.
TEST_F(CharacterInspectorTest, AtHomeSizeTheSpacerGoesWhileTheStatsAreCut) {
  json stats = json::array({{{"Code", "hp"}, {"Name", "HP"}, {"Value", 50}, {"MaxValue", 90}},
                            {{"Code", "mp"}, {"Name", "MP"}, {"Value", 10}, {"MaxValue", 20}}});
  const char* codes[][2] = {{"ini", "Initiative"}, {"str", "Strength"}, {"int", "Intelligence"},
                            {"luk", "Luck"},       {"agi", "Agility"},  {"def", "Defense"}};
  for (const auto& code : codes) {
    stats.push_back({{"Code", code[0]}, {"Name", code[1]}, {"Value", 5}, {"MaxValue", 0}});
  }
  PatchCharacter(3, {{"Stats", stats}});
  LogIn();
  SetWindowSize(80, 24);
  inspect(std::uint64_t{3});
  ASSERT_EQ(velko::CurrentScreen, internal::route::CharacterInspector);
  const auto rows = Cells();
  ASSERT_GE(rows.size(), 2u);
  bool secondBlank = true;
  for (const auto& c : rows[1]) secondBlank = secondBlank && (c.grapheme == " " || c.grapheme.empty());
  EXPECT_FALSE(secondBlank) << "no spacer under the title\n" << Frame();
  EXPECT_TRUE(Shows("Brann Oakheart")) << Frame();
  EXPECT_TRUE(Shows("Strength")) << Frame();
  EXPECT_TRUE(Shows("↑/↓ scroll")) << Frame();
}

}  // namespace
}  // namespace characterpages
