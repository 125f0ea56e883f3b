// The feedback form through the screen manager against the fake game server.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "internal/route/route.h"
#include "pages_test.h"
#include "screen/sendfeedback/screen.h"
#include "widget/widget.h"

namespace characterpages {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Registers the real form and a stub dashboard, then logs in from the dashboard and opens the
// form. Every test therefore starts on a fresh form whose focus is on the kind selector, with the
// dashboard as the screen it leaves to.
class SendFeedbackTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    if (HasFatalFailure()) return;
    feedback = screen::sendfeedback::New();
    velko::RegisterScreen(internal::route::SendFeedback, feedback);
    velko::RegisterScreen(internal::route::Dashboard, dashboard);
    SwitchTo(internal::route::Dashboard);
    LogIn();
    SwitchTo(internal::route::SendFeedback);
  }

  // The feedback bodies the server received.
  std::vector<json> sent() {
    // Keeps only the feedback posts and parses each body as JSON, so tests compare fields and not
    // the raw text.
    std::vector<json> out;
    for (const auto& r : Requests())
      if (r.path == "/auth/sendFeedback") out.push_back(json::parse(r.body));
    return out;
  }

  // Fills subject and message from the kind selector.
  void fill(const std::string& subject, const std::string& message) {
    Press("tab");
    // The platform selector takes a tab stop only for a bug report, so a second tab is needed to
    // reach the subject.
    if (platformShown()) Press("tab");
    Type(subject);
    Press("tab");
    // A newline becomes ctrl+y because enter submits the form instead of breaking the line.
    for (char c : message) c == '\n' ? Press("ctrl+y") : Press(std::string(1, c));
  }

  // "enter", then the popup's answer, delivered as the runtime would.
  void send(const std::string& answer) {
    // Enter must open the confirmation dialog; the answer key is then pressed while that dialog is
    // current.
    Press("enter");
    ASSERT_TRUE(velko::CurrentDialog.has_value());
    EXPECT_EQ(velko::CurrentDialog->DialogID, internal::route::dialog::FeedbackSendConfirm);
    EXPECT_THAT(Frame(), HasSubstr("Are you sure you want to send this"));
    Press(answer);
  }

  bool platformShown() const { return screen::sendfeedback::detail::PlatformShown(*feedback); }
  std::string platform() const { return screen::sendfeedback::detail::SelectedPlatform(*feedback); }

  velko::ScreenPtr feedback;
  std::shared_ptr<StubScreen> dashboard = std::make_shared<StubScreen>();
};

TEST_F(SendFeedbackTest, AFreshFormAskingAQuestion) {
  const std::string page = Frame();
  for (const char* text : {"Send feedback", "Question", "Subject", "Message", "enter send message", "ctrl+y new line",
                           "tab next focus", "shift+tab prev. focus", "esc back", "ctrl+c quit"}) {
    EXPECT_THAT(page, HasSubstr(text));
  }
  EXPECT_FALSE(platformShown());
  EXPECT_THAT(page, Not(HasSubstr("Linux")));
  // Left on the first kind keeps Question, since the kind selector does not wrap.
  Press("left");
  EXPECT_THAT(Frame(), HasSubstr("Question")) << "no looping before the first kind";
}

TEST_F(SendFeedbackTest, EmptySubjectOrMessageIsRefusedWithoutAsking) {
  struct Case {
    std::string subject, message, error;
  };
  // A subject of only blanks counts as empty, and so does a message of only newlines and spaces;
  // with both empty, the subject is reported.
  for (const auto& c : {Case{"   ", "text", "Subject cannot be empty."},
                        Case{"Hi", "\n \n", "Message cannot be empty."}, Case{"", "", "Subject cannot be empty."}}) {
    SCOPED_TRACE(c.error);
    // Switching to the form again gives each case a fresh form.
    SwitchTo(internal::route::SendFeedback);
    fill(c.subject, c.message);
    Press("enter");
    // No dialog shows that an empty field is refused before the player is asked to confirm.
    EXPECT_FALSE(velko::CurrentDialog.has_value());
    EXPECT_THAT(Frame(), HasSubstr(c.error));
  }
  EXPECT_TRUE(sent().empty());
}

