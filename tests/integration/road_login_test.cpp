// The login screen through the screen manager against the fake game server.
#include <string>
#include <vector>

#include "internal/helper/request.h"
#include "road_fixture.h"
#include "screen/login/screen.h"
#include "widget/widget.h"

namespace roadtest {
namespace {

// Recorders stand in for the two screens login can lead to, so leaving login shows up only as a
// change of velko::CurrentScreen. The login screen itself is registered later, by enter() or by
// the test.
class LoginTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    selection = record("characterselection");
    accountCreation = record("accountcreation");
  }
  void TearDown() override {
    // KeysBeforeTheInputs puts a lambda into this global hook that captures a local by reference.
    // Resetting it before the base teardown keeps that lambda from reaching later tests.
    screen::login::OpenUpdateCheck = nullptr;
    RoadTest::TearDown();
  }

  // The screen is built after the settings it reads at construction.
  void enter() {
    velko::RegisterScreen("login", screen::login::New());
    // Clearing the log before the switch means paths() lists only what entering the screen causes.
    // For example, a saved token gives exactly GET /character/active and GET /auth/info, with no
    // POST /auth/login.
    ASSERT_TRUE(server_->ClearRequests());
    run(velko::SwitchScreen("login"));
  }

  // Both calls return an optional error, so has_value() means failure. The token must be written
  // to the settings file before enter() builds the screen.
  void saveToken(const std::string& token) {
    ASSERT_FALSE(config::SetLoginToken(token).has_value());
    ASSERT_FALSE(config::Write().has_value());
  }

  std::shared_ptr<Recorder> selection, accountCreation;
};

// The first enter sends no request because the empty form is refused locally. The real login then
// stores the token under the logintoken key, but neither the token value nor the password may
// appear in the settings file or in any captured log line.
TEST_F(LoginTest, FirstRunLogsInAndSavesTheTokenProtected) {
  enter();
  EXPECT_TRUE(shows("1.2.3"));
  EXPECT_TRUE(shows("[EN] [FR] [DE]"));
  EXPECT_TRUE(shows("switch languages"));
  key("enter");
  EXPECT_TRUE(shows("Please input e-mail and password"));
  EXPECT_TRUE(paths().empty());

  type("player@example.com");
  key("tab");
  type("secret-pass");
  // "secret-pass" has 11 characters, so the password field shows 11 mask bullets.
  EXPECT_TRUE(shows("•••••••••••"));
  EXPECT_FALSE(shows("secret-pass"));
  key("enter");
  EXPECT_EQ(velko::CurrentScreen, "characterselection");
  EXPECT_EQ(paths(), (std::vector<std::string>{"POST /auth/login", "GET /character/active", "GET /auth/info"}));
  EXPECT_EQ(ctx::ActiveCharacterID, 1u);

  const std::string token = config::LoginToken();
  // rfind with position 0 can only match at the start, so comparing its result with 0 is a
  // starts-with check.
  EXPECT_EQ(token.rfind("fakejwt.1.", 0), 0u);
  const std::string file = settingsFile();
  EXPECT_NE(file.find("logintoken"), std::string::npos);
  EXPECT_EQ(file.find(token), std::string::npos);
  EXPECT_EQ(file.find("secret-pass"), std::string::npos);
  EXPECT_EQ(config::Settings().GetString(config::KeyLastUsedEmail), "player@example.com");
  for (const auto& line : log_) {
    EXPECT_EQ(line.find(token), std::string::npos) << line;
    EXPECT_EQ(line.find("secret-pass"), std::string::npos) << line;
  }

  // Later requests carry the session.
  const auto cookies = ctx::APIClient->Cookies();
  ASSERT_EQ(cookies.size(), 1u);
  EXPECT_EQ(cookies[0].Name, "jwt");
  EXPECT_EQ(cookies[0].Value, token);
}

