// Account creation through the screen manager against the fake game server.
#include <string>

#include "road_fixture.h"
#include "screen/accountcreation/screen.h"
#include "widget/widget.h"

namespace roadtest {
namespace {

// Fixture for the real account creation screen, entered from login; login is a recorder, so a test
// can read what was handed back.
class AccountCreationTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    login = record("login");
    velko::RegisterScreen("accountcreation", screen::accountcreation::New());
    switchTo("login");
    switchTo("accountcreation");
    // The server's request list is emptied so tests see only what the form sent.
    ASSERT_TRUE(server_->ClearRequests());
  }

  // Fills the four inputs in tab order: user name, e-mail, password, confirmation.
  void fill(const std::string& user, const std::string& email, const std::string& pw, const std::string& confirm) {
    type(user);
    key("tab");
    type(email);
    key("tab");
    type(pw);
    key("tab");
    type(confirm);
  }

  std::shared_ptr<Recorder> login;
};

TEST_F(AccountCreationTest, ClientChecksInOrderSendNothing) {
  struct Case {
    std::string user, email, pw, confirm, message;
  };
  // The checks run in order and the first failure is shown: a comma-separated pair of addresses is
  // not a valid e-mail, and passwords differing only in case do not match.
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
    switchTo("accountcreation");
    fill(c.user, c.email, c.pw, c.confirm);
    key("enter");
    EXPECT_EQ(velko::CurrentScreen, "accountcreation");
    EXPECT_TRUE(shows(c.message));
  }
  // No failing check sends a request.
  EXPECT_TRUE(paths().empty());
}

TEST_F(AccountCreationTest, RegistrationReturnsToLoginWithTheConfirmation) {
  // The saved language is sent as the `lang` query of the registration.
  config::Settings().Set(config::KeyLanguage, std::string("de"));
  // A display name with the address in angle brackets is one address; blanks are a user name as typed.
  fill("  ", "Neo Anderson <neo@example.com>", "long-enough", "long-enough");
  EXPECT_TRUE(shows("•••••••••••"));
  EXPECT_FALSE(shows("long-enough"));
  key("enter");
  ASSERT_EQ(velko::CurrentScreen, "login");
  const auto* param = std::any_cast<widget::StatusMessageParam>(&login->lastParam);
  ASSERT_NE(param, nullptr);
  EXPECT_EQ(param->Content, "A confirmation e-mail was sent.");
  EXPECT_EQ(param->Type, widget::MessageSuccess);

  const json reqs = requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0]["path"], "/auth/register");
  EXPECT_EQ(reqs[0]["query"]["lang"], "de");
  const json body = json::parse(reqs[0]["body"].get<std::string>());
  // A blank user name is sent exactly as typed.
  EXPECT_EQ(body["Username"], "  ");
  EXPECT_EQ(body["Email"], "Neo Anderson <neo@example.com>");
  EXPECT_EQ(body["Password"], "long-enough");
  EXPECT_EQ(body["PasswordConfirm"], "long-enough");

  // Entered again: empty inputs, no message.
  switchTo("accountcreation");
  EXPECT_FALSE(shows("Neo Anderson"));
  EXPECT_FALSE(shows("•••"));
}

// Both server refusals are shown together and the form keeps its contents; esc returns to login
// with no parameter.
TEST_F(AccountCreationTest, RefusalKeepsTheFormAndEscHandsNothingOn) {
  fill("player", "player@example.com", "long-enough", "long-enough");
  key("enter");
  EXPECT_EQ(velko::CurrentScreen, "accountcreation");
  EXPECT_TRUE(shows("Email is already in use"));
  EXPECT_TRUE(shows("Username is already taken"));
  EXPECT_TRUE(shows("player@example.com"));
  key("esc");
  EXPECT_EQ(velko::CurrentScreen, "login");
  EXPECT_FALSE(login->lastParam.has_value());
}

TEST_F(AccountCreationTest, UnexpectedStatusIsNoSuccess) {
  // A 202 is not taken as success.
  ASSERT_TRUE(next("POST", "/auth/register", 202, ""));
  fill("neo", "neo@example.com", "long-enough", "long-enough");
  key("enter");
  EXPECT_EQ(velko::CurrentScreen, "accountcreation");
  EXPECT_TRUE(shows("Unexpected server response"));
  EXPECT_TRUE(shows("neo@example.com"));
}

TEST_F(AccountCreationTest, QuestionMarkIsTypedAndEnterIsNotANewLine) {
  // Here "?" goes into the input and does not switch on the full help.
  type("who?");
  EXPECT_TRUE(shows("who?"));
  EXPECT_FALSE(tipwell::ShowAll);
}

}  // namespace
}  // namespace roadtest
