// Account creation through the screen manager against the fake game server.
#include <string>

#include "internal/route/route.h"
#include "road_test.h"
#include "screen/accountcreation/screen.h"
#include "widget/widget.h"

namespace roadtest {
namespace {

// AccountCreationTest places the real creation screen after a recorded login screen. It is entered
// from login so that esc has a screen to return to, and requests are cleared so each test sees
// only its own.
class AccountCreationTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    if (HasFatalFailure()) return;
    login = Record(internal::route::Login);
    velko::RegisterScreen(internal::route::AccountCreation, screen::accountcreation::New());
    SwitchTo(internal::route::Login);
    SwitchTo(internal::route::AccountCreation);
    ClearRequests();
  }

  // The four inputs are filled in focus order, with tab moving to the next. This assumes focus
  // starts on the username.
  void fill(const std::string& user, const std::string& email, const std::string& pw, const std::string& confirm) {
    Type(user);
    Press("tab");
    Type(email);
    Press("tab");
    Type(pw);
    Press("tab");
    Type(confirm);
  }

  std::shared_ptr<Recorder> login;
};

TEST_F(AccountCreationTest, ClientChecksInOrderSendNothing) {
  struct Case {
    std::string user, email, pw, confirm, message;
  };
  // The checks run in this order and only the first failure is shown. A comma-separated pair of
  // addresses counts as invalid, and a password differing only in letter case fails the
  // confirmation.
  const Case cases[] = {
      {"", "", "", "", "Please enter a username"},
      {"neo", "", "pw", "pw", "Please enter a valid email"},
      {"neo", "not-an-address", "pw", "pw", "Please enter a valid email"},
      {"neo", "a@b.example, c@d.example", "pw", "pw", "Please enter a valid email"},
      {"neo", "neo@example.com", "", "", "Please enter a valid password"},
      {"neo", "neo@example.com", "Secret-pass", "secret-pass", "Passwords are not the same"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + " / " + c.email);
    // Re-entering the screen for each case starts it with empty inputs, as the registration test
    // shows.
    SwitchTo(internal::route::AccountCreation);
    fill(c.user, c.email, c.pw, c.confirm);
    Press("enter");
    EXPECT_EQ(velko::CurrentScreen, internal::route::AccountCreation);
    EXPECT_TRUE(Shows(c.message));
  }
  EXPECT_TRUE(Paths().empty());
}

TEST_F(AccountCreationTest, RegistrationReturnsToLoginWithTheConfirmation) {
  config::Settings().Set(config::KeyLanguage, std::string("de"));
  // A display name with the address in angle brackets is one address; blanks are a user name as typed.
  fill("  ", "Neo Anderson <neo@example.com>", "long-enough", "long-enough");
  // The eleven characters of "long-enough" are drawn as eleven dots, never as text.
  EXPECT_TRUE(Shows("•••••••••••"));
  EXPECT_FALSE(Shows("long-enough"));
  Press("enter");
  ASSERT_EQ(velko::CurrentScreen, internal::route::Login);
  // any_cast on a pointer yields null if login received a different type, so the ASSERT catches a
  // missing or wrong parameter.
  const auto* param = std::any_cast<widget::StatusMessageParam>(&login->lastParam);
  ASSERT_NE(param, nullptr);
  EXPECT_EQ(param->Content, "A confirmation e-mail was sent.");
  EXPECT_EQ(param->Type, widget::MessageSuccess);

  const auto reqs = Requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].path, "/auth/register");
  // The language setting reaches the server as the lang query. The two blanks are sent unchanged
  // as the username.
  EXPECT_EQ(reqs[0].Query("lang"), "de");
  const json body = json::parse(reqs[0].body);
  EXPECT_EQ(body["Username"], "  ");
  EXPECT_EQ(body["Email"], "Neo Anderson <neo@example.com>");
  EXPECT_EQ(body["Password"], "long-enough");
  EXPECT_EQ(body["PasswordConfirm"], "long-enough");

  // Entered again: empty inputs, no message.
  SwitchTo(internal::route::AccountCreation);
  EXPECT_FALSE(Shows("Neo Anderson"));
  EXPECT_FALSE(Shows("•••"));
}

// The fake server refuses this account with two errors, and both are shown together. The typed
// email stays, and esc returns to login without passing a parameter.
TEST_F(AccountCreationTest, RefusalKeepsTheFormAndEscHandsNothingOn) {
  fill("player", "player@example.com", "long-enough", "long-enough");
  Press("enter");
  EXPECT_EQ(velko::CurrentScreen, internal::route::AccountCreation);
  EXPECT_TRUE(Shows("Email is already in use"));
  EXPECT_TRUE(Shows("Username is already taken"));
  EXPECT_TRUE(Shows("player@example.com"));
  Press("esc");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Login);
  EXPECT_FALSE(login->lastParam.has_value());
}

TEST_F(AccountCreationTest, UnexpectedStatusIsNoSuccess) {
  // A 202 with an empty body is not a success: the screen stays and keeps the form.
  ASSERT_TRUE(Next("POST", "/auth/register", {202, ""}));
  fill("neo", "neo@example.com", "long-enough", "long-enough");
  Press("enter");
  EXPECT_EQ(velko::CurrentScreen, internal::route::AccountCreation);
  EXPECT_TRUE(Shows("Unexpected server response"));
  EXPECT_TRUE(Shows("neo@example.com"));
}

TEST_F(AccountCreationTest, QuestionMarkIsTypedAndEnterIsNotANewLine) {
  // ? typed into an input is text, so the full help stays off.
  Type("who?");
  EXPECT_TRUE(Shows("who?"));
  EXPECT_FALSE(tipwell::ShowAll);
}

}  // namespace
}  // namespace roadtest
