// The login screen through the screen manager against the fake game server.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "internal/helper/request.h"
#include "internal/route/route.h"
#include "platform/secret/secret.h"
#include "road_test.h"
#include "screen/login/screen.h"
#include "support/test_routes.h"
#include "widget/widget.h"

namespace roadtest {
namespace {

// Fixture for the real login screen, with character selection and account creation as recorders.
class LoginTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    if (HasFatalFailure()) return;
    selection = Record(internal::route::CharacterSelection);
    accountCreation = Record(internal::route::AccountCreation);
  }
  void TearDown() override {
    // `OpenUpdateCheck` is a global hook; resetting it keeps a lambda that captures one test's
    // locals from outliving that test.
    screen::login::OpenUpdateCheck = nullptr;
    RoadTest::TearDown();
  }

  // The screen is built after the settings it reads at construction.
  void enter() {
    // A fresh screen is built on each call, so settings a test changes before calling `enter()`
    // take effect.
    velko::RegisterScreen(internal::route::Login, screen::login::New());
    // Cleared so `Paths()` holds only what this entry sent, such as the automatic login's
    // requests.
    ClearRequests();
    Run(velko::SwitchScreen(internal::route::Login));
  }

  // Types the e-mail and the password into the form and sends it.
  void submit(const std::string& email, const std::string& password) {
    Type(email);
    Press("tab");
    Type(password);
    Press("enter");
  }

  // An ASSERT in a void helper returns only from the helper; the test goes on after a failed save.
  void saveToken(const std::string& token) {
    ASSERT_FALSE(config::SetLoginToken(token).has_value());
    ASSERT_FALSE(config::Write().has_value());
  }

  std::shared_ptr<Recorder> selection, accountCreation;
};

TEST_F(LoginTest, FirstRunLogsInAndSavesTheTokenProtected) {
  enter();
  EXPECT_TRUE(Shows("1.2.3"));
  EXPECT_TRUE(Shows("[EN] [FR] [DE]"));
  EXPECT_TRUE(Shows("switch languages"));
  // An empty form shows a prompt and sends nothing.
  Press("enter");
  EXPECT_TRUE(Shows("Please input e-mail and password"));
  EXPECT_TRUE(Paths().empty());

  Type("player@example.com");
  Press("tab");
  Type("secret-pass");
  // Eleven dots for the eleven characters of the password, which itself is never drawn.
  EXPECT_TRUE(Shows("•••••••••••"));
  EXPECT_FALSE(Shows("secret-pass"));
  Press("enter");
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
  // Login, active check and account info are sent in this order before the switch.
  EXPECT_EQ(Paths(), (std::vector<std::string>{"POST /auth/login", "GET /character/active", "GET /auth/info"}));
  EXPECT_EQ(ctx::ActiveCharacterID, 1u);

  const std::string token = config::LoginToken();
  // `rfind` from position 0 returning 0 is a prefix test.
  EXPECT_EQ(token.rfind("fakejwt.1.", 0), 0u);
  const std::string file = SettingsFile();
  // The file has a `logintoken` entry, but neither the token as plain text nor the password.
  EXPECT_NE(file.find("logintoken"), std::string::npos);
  EXPECT_EQ(file.find(token), std::string::npos);
  EXPECT_EQ(file.find("secret-pass"), std::string::npos);
  EXPECT_EQ(config::Settings().GetString(config::KeyLastUsedEmail), "player@example.com");
  // No log line may hold the token or the password.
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

// A refused login shows the server's text, keeps the typed e-mail and saves no token.
TEST_F(LoginTest, WrongPasswordShowsTheServerMessageAndKeepsTheEmail) {
  enter();
  submit("player@example.com", "wrong");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Login);
  EXPECT_TRUE(Shows("Invalid email or password"));
  EXPECT_TRUE(Shows("player@example.com"));
  EXPECT_EQ(config::LoginToken(), "");
}