TEST_F(LoginTest, WrongPasswordShowsTheServerMessageAndKeepsTheEmail) {
  enter();
  type("player@example.com");
  key("tab");
  type("wrong");
  key("enter");
  EXPECT_EQ(velko::CurrentScreen, "login");
  EXPECT_TRUE(shows("Invalid email or password"));
  EXPECT_TRUE(shows("player@example.com"));
  EXPECT_EQ(config::LoginToken(), "");
}

// The rival account has no active character (ActiveCharacterID stays 0). Its language from
// /auth/info replaces the chosen "en" both in quaro and in the saved settings.
TEST_F(LoginTest, AccountLanguageReplacesTheChosenOne) {
  enter();
  type("rival@example.com");
  key("tab");
  type("rival-pass");
  key("enter");
  EXPECT_EQ(velko::CurrentScreen, "characterselection");
  EXPECT_EQ(quaro::GetCurrentLanguage(), "de");
  EXPECT_EQ(config::Settings().GetString(config::KeyLanguage), "de");
  EXPECT_EQ(ctx::ActiveCharacterID, 0u);
}

// A 500 from /auth/info does not block the login. Only the language switch is skipped.
TEST_F(LoginTest, FailedAccountInfoKeepsTheLanguage) {
  enter();
  ASSERT_TRUE(next("GET", "/auth/info", 500, ""));
  type("rival@example.com");
  key("tab");
  type("rival-pass");
  key("enter");
  EXPECT_EQ(velko::CurrentScreen, "characterselection");
  EXPECT_EQ(quaro::GetCurrentLanguage(), "en");
}

// The forced login answer carries the token only in Data. reqs[1], the request after POST
// /auth/login, must still send it as a cookie.
TEST_F(LoginTest, AnswerWithoutCookieBuildsItFromTheToken) {
  enter();
  ASSERT_TRUE(next("POST", "/auth/login", 200, R"({"Data":"fakejwt.1.77"})"));
  type("player@example.com");
  key("tab");
  type("whatever");
  key("enter");
  EXPECT_EQ(velko::CurrentScreen, "characterselection");
  EXPECT_EQ(ctx::ActiveCharacterID, 1u);
  const json reqs = requests();
  ASSERT_GE(reqs.size(), 2u);
  EXPECT_EQ(reqs[1]["cookie"], "fakejwt.1.77");
}

TEST_F(LoginTest, SavedTokenWithActiveCharacterSkipsTheForm) {
  saveToken("fakejwt.1.42");
  enter();
  EXPECT_EQ(velko::CurrentScreen, "characterselection");
  EXPECT_EQ(paths(), (std::vector<std::string>{"GET /character/active", "GET /auth/info"}));
  EXPECT_EQ(ctx::ActiveCharacterID, 1u);
}

// Entering with a saved token and no active character clears the token and the cookies without
// showing the expiry text. The last e-mail is prefilled, so typing goes straight into the
// password: "rival-pass" gives 10 bullets.
TEST_F(LoginTest, SavedTokenWithoutActiveCharacterShowsThePrefilledForm) {
  config::Settings().Set(config::KeyLastUsedEmail, std::string("rival@example.com"));
  saveToken("fakejwt.2.42");
  enter();
  EXPECT_EQ(velko::CurrentScreen, "login");
  EXPECT_TRUE(shows("rival@example.com"));
  EXPECT_FALSE(shows("expired"));
  EXPECT_EQ(config::LoginToken(), "");
  EXPECT_TRUE(ctx::APIClient->Cookies().empty());
  // The focus is on the password.
  type("rival-pass");
  EXPECT_TRUE(shows("••••••••••"));
  key("enter");
  EXPECT_EQ(velko::CurrentScreen, "characterselection");
}

