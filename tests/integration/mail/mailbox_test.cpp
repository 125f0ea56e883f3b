// The mailbox: its rows, its filter, its ways out and its failures.
#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/mail.h"
#include "internal/config/config.h"
#include "internal/route/route.h"
#include "mail_test.h"
#include "screen/mailbox/screen.h"
#include "screen/mailreader/screen.h"
#include "tipwell/tipwell.h"

namespace mailtest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace reading = screen::mailreader::detail;

// Fixture with the real mailbox and reader registered and the editor recorded, on top of the
// logged-in MailTest.
class MailboxTest : public MailTest {
 protected:
  void SetUp() override {
    MailTest::SetUp();
    if (HasFatalFailure()) return;
    mailbox = Register(internal::route::Mailbox, screen::mailbox::New());
    reader = Register(internal::route::MailReader, screen::mailreader::New());
    // The editor is only recorded, so "n" can be checked by the current screen without the real
    // editor.
    Record({internal::route::MailEditor});
  }

  // The line of the frame that holds text, "" when none does.
  [[nodiscard]] std::string lineWith(const std::string& text) const {
    // Only the first match of the text is used.
    const std::string frame = Frame();
    const auto at = frame.find(text);
    if (at == std::string::npos) return {};
    // On the frame's first line rfind finds no newline, and npos + 1 wraps to 0, the start of the
    // frame.
    const auto start = frame.rfind('\n', at) + 1;
    // With no newline after the match, npos - start runs the cut to the end of the frame.
    return frame.substr(start, frame.find('\n', at) - start);
  }

  velko::ScreenPtr mailbox;
  velko::ScreenPtr reader;
};

TEST_F(MailboxTest, ListsTheMailInTheServersOrderWithDateSenderSubjectAndUnreadMark) {
  SwitchTo(internal::route::Mailbox);
  // Entering loads the mail list once and nothing else.
  EXPECT_EQ(Paths(), std::vector<std::string>{"GET /mail/all"});
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::FilterSelectionListWithNew);
  const std::string frame = Frame();
  // The frame positions of the senders give the order: Brann before Sela before the welcome mail.
  const auto brann = frame.find("Brann Oakheart"), sela = frame.find("Sela Quill"), welcome = frame.find("Welcome");
  ASSERT_NE(welcome, std::string::npos) << frame;
  EXPECT_LT(brann, sela);
  EXPECT_LT(sela, welcome);
  EXPECT_THAT(lineWith("13.12.2026 15:00"), HasSubstr("\u2022")) << "the unread mail is marked on its date line";
  EXPECT_THAT(lineWith("12.12.2026 10:00"), Not(HasSubstr("\u2022")));
  // The bullet appears in exactly one cell, the single unread mail.
  const auto mark = CellsOf("\u2022");
  ASSERT_EQ(mark.size(), 1u);
  ExpectFrame("mailbox", {.width = 120, .height = 40});
}

TEST_F(MailboxTest, DatesFollowTheSettingAndTheLocalTimeZone) {
  struct Case {
    const char* zone;
    const char* format;
    const char* shown;
  };
  // 15:00 UTC is 10:00 in EST5 (UTC-5) and 00:00 the next day in JST-9 (UTC+9); POSIX TZ strings
  // give the offset with an inverted sign.
  const Case cases[] = {
      {"UTC0", "%d.%m.%Y %H:%M", "13.12.2026 15:00"},
      {"EST5", "%d.%m.%Y %H:%M", "13.12.2026 10:00"},
      {"JST-9", "%d.%m.%Y %H:%M", "14.12.2026 00:00"},
      {"UTC0", "%Y-%m-%d %I:%M %p", "2026-12-13 03:00 PM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.format);
    setenv("TZ", c.zone, 1);
    // tzset makes the new TZ count for the local time conversions that follow.
    tzset();
    internal::config::Settings().Set(internal::config::KeyDateTimeFormat, std::string(c.format));
    SwitchTo(internal::route::Mailbox);
    EXPECT_THAT(lineWith(c.shown), HasSubstr("\u2022")) << Frame();
  }
  // TZ is set back to UTC so the tests that follow see UTC dates.
  setenv("TZ", "UTC", 1);
  tzset();
}

TEST_F(MailboxTest, EnterOpensTheChosenMailAndTheListIsReloadedOnTheWayBack) {
  SwitchTo(internal::route::Mailbox);
  // Enter opens the top row, Brann's unread mail with ID 1.
  Press("enter");
  EXPECT_EQ(CurrentScreen(), internal::route::MailReader);
  ASSERT_TRUE(reading::MailID(*reader).has_value());
  EXPECT_EQ(reading::MailID(*reader), 1u);
  // The mailbox's exit value is a shared pointer to the chosen mail; any_cast on a pointer gives
  // null when the type differs.
  const auto exit = mailbox->OnExit();
  const auto* handed = std::any_cast<std::shared_ptr<core::data::api::MailBasicResponse>>(&exit);
  ASSERT_NE(handed, nullptr);
  EXPECT_EQ((*handed)->Subject, "Copper deal") << "later exits hand on the mail chosen last";

  ClearRequests();
  // Going back reloads the list, and the mail now shows as read because the server recorded the
  // read.
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::Mailbox);
  EXPECT_EQ(Paths(), std::vector<std::string>{"GET /mail/all"});
  EXPECT_THAT(lineWith("13.12.2026 15:00"), Not(HasSubstr("\u2022"))) << "the server recorded the read";
  Press("down");
  // Esc from the mailbox goes to the dashboard, whatever screen came before.
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::Dashboard) << "esc leads home, not back to the reader";
}

