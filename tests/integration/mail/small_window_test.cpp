// In a small window the mail screens' panels give way, never the status line or the key help.
#include <gmock/gmock.h>

#include <string>

#include "internal/route/route.h"
#include "mail_test.h"
#include "screen/mailbox/screen.h"
#include "screen/maileditor/screen.h"
#include "screen/mailreader/screen.h"

namespace mailtest {
namespace {

using ::testing::HasSubstr;

class MailSmallWindowTest : public MailTest {
 protected:
  void SetUp() override {
    MailTest::SetUp();
    if (HasFatalFailure()) return;
    Register(internal::route::Mailbox, screen::mailbox::New());
    Register(internal::route::MailReader, screen::mailreader::New());
    Register(internal::route::MailEditor, screen::maileditor::New());
    SetWindowSize(60, 16);
  }
};

TEST_F(MailSmallWindowTest, PanelsGiveWayBeforeTheStatusAndHelpLines) {
  ASSERT_TRUE(Next("PUT", "/mail/setRead", {500, R"({"Errors":[{"Message":"the flag is stuck"}]})"}));
  SwitchTo(internal::route::Mailbox);
  EXPECT_THAT(Frame(), HasSubstr("esc back"));
  Press("enter");
  EXPECT_THAT(Frame(), HasSubstr("the flag is stuck")) << "the long payment text gives way";
  EXPECT_THAT(Frame(), HasSubstr("esc back"));

  // The editor works in 60x16: its inputs draw as one row, and a wrong amount is still told.
  SwitchTo(internal::route::MailEditor);
  EXPECT_THAT(Frame(), HasSubstr("Receiver name"));
  EXPECT_THAT(Frame(), HasSubstr("esc back"));
  Press({"tab", "e"});
  Type("12a");
  Press("esc");
  Press("enter");
  EXPECT_THAT(Frame(), HasSubstr("Only numbers are allowed"));
  // The status line takes its row from the key help's second line: the first keys stay.
  EXPECT_THAT(Frame(), HasSubstr("enter send mail"));
}

}  // namespace
}  // namespace mailtest
