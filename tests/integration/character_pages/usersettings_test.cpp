// The user settings through the screen manager against the fake game server.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "pages_test.h"
#include "screen/usersettings/screen.h"

namespace characterpages {
namespace {

using ::testing::HasSubstr;

// Registers the settings screen and a stub dashboard and starts on the dashboard, but leaves
// logging in to each test, since the account decides what the form shows.
class UserSettingsTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    if (HasFatalFailure()) return;
    settings = screen::usersettings::New();
    velko::RegisterScreen(internal::route::UserSettings, settings);
    velko::RegisterScreen(internal::route::Dashboard, dashboard);
    SwitchTo(internal::route::Dashboard);
  }
  void TearDown() override {
    // Test lambdas capture locals by reference, so the update check hook is cleared before those
    // locals go away.
    screen::usersettings::OpenUpdateCheck = nullptr;
    PagesTest::TearDown();
  }

  void enter() { SwitchTo(internal::route::UserSettings); }
  screen::usersettings::detail::Form shown() const { return screen::usersettings::detail::Shown(*settings); }

  // Reads the whole settings file as text; a missing file yields an empty string.
  std::string settingsFile() const {
    std::ifstream in(config::Settings().Path());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Builds a language list with IDs from 1 in the order given; for example, {"en", "de"} gives ID
  // 1 for en and ID 2 for de.
  static std::string languages(const std::vector<std::string>& codes) {
    json list = json::array();
    for (std::size_t i = 0; i < codes.size(); ++i)
      list.push_back({{"ID", i + 1}, {"Name", "Lang-" + codes[i]}, {"Code", codes[i]}});
    return list.dump();
  }

  // A minimal account body with only the fields the form reads.
  static std::string account(const std::string& language, bool newsletter = false) {
    return json{{"ID", 1}, {"LanguageCode", language}, {"WantsNewsletter", newsletter}}.dump();
  }

  velko::ScreenPtr settings;
  std::shared_ptr<StubScreen> dashboard = std::make_shared<StubScreen>();
};

TEST_F(UserSettingsTest, EntryFillsTheFormFromTheServerAndTheSettings) {
  LogIn("rival@example.com", "rival-pass");  // German, with newsletters
  config::Settings().Set(config::KeyScriptAllAbilities, true);
  enter();
  // Entry asks for the language list before the account, and the theme and script flag come from
  // the local settings.
  EXPECT_EQ(Paths(), (std::vector<std::string>{"GET /languages", "GET /auth/info"}));
  EXPECT_EQ(shown().Language, "de");
  EXPECT_EQ(shown().Theme, "dark");
  EXPECT_TRUE(shown().Newsletters);
  EXPECT_TRUE(shown().ScriptAllAbilities);
  const std::string page = Frame();
  for (const char* text :
       {"User settings", "Language", "< ", "Deutsch", "Theme (need restart)", "Dark", "Receive newsletters ?",
        "All abilities visible in", "enter submit", "esc back", "check for updates", "ctrl+c quit"}) {
    EXPECT_THAT(page, HasSubstr(text));
  }
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::UserSettings);
}

TEST_F(UserSettingsTest, TheThemeSettingPicksTheThemeOnlyWhenItNamesOne) {
  LogIn();
  struct Case {
    std::string setting;
    std::string shown;
  };
  // The check is case-sensitive: "light" and the unknown "sepia" show light, while the empty
  // setting and "Light" show dark.
  for (const auto& c : {Case{"", "dark"}, Case{"light", "light"}, Case{"sepia", "light"}, Case{"dark", "dark"},
                        Case{"Light", "dark"}}) {
    SCOPED_TRACE(c.setting);
    config::Settings().Set(config::KeyTheme, c.setting);
    enter();
    EXPECT_EQ(shown().Theme, c.shown);
  }
}

TEST_F(UserSettingsTest, SelectorsLoopAndCheckBoxesToggleWithSpace) {
  LogIn();
  enter();
  ASSERT_EQ(shown().Language, "en");
  Press("left");
  // The language selector wraps, so left from en, the first of three, lands on fr, the last.
  EXPECT_EQ(shown().Language, "fr") << "before the first comes the last";
  Press("right");
  EXPECT_EQ(shown().Language, "en");
  Press("tab");
  Press("right");
  // The theme has two choices and wraps, so two steps right from dark end on dark again.
  Press("right");
  EXPECT_EQ(shown().Theme, "dark");
  Press("left");
  EXPECT_EQ(shown().Theme, "light");
  Press("tab");
  Press(" ");
  EXPECT_TRUE(shown().Newsletters);
  Press("tab");
  Press(" ");
  EXPECT_TRUE(shown().ScriptAllAbilities);
  // After the last check box, tab wraps the focus back to the language.
  Press("tab");
  Press("right");
  EXPECT_EQ(shown().Language, "de") << "the focus wrapped to the language";
}