TEST_F(SendFeedbackTest, ThePlatformIsShownOnlyForBugReportsAndStartsAtLinux) {
  // The kinds run Question, Feedback, Bug report, so two steps right reach the bug report and
  // bring in the platform.
  Press("right");
  Press("right");
  ASSERT_TRUE(platformShown());
  EXPECT_THAT(Frame(), HasSubstr("Bug report"));
  EXPECT_THAT(Frame(), HasSubstr("Linux"));
  EXPECT_EQ(platform(), "Linux");
  Press("right");
  EXPECT_THAT(Frame(), HasSubstr("Bug report")) << "no looping after the last kind";
  Press("tab");
  // Three steps right from Linux reach MacOS.
  Press("right");
  Press("right");
  Press("right");
  EXPECT_EQ(platform(), "MacOS");
  Press("shift+tab");
  // Leaving the bug report hides the platform, and the selected platform then reads as empty.
  Press("left");  // Feedback
  EXPECT_FALSE(platformShown());
  EXPECT_EQ(platform(), "");
  Press("right");
  EXPECT_EQ(platform(), "Linux") << "every switch to a bug report starts again";

  // Without the platform, "tab" goes from the kind straight to the subject.
  SwitchTo(internal::route::SendFeedback);
  Press("tab");
  Type("x");
  Press("tab");
  Type("y");
  Press("tab");
  // Feedback showing after right proves the third tab wrapped from the message back to the kind,
  // passing no platform.
  Press("right");
  EXPECT_THAT(Frame(), HasSubstr("Feedback"));
}

TEST_F(SendFeedbackTest, EnterAsksAndCtrlYBreaksTheLine) {
  fill("Hi", "first");
  Press("ctrl+y");
  Type("second");
  // Answering n closes the dialog and sends nothing, and the form keeps both lines of the message.
  send("n");
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_EQ(velko::CurrentScreen, internal::route::SendFeedback);
  EXPECT_TRUE(sent().empty());
  const std::string page = Frame();
  EXPECT_THAT(page, HasSubstr("first"));
  EXPECT_THAT(page, HasSubstr("second"));
}

TEST_F(SendFeedbackTest, ASentBugReportThanksThePlayerOnTheScreenBefore) {
  Press("right");
  Press("right");
  Press("tab");
  // One step right from Linux selects Windows; shift+tab then puts the focus back on the kind,
  // where fill expects to start.
  Press("right");  // Windows
  Press("shift+tab");
  fill("  Crash  ", "It crashed.\nTwice.");
  send("y");
  ASSERT_EQ(sent().size(), 1u);
  // The subject goes out untrimmed and the message keeps its newline, with the kind and platform
  // as their shown texts.
  EXPECT_EQ(sent()[0], (json{{"Subject", "  Crash  "},
                             {"Message", "It crashed.\nTwice."},
                             {"Kind", "Bug report"},
                             {"Platform", "Windows"}}));
  EXPECT_EQ(velko::CurrentScreen, internal::route::Dashboard);
  // The pointer form of any_cast yields null when the parameter is not a status message, which the
  // next ASSERT catches.
  const auto* note = std::any_cast<widget::StatusMessageParam>(&dashboard->lastParam);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Content, "Thanks for your feedback. It will be analysed by the team.");
  EXPECT_EQ(note->Type, widget::MessageSuccess);

  // A fresh form next time; leaving it with "esc" hands nothing on.
  SwitchTo(internal::route::SendFeedback);
  EXPECT_FALSE(platformShown());
  EXPECT_THAT(Frame(), Not(HasSubstr("Crash")));
  Press("esc");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Dashboard);
  // An entry made by escape passes no parameter, so the stub's lastParam is empty again.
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
  // The form is filled once, and both failing cases and the final send reuse that content.
  fill("Hi", "Text");
  struct Case {
    int status;
    std::string body, error;
  };
  for (const auto& c : {Case{400, R"({"Errors":[{"Message":"Kind is invalid"}]})", "Kind is invalid"},
                        Case{500, "{}", "Unexpected server response"}}) {
    SCOPED_TRACE(c.status);
    ASSERT_TRUE(Next("POST", "/auth/sendFeedback", {c.status, c.body}));
    send("y");
    EXPECT_EQ(velko::CurrentScreen, internal::route::SendFeedback);
    const std::string page = Frame();
    EXPECT_THAT(page, HasSubstr(c.error));
    EXPECT_THAT(page, HasSubstr("Hi"));
    EXPECT_THAT(page, HasSubstr("Text"));
  }
  // Clearing the log makes sent() count only the last, unqueued send, which succeeds and leaves
  // for the dashboard.
  ClearRequests();
  send("y");
  EXPECT_EQ(sent().size(), 1u);
  EXPECT_EQ(velko::CurrentScreen, internal::route::Dashboard);
}

}  // namespace
}  // namespace characterpages