TEST_F(MailboxTest, TheFilterFindsWordsOfTheBodyAndTakesEnterNAndEscFirst) {
  SwitchTo(internal::route::Mailbox);
  Press("/");
  // The match ignores case: "WHE" finds "when" in Brann's body.
  Type("WHE");
  Press("n");
  EXPECT_EQ(CurrentScreen(), internal::route::Mailbox) << "n while typing goes into the filter";
  Press("enter");
  EXPECT_EQ(CurrentScreen(), internal::route::Mailbox) << "enter while typing applies the filter";
  EXPECT_THAT(Frame(), Not(HasSubstr("Sela Quill")));
  EXPECT_THAT(Frame(), HasSubstr("Brann Oakheart")) << "\"when\" is only in Brann's text";
  // The first esc clears the filter and stays on the mailbox.
  Press("esc");
  EXPECT_THAT(Frame(), HasSubstr("Sela Quill")) << "the first esc clears the filter";
  EXPECT_EQ(CurrentScreen(), internal::route::Mailbox);

  Press("/");
  Type("sword");
  Press("enter");
  // With the filter applied and no typing, "n" opens the editor.
  Press("n");
  EXPECT_EQ(CurrentScreen(), internal::route::MailEditor) << "with the filter applied n writes a new mail";
}

TEST_F(MailboxTest, EnterWithoutARowOpensNothing) {
  // The next list load answers with an empty array.
  ASSERT_TRUE(Next("GET", "/mail/all", {200, "[]"}));
  SwitchTo(internal::route::Mailbox);
  EXPECT_THAT(Frame(), HasSubstr("Press '/' to filter"));
  Press("enter");
  EXPECT_EQ(CurrentScreen(), internal::route::Mailbox);

  SwitchTo(internal::route::Mailbox);
  Press("/");
  // A filter that matches no mail leaves no row to open.
  Type("nobody wrote this");
  Press("enter");
  ClearRequests();
  Press("enter");
  EXPECT_EQ(CurrentScreen(), internal::route::Mailbox) << "a filter that matches nothing leaves nothing to read";
  EXPECT_TRUE(Requests().empty());
}

TEST_F(MailboxTest, AFailedLoadShowsTheErrorAboveTheRowsOfTheLastVisit) {
  // The first load fails before any rows were shown, so only the error appears.
  ASSERT_TRUE(Next("GET", "/mail/all", {500, R"({"Errors":[{"Message":"the post is closed"}]})"}));
  SwitchTo(internal::route::Mailbox);
  EXPECT_THAT(Frame(), HasSubstr("the post is closed"));
  EXPECT_THAT(Frame(), Not(HasSubstr("Brann")));

  // This visit loads normally and fills the rows that the next failure keeps.
  SwitchTo(internal::route::Mailbox);
  ASSERT_TRUE(Next("GET", "/mail/all", {404, ""}));
  SwitchTo(internal::route::Mailbox);
  EXPECT_THAT(Frame(), HasSubstr("Unexpected server response"));
  EXPECT_THAT(Frame(), HasSubstr("Brann Oakheart"));
  // Any key press clears the error line.
  Press("down");
  EXPECT_THAT(Frame(), Not(HasSubstr("Unexpected server response"))) << "the next key clears it";
}

}  // namespace
}  // namespace mailtest