TEST_F(LoginTest, RejectedSavedTokenShowsTheExpiry) {
  config::Settings().Set(config::KeyLastUsedEmail, std::string("player@example.com"));
  saveToken("fakejwt.1.42");
  // A 401 on the first request made with the saved token is what triggers the expiry message and
  // clears the token.
  ASSERT_TRUE(next("GET", "/character/active", 401, ""));
  enter();
  EXPECT_EQ(velko::CurrentScreen, "login");
  EXPECT_TRUE(shows("Your session has expired. Please log in again."));
  EXPECT_TRUE(shows("player@example.com"));
  EXPECT_EQ(config::LoginToken(), "");
}

// OnEnter is called directly, so CurrentScreen is set by hand for rendering. A pending expiry wins
// over a status message, a parameter of an unknown type shows nothing, and every entry leaves the
// expiry flag cleared.
TEST_F(LoginTest, EntryParameterAndPendingExpiry) {
  velko::RegisterScreen("login", screen::login::New());
  velko::RegisterScreen("from", std::make_shared<Recorder>("from"));
  struct Case {
    std::any param;
    bool expired;
    std::string shown;
  };
  const Case cases[] = {
      {widget::StatusMessageParam{"A confirmation e-mail was sent.", widget::MessageSuccess}, false,
       "A confirmation e-mail was sent."},
      {internal::helper::Error{"Something broke"}, false, "Something broke"},
      {widget::StatusMessageParam{"A confirmation e-mail was sent.", widget::MessageSuccess}, true,
       "Your session has expired. Please log in again."},
      {std::string("ignored"), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    if (c.expired) internal::session::Expire();
    auto* login = velko::ScreenRegistry["login"].get();
    run(login->OnEnter(c.param));
    velko::CurrentScreen = "login";
    if (!c.shown.empty()) {
      EXPECT_TRUE(shows(c.shown));
    } else {
      EXPECT_FALSE(shows("ignored"));
    }
    if (c.expired) {
      EXPECT_FALSE(shows("A confirmation e-mail was sent."));
    }
    EXPECT_FALSE(internal::session::IsExpired());
  }
}

TEST_F(LoginTest, LanguageSwitchCyclesAndSaves) {
  config::Settings().Set(config::KeyLastUsedEmail, std::string("player@example.com"));
  enter();
  key("tab");
  type("pw");
  // Starting from "en", each ctrl+l moves on by one, so three presses visit fr, de and back to en.
  // Each switch rewrites the settings file and empties the password.
  const std::vector<std::string> order = {"fr", "de", "en"};
  for (const std::string& code : order) {
    SCOPED_TRACE(code);
    key("ctrl+l");
    EXPECT_EQ(velko::CurrentScreen, "login");
    EXPECT_EQ(quaro::GetCurrentLanguage(), code);
    EXPECT_NE(settingsFile().find("language = '" + code + "'"), std::string::npos) << settingsFile();
    EXPECT_FALSE(shows("••"));  // the password was emptied by the new entry
    EXPECT_TRUE(shows("player@example.com"));
    if (code == "de") {
      EXPECT_TRUE(shows("Sprache wechseln"));
      EXPECT_TRUE(shows("Passwort"));
    }
  }
}

// "?" is taken by the screen before the inputs: "a?b" leaves "ab" in the field and turns help on,
// which shows "new account". A second "?" turns it off. ctrl+r calls the hook with the current
// screen, and ctrl+n switches to account creation.
TEST_F(LoginTest, KeysBeforeTheInputs) {
  bool asked = false;
  screen::login::OpenUpdateCheck = [&](const velko::ScreenID& from) {
    asked = from == "login";
    return platform::runtime::Cmd{};
  };
  enter();
  type("a?b");
  EXPECT_TRUE(shows("ab"));
  EXPECT_TRUE(tipwell::ShowAll);
  EXPECT_TRUE(shows("new account"));
  key("?");
  EXPECT_FALSE(tipwell::ShowAll);
  key("ctrl+r");
  EXPECT_TRUE(asked);
  key("ctrl+n");
  EXPECT_EQ(velko::CurrentScreen, "accountcreation");
}

}  // namespace
}  // namespace roadtest