TEST_F(UserSettingsTest, SavingSendsTheFormStoresTheSettingsAndSwitchesTheLanguage) {
  LogIn();
  enter();
  Press("right");  // Deutsch
  Press("tab");
  Press("right");  // Light
  Press("tab");
  Press(" ");  // newsletters
  Press("tab");
  Press(" ");  // all abilities
  ClearRequests();
  // Enter submits even while a check box has the focus.
  Press("enter");  // with a check box focused

  const auto log = Requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].path, "/auth/setSettings");
  // Only the newsletter flag and the language go to the server; the theme and the script flag are
  // stored only in the settings file.
  EXPECT_EQ(json::parse(log[0].body), (json{{"WantsNewsletter", true}, {"LanguageCode", "de"}}));
  EXPECT_EQ(velko::CurrentScreen, internal::route::Dashboard);
  EXPECT_EQ(quaro::GetCurrentLanguage(), "de");
  // Saving switches the language, and the bindings rebuilt by the hook carry German help texts.
  EXPECT_EQ(internal::keybind::Back.HelpText.Desc, quaro::L("back")) << "bindings rebuilt in German";
  EXPECT_NE(quaro::L("back"), "back");
  const std::string file = settingsFile();
  EXPECT_THAT(file, HasSubstr("theme = 'light'"));
  EXPECT_THAT(file, HasSubstr("language = 'de'"));
  EXPECT_THAT(file, HasSubstr("scriptallabilities = true"));
  // The next visit shows the saved form, in German.
  enter();
  EXPECT_EQ(shown().Theme, "light");
  EXPECT_THAT(Frame(), HasSubstr(quaro::L("User settings")));
  EXPECT_THAT(Frame(), HasSubstr("Benutzereinstellungen"));
}

TEST_F(UserSettingsTest, SavingTheSameLanguageStillWritesTheFile) {
  LogIn();
  enter();
  // The file is removed first, so its presence afterwards proves this save wrote it, even with the
  // language unchanged.
  std::filesystem::remove(config::Settings().Path());
  int rebuilds = 0;
  // The hook counts rebuilds; one is expected although the language stays English.
  config::SetLanguageRebuildHook([&rebuilds] { ++rebuilds; });
  Press("enter");
  EXPECT_EQ(rebuilds, 1);
  EXPECT_TRUE(std::filesystem::exists(config::Settings().Path()));
}

TEST_F(UserSettingsTest, AnAnswerThatIsNotASaveStoresNothing) {
  LogIn();
  struct Case {
    int status;
    std::string body;
    std::string error;
  };
  // A 400 shows the server's message, while an empty 202 and a 500 with no errors both show the
  // generic one.
  for (const auto& c : {Case{400, R"({"Errors":[{"Message":"Unknown language code"}]})", "Unknown language code"},
                        Case{202, "", "Unexpected server response"}, Case{500, "{}", "Unexpected server response"}}) {
    SCOPED_TRACE(c.status);
    // Entering again resets the form from the stored dark theme before each case moves it to
    // light.
    enter();
    Press("tab");
    Press("right");  // Light
    ASSERT_TRUE(Next("POST", "/auth/setSettings", {c.status, c.body}));
    Press("enter");
    EXPECT_EQ(velko::CurrentScreen, internal::route::UserSettings);
    EXPECT_THAT(Frame(), HasSubstr(c.error));
    EXPECT_EQ(shown().Theme, "light") << "the form stays as the player left it";
    EXPECT_EQ(config::Settings().GetString(config::KeyTheme), "dark");
    EXPECT_EQ(quaro::GetCurrentLanguage(), "en");
  }
}

