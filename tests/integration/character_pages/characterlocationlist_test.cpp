// The characters at the location, and the road from them to the inspector and back.
#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "character_pages/fixture.h"
#include "screen/characterinspector/screen.h"
#include "screen/characterlocationlist/screen.h"

namespace characterpages {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class CharacterLocationListTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    list = screen::characterlocationlist::New();
    inspector = screen::characterinspector::New();
    velko::RegisterScreen("characterlocationlist", list);
    velko::RegisterScreen("characterinspector", inspector);
    velko::RegisterScreen("dashboard", dashboard);
    velko::RegisterScreen("maileditor", mailEditor);
    velko::SwitchScreen("dashboard");
    login();
  }

  std::shared_ptr<screen::characterlocationlist::Screen> list;
  std::shared_ptr<screen::characterinspector::Screen> inspector;
  std::shared_ptr<StubScreen> dashboard = std::make_shared<StubScreen>();
  std::shared_ptr<StubScreen> mailEditor = std::make_shared<StubScreen>();
};

TEST_F(CharacterLocationListTest, EnterInspectsTheChosenCharacterAndEscapeLeadsHome) {
  velko::SwitchScreen("characterlocationlist");
  EXPECT_EQ(paths(), std::vector<std::string>{"/location/characters"});
  std::string page = frame();
  EXPECT_THAT(page, HasSubstr("Characters around you"));
  EXPECT_THAT(page, HasSubstr("Brann Oakheart"));
  EXPECT_THAT(page, HasSubstr("Sela Quill"));
  EXPECT_THAT(page, Not(HasSubstr("Aldric"))) << "the player's own character is not listed";
  EXPECT_THAT(page, Not(HasSubstr("Mine copper"))) << "activities are not shown";
  EXPECT_EQ(tipwell::CurrentContext(), "filterSelectionListBasic");

  press("down");
  press("enter");
  EXPECT_EQ(velko::CurrentScreen, "characterinspector");
  ASSERT_TRUE(inspector->Character().has_value());
  EXPECT_EQ(inspector->Character()->ID, 4u);
  EXPECT_THAT(frame(), HasSubstr("Sela Quill"));

  press("esc");
  EXPECT_EQ(velko::CurrentScreen, "characterlocationlist");
  press("esc");
  EXPECT_EQ(velko::CurrentScreen, "dashboard");
}

TEST_F(CharacterLocationListTest, NothingChosenGoesToTheInspectorAndStraightBack) {
  ASSERT_TRUE(next("GET", "/location/characters", 200, "[]", 2));
  velko::SwitchScreen("characterlocationlist");
  ASSERT_TRUE(server_->ClearRequests());
  press("enter");
  EXPECT_EQ(velko::CurrentScreen, "characterlocationlist");
  EXPECT_EQ(paths(), std::vector<std::string>{"/location/characters"}) << "no inspection, the list reloaded";
}

TEST_F(CharacterLocationListTest, NOpensTheMailEditorUnlessItIsTypedIntoTheFilter) {
  velko::SwitchScreen("characterlocationlist");
  press("/");
  type("nyman");
  EXPECT_EQ(velko::CurrentScreen, "characterlocationlist");
  press("enter");
  EXPECT_THAT(frame(), Not(HasSubstr("Brann")));
  EXPECT_THAT(frame(), HasSubstr("Sela Quill"));
  press("n");
  EXPECT_EQ(velko::CurrentScreen, "maileditor");
}

TEST_F(CharacterLocationListTest, AFailedLoadKeepsTheRows) {
  velko::SwitchScreen("characterlocationlist");
  ASSERT_TRUE(next("GET", "/location/characters", 500, R"({"Errors":[{"Message":"nobody here"}]})"));
  velko::SwitchScreen("characterlocationlist");
  EXPECT_THAT(frame(), HasSubstr("nobody here"));
  EXPECT_THAT(frame(), HasSubstr("Brann Oakheart"));
}

}  // namespace
}  // namespace characterpages