// The account's language, German here, replaces the one chosen on the form and is written to the
// settings.
TEST_F(LoginTest, AccountLanguageReplacesTheChosenOne) {
  enter();
  submit("rival@example.com", "rival-pass");
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
  EXPECT_EQ(quaro::GetCurrentLanguage(), "de");
  EXPECT_EQ(config::Settings().GetString(config::KeyLanguage), "de");
  EXPECT_EQ(ctx::ActiveCharacterID, 0u);
}

TEST_F(LoginTest, FailedAccountInfoKeepsTheLanguage) {
  enter();
  // Failed account info does not stop the login; only the language stays unchanged.
  ASSERT_TRUE(Next("GET", "/auth/info", {500, ""}));
  submit("rival@example.com", "rival-pass");
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
  EXPECT_EQ(quaro::GetCurrentLanguage(), "en");
}

TEST_F(LoginTest, AnswerWithoutCookieBuildsItFromTheToken) {
  enter();
  // The answer carries the token only in `Data`; the second request, the active check, must still
  // send it as the cookie.
  ASSERT_TRUE(Next("POST", "/auth/login", {200, R"({"Data":"fakejwt.1.77"})"}));
  submit("player@example.com", "whatever");
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
  EXPECT_EQ(ctx::ActiveCharacterID, 1u);
  const auto reqs = Requests();
  ASSERT_GE(reqs.size(), 2u);
  EXPECT_EQ(reqs[1].cookie, "fakejwt.1.77");
}

// A saved token with an active character skips the form: no POST is sent at all.
TEST_F(LoginTest, SavedTokenWithActiveCharacterSkipsTheForm) {
  saveToken("fakejwt.1.42");
  enter();
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"GET /character/active", "GET /auth/info"}));
  EXPECT_EQ(ctx::ActiveCharacterID, 1u);
}

// A saved token without an active character is dropped; the form opens with the last e-mail filled
// in and no expiry notice.
TEST_F(LoginTest, SavedTokenWithoutActiveCharacterShowsThePrefilledForm) {
  config::Settings().Set(config::KeyLastUsedEmail, std::string("rival@example.com"));
  saveToken("fakejwt.2.42");
  enter();
  EXPECT_EQ(velko::CurrentScreen, internal::route::Login);
  EXPECT_TRUE(Shows("rival@example.com"));
  EXPECT_FALSE(Shows("expired"));
  EXPECT_EQ(config::LoginToken(), "");
  EXPECT_TRUE(ctx::APIClient->Cookies().empty());
  // The focus is on the password.
  Type("rival-pass");
  // Ten dots for the ten characters typed, showing the focus started on the password.
  EXPECT_TRUE(Shows("••••••••••"));
  Press("enter");
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
}

TEST_F(LoginTest, RejectedSavedTokenShowsTheExpiry) {
  config::Settings().Set(config::KeyLastUsedEmail, std::string("player@example.com"));
  saveToken("fakejwt.1.42");
  // A 401 on the active check means the saved token was refused.
  ASSERT_TRUE(Next("GET", "/character/active", {401, ""}));
  enter();
  EXPECT_EQ(velko::CurrentScreen, internal::route::Login);
  EXPECT_TRUE(Shows("Your session has expired. Please log in again."));
  EXPECT_TRUE(Shows("player@example.com"));
  EXPECT_EQ(config::LoginToken(), "");
}

TEST_F(LoginTest, EntryParameterAndPendingExpiry) {
  velko::RegisterScreen(internal::route::Login, screen::login::New());
  // A recorder is registered under the route `testsupport::testroute::From`.
  velko::RegisterScreen(testsupport::testroute::From, std::make_shared<Recorder>("from"));
  struct Case {
    std::any param;
    bool expired;
    std::string shown;
  };
  // A status message or an Error is shown; a pending expiry takes the place of a status message;
  // any other parameter type shows nothing.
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
    // Expire marks the session before the entry; after every case the entry has cleared the mark.
    if (c.expired) internal::session::Expire();
    auto* login = velko::ScreenRegistry[internal::route::Login].get();
    Run(login->OnEnter(c.param));
    velko::CurrentScreen = internal::route::Login;
    if (!c.shown.empty()) {
      EXPECT_TRUE(Shows(c.shown));
    } else {
      EXPECT_FALSE(Shows("ignored"));
    }
    if (c.expired) {
      EXPECT_FALSE(Shows("A confirmation e-mail was sent."));
    }
    EXPECT_FALSE(internal::session::IsExpired());
  }
}

