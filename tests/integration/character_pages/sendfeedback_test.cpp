// The feedback form through the screen manager against the fake game server.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "character_pages/fixture.h"
#include "screen/sendfeedback/screen.h"
#include "widget/widget.h"

namespace characterpages {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class SendFeedbackTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    feedback = screen::sendfeedback::New();
    velko::RegisterScreen("sendfeedback", feedback);
    velko::RegisterScreen("dashboard", dashboard);
    velko::SwitchScreen("dashboard");
    login();
    velko::SwitchScreen("sendfeedback");
  }

  // The feedback bodies the server received.
  static std::vector<json> sent() {
    std::vector<json> out;
    for (const auto& r : requests())
      if (r["path"] == "/auth/sendFeedback") out.push_back(json::parse(r["body"].get<std::string>()));
    return out;
  }

  // Fills subject and message from the kind selector.
  void fill(const std::string& subject, const std::string& message) {
    press("tab");
    if (feedback->PlatformShown()) press("tab");
    type(subject);
    press("tab");
    for (char c : message) c == '\n' ? (void)press("ctrl+y") : (void)press(std::string(1, c));
  }

  // "enter", then the popup's answer, delivered as the runtime would.
  void send(const std::string& answer) {
    press("enter");
    ASSERT_TRUE(velko::CurrentDialog.has_value());
    EXPECT_EQ(velko::CurrentDialog->dialogID, "feedbackSendConfirm");
    EXPECT_THAT(frame(), HasSubstr("Are you sure you want to send this"));
    run(press(answer));
  }

  std::shared_ptr<screen::sendfeedback::Screen> feedback;
  std::shared_ptr<StubScreen> dashboard = std::make_shared<StubScreen>();
};

TEST_F(SendFeedbackTest, AFreshFormAskingAQuestion) {
  const std::string page = frame();
  for (const char* text : {"Send feedback", "Question", "Subject", "Message", "enter send message", "ctrl+y new line",
                           "tab next focus", "shift+tab prev. focus", "esc back", "ctrl+c quit"}) {
    EXPECT_THAT(page, HasSubstr(text));
  }
  EXPECT_FALSE(feedback->PlatformShown());
  EXPECT_THAT(page, Not(HasSubstr("Linux")));
  press("left");
  EXPECT_THAT(frame(), HasSubstr("Question")) << "no looping before the first kind";
}

TEST_F(SendFeedbackTest, EmptySubjectOrMessageIsRefusedWithoutAsking) {
  struct Case {
    std::string subject, message, error;
  };
  for (const auto& c : {Case{"   ", "text", "Subject cannot be empty."},
                        Case{"Hi", "\n \n", "Message cannot be empty."}, Case{"", "", "Subject cannot be empty."}}) {
    SCOPED_TRACE(c.error);
    velko::SwitchScreen("sendfeedback");
    fill(c.subject, c.message);
    press("enter");
    EXPECT_FALSE(velko::CurrentDialog.has_value());
    EXPECT_THAT(frame(), HasSubstr(c.error));
  }
  EXPECT_TRUE(sent().empty());
}

TEST_F(SendFeedbackTest, ThePlatformIsShownOnlyForBugReportsAndStartsAtLinux) {
  press("right");
  press("right");
  ASSERT_TRUE(feedback->PlatformShown());
  EXPECT_THAT(frame(), HasSubstr("Bug report"));
  EXPECT_THAT(frame(), HasSubstr("Linux"));
  EXPECT_EQ(feedback->SelectedPlatform(), "Linux");
  press("right");
  EXPECT_THAT(frame(), HasSubstr("Bug report")) << "no looping after the last kind";
  press("tab");
  press("right");
  press("right");
  press("right");
  EXPECT_EQ(feedback->SelectedPlatform(), "MacOS");
  press("shift+tab");
  press("left");  // Feedback
  EXPECT_FALSE(feedback->PlatformShown());
  EXPECT_EQ(feedback->SelectedPlatform(), "");
  press("right");
  EXPECT_EQ(feedback->SelectedPlatform(), "Linux") << "every switch to a bug report starts again";

  // Without the platform, "tab" goes from the kind straight to the subject.
  velko::SwitchScreen("sendfeedback");
  press("tab");
  type("x");
  press("tab");
  type("y");
  press("tab");
  press("right");
  EXPECT_THAT(frame(), HasSubstr("Feedback"));
}

TEST_F(SendFeedbackTest, EnterAsksAndCtrlYBreaksTheLine) {
  fill("Hi", "first");
  press("ctrl+y");
  type("second");
  send("n");
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_EQ(velko::CurrentScreen, "sendfeedback");
  EXPECT_TRUE(sent().empty());
  const std::string page = frame();
  EXPECT_THAT(page, HasSubstr("first"));
  EXPECT_THAT(page, HasSubstr("second"));
}

TEST_F(SendFeedbackTest, ASentBugReportThanksThePlayerOnTheScreenBefore) {
  press("right");
  press("right");
  press("tab");
  press("right");  // Windows
  press("shift+tab");
  fill("  Crash  ", "It crashed.\nTwice.");
  send("y");
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0], (json{{"Subject", "  Crash  "},
                             {"Message", "It crashed.\nTwice."},
                             {"Kind", "Bug report"},
                             {"Platform", "Windows"}}));
  EXPECT_EQ(velko::CurrentScreen, "dashboard");
  const auto* note = std::any_cast<widget::StatusMessageParam>(&dashboard->lastParam);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Content, "Thanks for your feedback. It will be analysed by the team.");
  EXPECT_EQ(note->Type, widget::MessageSuccess);

  // A fresh form next time; leaving it with "esc" hands nothing on.
  velko::SwitchScreen("sendfeedback");
  EXPECT_FALSE(feedback->PlatformShown());
  EXPECT_THAT(frame(), Not(HasSubstr("Crash")));
  press("esc");
  EXPECT_EQ(velko::CurrentScreen, "dashboard");
  EXPECT_FALSE(dashboard->lastParam.has_value());
}

TEST_F(SendFeedbackTest, AQuestionGoesWithAnEmptyPlatform) {
  fill("Why?", "Because.");
  send("y");
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0]["Kind"], "Question");
  EXPECT_EQ(sent()[0]["Platform"], "");
}

TEST_F(SendFeedbackTest, AFailedSendKeepsTheFormForAnotherTry) {
  fill("Hi", "Text");
  struct Case {
    int status;
    std::string body, error;
  };
  for (const auto& c : {Case{400, R"({"Errors":[{"Message":"Kind is invalid"}]})", "Kind is invalid"},
                        Case{500, "{}", "Unexpected server response"}}) {
    SCOPED_TRACE(c.status);
    ASSERT_TRUE(next("POST", "/auth/sendFeedback", c.status, c.body));
    send("y");
    EXPECT_EQ(velko::CurrentScreen, "sendfeedback");
    const std::string page = frame();
    EXPECT_THAT(page, HasSubstr(c.error));
    EXPECT_THAT(page, HasSubstr("Hi"));
    EXPECT_THAT(page, HasSubstr("Text"));
  }
  ASSERT_TRUE(server_->ClearRequests());
  send("y");
  EXPECT_EQ(sent().size(), 1u);
  EXPECT_EQ(velko::CurrentScreen, "dashboard");
}

}  // namespace
}  // namespace characterpages
