// The characters at the location, and the road from them to the inspector and back.
#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "internal/route/route.h"
#include "pages_test.h"
#include "screen/characterinspector/screen.h"
#include "screen/characterlocationlist/screen.h"

namespace characterpages {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace inspection = screen::characterinspector::detail;

// Registers the real location list and inspector beside stub dashboard and mail editor screens,
// then starts on the dashboard and logs in. The dashboard is therefore the screen the list returns
// to on escape.
class CharacterLocationListTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    // A fatal failure aborts only the function it happens in, so this return keeps screens from
    // being registered on a harness whose setup already failed.
    if (HasFatalFailure()) return;
    list = screen::characterlocationlist::New();
    inspector = screen::characterinspector::New();
    velko::RegisterScreen(internal::route::CharacterLocationList, list);
    velko::RegisterScreen(internal::route::CharacterInspector, inspector);
    velko::RegisterScreen(internal::route::Dashboard, dashboard);
    velko::RegisterScreen(internal::route::MailEditor, mailEditor);
    // The dashboard is made current before the first switch to the list, so escape from the list
    // has a screen to go back to.
    SwitchTo(internal::route::Dashboard);
    LogIn();
  }

  velko::ScreenPtr list;
  // Kept as a member so tests can read the chosen character through inspection::CharacterID.
  velko::ScreenPtr inspector;
  // Stubs only count their entries and keep the last parameter, which is enough to see a
  // navigation reach them.
  std::shared_ptr<StubScreen> dashboard = std::make_shared<StubScreen>();
  std::shared_ptr<StubScreen> mailEditor = std::make_shared<StubScreen>();
};

TEST_F(CharacterLocationListTest, EnterInspectsTheChosenCharacterAndEscapeLeadsHome) {
  SwitchTo(internal::route::CharacterLocationList);
  // Entering the list costs exactly one request; the character list is loaded again on every
  // entry.
  EXPECT_EQ(Paths(), std::vector<std::string>{"GET /location/characters"});
  std::string page = Frame();
  EXPECT_THAT(page, HasSubstr("Characters around you"));
  EXPECT_THAT(page, HasSubstr("Brann Oakheart"));
  EXPECT_THAT(page, HasSubstr("Sela Quill"));
  EXPECT_THAT(page, Not(HasSubstr("Aldric"))) << "the player's own character is not listed";
  EXPECT_THAT(page, Not(HasSubstr("Mine copper"))) << "activities are not shown";
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::FilterSelectionListBasic);

  // One step down from the first row chooses Sela Quill, whom the fake server knows as ID 4, as
  // the checks below confirm.
  Press("down");
  Press("enter");
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterInspector);
  // ASSERT stops the test on an empty optional instead of comparing it with 4.
  ASSERT_TRUE(inspection::CharacterID(*inspector).has_value());
  EXPECT_EQ(inspection::CharacterID(*inspector), 4u);
  EXPECT_THAT(Frame(), HasSubstr("Sela Quill"));

  // The first escape leaves the inspector for the list, and only a second one leaves the list for
  // the dashboard.
  Press("esc");
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterLocationList);
  Press("esc");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Dashboard);
}

TEST_F(CharacterLocationListTest, NothingChosenGoesToTheInspectorAndStraightBack) {
  // The empty answer is queued for two requests, so the entry and the reload after the bounce back
  // both see no rows.
  ASSERT_TRUE(Next("GET", "/location/characters", {200, "[]", 2}));
  SwitchTo(internal::route::CharacterLocationList);
  // Dropping the entry's request leaves only what enter caused, which must be the list's reload
  // and no inspection call.
  ClearRequests();
  Press("enter");
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterLocationList);
  EXPECT_EQ(Paths(), std::vector<std::string>{"GET /location/characters"}) << "no inspection, the list reloaded";
}

TEST_F(CharacterLocationListTest, NOpensTheMailEditorUnlessItIsTypedIntoTheFilter) {
  SwitchTo(internal::route::CharacterLocationList);
  Press("/");
  // While the filter has the input, the letters of the typed text go into it, including its 'n's,
  // and do not switch screens.
  Type("nyman");
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterLocationList);
  // Enter applies the filter, which keeps Sela Quill's row and drops Brann's; after that, 'n' is a
  // screen key again.
  Press("enter");
  EXPECT_THAT(Frame(), Not(HasSubstr("Brann")));
  EXPECT_THAT(Frame(), HasSubstr("Sela Quill"));
  Press("n");
  EXPECT_EQ(velko::CurrentScreen, internal::route::MailEditor);
}

TEST_F(CharacterLocationListTest, AFailedLoadKeepsTheRows) {
  SwitchTo(internal::route::CharacterLocationList);
  // The first entry loaded rows; the second gets a 500, and its error is shown above the rows kept
  // from before.
  ASSERT_TRUE(Next("GET", "/location/characters", {500, R"({"Errors":[{"Message":"nobody here"}]})"}));
  SwitchTo(internal::route::CharacterLocationList);
  EXPECT_THAT(Frame(), HasSubstr("nobody here"));
  EXPECT_THAT(Frame(), HasSubstr("Brann Oakheart"));
}

}  // namespace
}  // namespace characterpages

namespace characterpages {
namespace {

// The hint is rendered anew in each frame, so a language switch shows without entering the page
// again.
TEST_F(CharacterLocationListTest, TheFilterHintFollowsTheLanguage) {
  SwitchTo(internal::route::CharacterLocationList);
  EXPECT_THAT(Frame(), HasSubstr("Press '/' to filter"));
  SetLanguage("de");
  EXPECT_THAT(Frame(), HasSubstr("Drücken Sie '/', um zu filtern"));
  SetLanguage("fr");
  EXPECT_THAT(Frame(), HasSubstr("Appuyez sur '/' pour filtrer"));
}

}  // namespace
}  // namespace characterpages