TEST_F(LoginTest, LanguageSwitchCyclesAndSaves) {
  config::Settings().Set(config::KeyLastUsedEmail, std::string("player@example.com"));
  enter();
  // A password is typed so that each switch can be seen emptying it.
  Press("tab");
  Type("pw");
  // From English, ctrl+l cycles to fr, then de, then back to en, writing each choice to the
  // settings file.
  const std::vector<std::string> order = {"fr", "de", "en"};
  for (const std::string& code : order) {
    SCOPED_TRACE(code);
    Press("ctrl+l");
    EXPECT_EQ(velko::CurrentScreen, internal::route::Login);
    EXPECT_EQ(quaro::GetCurrentLanguage(), code);
    EXPECT_NE(SettingsFile().find("language = '" + code + "'"), std::string::npos) << SettingsFile();
    EXPECT_FALSE(Shows("••"));  // the password was emptied by the new entry
    EXPECT_TRUE(Shows("player@example.com"));
    if (code == "de") {
      EXPECT_TRUE(Shows("Sprache wechseln"));
      EXPECT_TRUE(Shows("Passwort"));
    }
  }
}

TEST_F(LoginTest, ALanguageSwitchThatCannotBeSavedSaysSoOnTheStatusLine) {
  enter();
  // Pointing the settings at a path under a regular file makes every save fail with "cannot save".
  const std::string plain = config::ConfigDir + "/plain";
  std::ofstream(plain) << "a file, not a directory";
  config::Settings().SetFile(plain, "kestrune");
  // The status line wraps a long path: read it without its blanks and line breaks.
  auto says = [this](std::string text) {
    std::string frame = Frame();
    std::erase_if(frame, [](char c) { return c == ' ' || c == '\n'; });
    std::erase(text, ' ');
    return frame.find(text) != std::string::npos;
  };
  Press("ctrl+l");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Login);
  EXPECT_EQ(quaro::GetCurrentLanguage(), "fr");
  // The save error is worded in the language just switched to.
  EXPECT_TRUE(says("impossible d'enregistrer la configuration : cannot save " + plain + "/kestrune.toml")) << Frame();
  Press("ctrl+l");
  EXPECT_EQ(quaro::GetCurrentLanguage(), "de");
  EXPECT_TRUE(says("Konfiguration konnte nicht gespeichert werden : cannot save " + plain + "/kestrune.toml"))
      << Frame();
}

// A logout ends here whoever made it: what it could not save is told above an expiry, once.
TEST_F(LoginTest, ALogoutThatCouldNotBeSavedIsToldOnTheForm) {
  // A token is saved, then the file is replaced by a directory; Expire followed by Logout leaves
  // both an expiry and a logout failure pending.
  saveToken("fakejwt.1.42");
  const std::string file = config::Settings().Path();
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  internal::session::Expire();
  ctx::Logout();
  enter();
  EXPECT_EQ(velko::CurrentScreen, internal::route::Login);
  std::string frame = Frame();
  std::erase_if(frame, [](char c) { return c == ' ' || c == '\n'; });
  std::string told = "Logout not saved, automatic login turned off: cannot replace " + file + ": Is a directory";
  std::erase(told, ' ');
  EXPECT_NE(frame.find(told), std::string::npos) << Frame();
  // The logout failure is shown instead of the expiry.
  EXPECT_FALSE(Shows("expired"));
  enter();
  // A second entry does not show the failure again.
  EXPECT_FALSE(Shows("Logout not saved"));
}