// The account took the change, but the settings file cannot be written: the screen stays and says so,
// naming the file, where the player would otherwise believe the settings saved.
TEST_F(UserSettingsTest, ASaveThatFailsNamesTheFileAndStays) {
  LogIn();
  enter();
  Press("right");  // Deutsch
  // A regular file stands where the settings directory is expected, so writing the config file
  // beneath it fails.
  const std::string plain = config::ConfigDir + "/plain";
  std::ofstream(plain) << "a file, not a directory";
  // This makes the settings path plain/kestrune.toml, the name the error message reports.
  config::Settings().SetFile(plain, "kestrune");
  Press("enter");
  EXPECT_EQ(velko::CurrentScreen, internal::route::UserSettings);
  EXPECT_EQ(quaro::GetCurrentLanguage(), "de") << "the language still applies";
  // The status line wraps a long path: read it without its blanks and line breaks.
  std::string frame = Frame(), said = quaro::L("could not save config : ") + "cannot save " + plain + "/kestrune.toml";
  // The status line may wrap anywhere, so blanks and line breaks are taken out of both the frame
  // and the expected text.
  std::erase_if(frame, [](char c) { return c == ' ' || c == '\n'; });
  std::erase(said, ' ');
  EXPECT_THAT(frame, HasSubstr(said)) << Frame();
}

TEST_F(UserSettingsTest, FailedLoadsKeepTheFormAndTheSelectionStaysInTheList) {
  LogIn();
  // First visit, no languages: an empty selector, and saving sends an empty code.
  ASSERT_TRUE(Next("GET", "/languages", {500, R"({"Errors":[{"Message":"no languages"}]})"}));
  enter();
  EXPECT_THAT(Frame(), HasSubstr("no languages"));
  EXPECT_EQ(Paths(), std::vector<std::string>{"GET /languages"});
  EXPECT_EQ(shown().Language, "");
  EXPECT_EQ(shown().Theme, "dark");
  ClearRequests();
  // Saving with no languages loaded sends an empty code, which the server rejects.
  Press("enter");
  ASSERT_EQ(Requests().size(), 1u);
  EXPECT_EQ(json::parse(Requests()[0].body)["LanguageCode"], "");
  EXPECT_THAT(Frame(), HasSubstr("Unknown language code"));

  // The account's language is the third; a later list of two without it keeps the position in range.
  ASSERT_TRUE(Next("GET", "/auth/info", {200, account("fr")}));
  enter();
  ASSERT_EQ(shown().Language, "fr");
  // After a list with the account's fr in third place, a list of two arrives and the account code
  // xx matches neither entry.
  ASSERT_TRUE(Next("GET", "/languages", {200, languages({"en", "de"})}));
  ASSERT_TRUE(Next("GET", "/auth/info", {200, account("xx")}));
  enter();
  // The remembered third position is beyond a two-item list, so the selection stays in range on
  // the last entry, de.
  EXPECT_EQ(shown().Language, "de");

  // The account request failing: languages loaded, the rest as before.
  ASSERT_TRUE(Next("GET", "/auth/info", {200, account("de", true)}));
  enter();
  ASSERT_TRUE(shown().Newsletters);
  // A 401 on the account leaves the language and newsletter values from the previous visit in
  // place.
  ASSERT_TRUE(Next("GET", "/auth/info", {401, R"({"Errors":[{"Message":"who are you"}]})"}));
  enter();
  EXPECT_THAT(Frame(), HasSubstr("who are you"));
  EXPECT_EQ(shown().Language, "de");
  EXPECT_TRUE(shown().Newsletters);
}

TEST_F(UserSettingsTest, EscapeLeavesWithoutSavingAndCtrlROpensTheUpdateCheck) {
  LogIn();
  enter();
  Press("right");
  ClearRequests();
  // Escape leaves without a request and keeps English, though the language selector had been
  // moved.
  Press("esc");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Dashboard);
  EXPECT_TRUE(Paths().empty());
  EXPECT_EQ(quaro::GetCurrentLanguage(), "en");

  enter();
  velko::ScreenID from;
  // The hook is replaced so the test can see which screen asked for the update check, without any
  // real check being made.
  screen::usersettings::OpenUpdateCheck = [&from](const velko::ScreenID& id) {
    from = id;
    return rt::Cmd{};
  };
  Press("ctrl+r");
  EXPECT_EQ(from, internal::route::UserSettings);
}

}  // namespace
}  // namespace characterpages

namespace characterpages {
namespace {

// At 80x24 the help line and the setting labels must still fit on screen.
TEST_F(UserSettingsTest, ASmallWindowKeepsTheHelpLine) {
  LogIn();
  SetWindowSize(80, 24);
  enter();
  EXPECT_THAT(Frame(), HasSubstr("ctrl+c quit"));
  EXPECT_THAT(Frame(), HasSubstr("script editor ?"));
}

}  // namespace
}  // namespace characterpages