// The login goes on, and character selection is handed what could not be saved, worded in the account's
// language: the token's key store, or the settings file itself.
TEST_F(LoginTest, ALoginWhoseSavesFailHandsTheFileToCharacterSelection) {
  // A regular file under the test root, used as a directory, makes each blocked save fail with
  // "Not a directory".
  const std::string plain = root_.string() + "/plain";
  std::ofstream(plain) << "a file, not a directory";
  struct Case {
    const char* name;
    std::function<void()> block;
    std::string told;
  };
  const Case cases[] = {
      {"the settings file", [&] { config::Settings().SetFile(plain, "kestrune"); },
       "Konfiguration konnte nicht gespeichert werden : cannot save " + plain + "/kestrune.toml: Not a directory"},
      {"the token's key", [&] { ::setenv("XDG_DATA_HOME", plain.c_str(), 1); },
       "Konfiguration konnte nicht gespeichert werden : cannot create the key directory " + plain +
           "/kestrune_tui_key: Not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings directory is remembered so the case can restore it.
    const std::string dir = config::ConfigDir;
    c.block();
    // The cache is dropped so the key store is looked up again under the changed environment.
    platform::secret::ResetCache();
    // Cleared so the check below proves this case wrote a log line.
    log_.clear();
    enter();
    submit("rival@example.com", "rival-pass");
    EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
    EXPECT_EQ(quaro::GetCurrentLanguage(), "de");
    // `Read` yields null unless the parameter holds an Error.
    const auto* told = internal::route::CharacterSelection.Read<internal::helper::Error>(selection->lastParam);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->Text, c.told);
    EXPECT_FALSE(log_.empty());

    // The settings location, the key directory, the token, the e-mail and the language are
    // restored, so the next case starts from an empty English form.
    config::Settings().SetFile(dir, "kestrune");
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    platform::secret::ResetCache();
    // The next entry shows the empty form again.
    (void)config::SetLoginToken("");
    config::Settings().Set(config::KeyLastUsedEmail, std::string());
    selection->lastParam.reset();
    quaro::SetLanguage("en");
  }
  // Saved, nothing is handed on.
  enter();
  submit("player@example.com", "secret-pass");
  // When every save succeeds, character selection is handed nothing.
  EXPECT_FALSE(selection->lastParam.has_value());
}

TEST_F(LoginTest, KeysBeforeTheInputs) {
  bool asked = false;
  // The hook records whether it was called with the login route as origin; it returns an empty
  // command.
  screen::login::OpenUpdateCheck = [&](const velko::ScreenID& from) {
    asked = from == internal::route::Login;
    return platform::runtime::Cmd{};
  };
  enter();
  // "?" never reaches the input: it toggles the full help on, so only "ab" is typed.
  Type("a?b");
  EXPECT_TRUE(Shows("ab"));
  EXPECT_TRUE(tipwell::ShowAll);
  EXPECT_TRUE(Shows("new account"));
  Press("?");
  EXPECT_FALSE(tipwell::ShowAll);
  Press("ctrl+r");
  EXPECT_TRUE(asked);
  // ctrl+n opens account creation even while an input has focus.
  Press("ctrl+n");
  EXPECT_EQ(velko::CurrentScreen, internal::route::AccountCreation);
}

}  // namespace
}  // namespace roadtest

namespace roadtest {
namespace {

// At 80x24 the banner and the spacing make way for the last help row.
TEST_F(LoginTest, ASmallWindowKeepsTheWholeHelp) {
  enter();
  // At 80x24, the prompt, the help entry and the version all still fit.
  SetWindowSize(80, 24);
  Press("enter");
  EXPECT_TRUE(Shows("Please input e-mail and password")) << Frame();
  EXPECT_TRUE(Shows("? help")) << Frame();
  EXPECT_TRUE(Shows("1.2.3")) << Frame();
}

}  // namespace
}  // namespace roadtest
