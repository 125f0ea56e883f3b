// The mail reader: what it shows, its four requests on entry, paying, taking the attachments and the
// read flag, and its failures.
#include <gmock/gmock.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/mail.h"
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

// MailReaderTest puts the real mailbox and reader screens over MailTest's fake server. The editor
// route only goes through Record, so a key that leads there can be checked without drawing the
// editor.
class MailReaderTest : public MailTest {
 protected:
  void SetUp() override {
    MailTest::SetUp();
    // A fatal failure in the base setup leaves the fixture unready, so no screens are registered
    // on top of it.
    if (HasFatalFailure()) return;
    Register(internal::route::Mailbox, screen::mailbox::New());
    // The reader is kept so tests can call its OnEnter directly and read its current mail id
    // through reading::MailID.
    reader = Register(internal::route::MailReader, screen::mailreader::New());
    Record({internal::route::MailEditor});
  }

  // Opens the mailbox's row (0 is the newest) in the reader, then clears the request log.
  void open(int row) {
    SwitchTo(internal::route::Mailbox);
    // Each down moves the selection one row, so open(2) presses down twice before enter.
    for (int i = 0; i < row; ++i) Press("down");
    Press("enter");
    // An ASSERT inside a void helper only returns from open. The calling test keeps running after
    // a failed open, with the failure recorded.
    ASSERT_EQ(CurrentScreen(), internal::route::MailReader);
  }
  // The help line is drawn 120 columns wide so that no key hint is cut off. Tests search it for
  // the words of each key.
  [[nodiscard]] static std::string helpLine() { return tipwell::View(120); }

  velko::ScreenPtr reader;
};

// Entering on the newest row opens mail 1 and sends four requests in a fixed order: attachments,
// the read flag, the mail itself, then attachments again. Because the flag is set before the first
// frame, the unread bullet beside the sender never appears. This mail asks for payment, so the pay
// key is offered and the take key is not.
TEST_F(MailReaderTest, OpeningAMailReadsItMarksItReadAndShowsThePaymentAsked) {
  SwitchTo(internal::route::Mailbox);
  ClearRequests();
  Press("enter");
  EXPECT_EQ(Paths(), (std::vector<std::string>{"GET /mail/attachments", "PUT /mail/setRead", "GET /mail/one",
                                               "GET /mail/attachments"}));
  EXPECT_EQ(RequestsTo("PUT", "/mail/setRead").at(0).body, R"({"ID":1,"IsRead":true})");
  EXPECT_EQ(RequestsTo("GET", "/mail/one").at(0).Query("mailID"), "1");
  EXPECT_THAT(helpLine(), HasSubstr("pay the sender"));
  EXPECT_THAT(helpLine(), Not(HasSubstr("transfer all attachments"))) << "nothing to take before paying";
  EXPECT_THAT(Frame(), Not(HasSubstr("\u2022 Brann"))) << "read before the first drawing";
  // The whole 120x40 frame is compared with the frame stored under the name mailreader.
  ExpectFrame("mailreader", {.width = 120, .height = 40});
}

// t is pressed once before paying and once after. Both times nothing is sent, because the take key
// stays hidden for the rest of this visit even once the mail is paid.
TEST_F(MailReaderTest, PayingSendsTheMoneyAndTheTakeKeyStaysHiddenForTheVisit) {
  open(0);
  ClearRequests();
  Press("t");
  EXPECT_TRUE(Requests().empty()) << "a hidden key does nothing";
  Press("p");
  EXPECT_EQ(RequestsTo("POST", "/mail/pay").at(0).body, R"({"ID":1})");
  EXPECT_THAT(Frame(), HasSubstr("Payment sent !"));
  // The receiver's 12300 fits the attachments test: there, taking 100 from a start of 12500 gives
  // 12600. So paying here moves 200 away from character 1, and character 3 receives it.
  EXPECT_EQ(character(1, "Money"), 12300);
  EXPECT_EQ(character(3, "Money"), 3200) << "the sender got paid";
  EXPECT_THAT(Frame(), Not(HasSubstr("The sender asks you to pay")));
  EXPECT_THAT(helpLine(), Not(HasSubstr("transfer all attachments")));
  ClearRequests();
  Press("t");
  EXPECT_TRUE(Requests().empty());
}

// The payment goes through, then the answer is lost: the mail is read again, and so no longer asks to be paid.
TEST_F(MailReaderTest, APaymentWhoseAnswerIsLostIsToldAndTheMailReadAgain) {
  open(0);
  ClearRequests();
  // The server applies the next pay but drops its reply. The screen then reports that no answer
  // came and fetches the mail and its attachments again, so what is shown afterwards reflects the
  // server's state.
  LoseNextAnswer("POST", "/mail/pay");
  Press("p");
  ExpectReadAgainAfter("POST /mail/pay", {"GET /mail/one", "GET /mail/attachments"});
  EXPECT_THAT(Frame(), HasSubstr("No answer from Kestrune server: check whether it was done"));
  // Still 12300, the same as after a normal payment, so the lost answer did not lead to a second
  // payment.
  EXPECT_EQ(character(1, "Money"), 12300) << "paid once";
  EXPECT_THAT(Frame(), Not(HasSubstr("The sender asks you to pay")));
  EXPECT_THAT(helpLine(), Not(HasSubstr("pay the sender")));
}

TEST_F(MailReaderTest, TakingTheAttachmentsMovesMoneyAndItemsAndHidesPay) {
  struct Case {
    int row;
    const char* shown;
    std::int64_t money;
    std::int64_t bread;
  };
  // Both cases run one after the other on the same world. Row 1 carries 100 money, raising 12500
  // to 12600 while item 6 stays at 0. Row 2 carries five of item 6, which leaves the money at
  // 12600 and raises the count to 5.
  const Case cases[] = {{1, "100 \u01E4", 12600, 0}, {2, "\u2022 5x Bread", 12600, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    open(c.row);
    EXPECT_THAT(Frame(), HasSubstr(c.shown));
    EXPECT_THAT(helpLine(), Not(HasSubstr("pay the sender")));
    ClearRequests();
    // These mails ask no payment, so p sends nothing.
    Press("p");
    EXPECT_TRUE(Requests().empty());
    Press("t");
    EXPECT_THAT(Frame(), HasSubstr("Mail attachments transferred !"));
    EXPECT_EQ(character(1, "Money"), c.money);
    EXPECT_EQ(held(1, 6), c.bread);
    EXPECT_THAT(Frame(), HasSubstr("No attachments"));
    // esc leaves the reader so that the next case's open starts again from the mailbox.
    Press("esc");
  }
}

// Opening mail 2 already marked it read. The first r therefore sends false and brings the bullet
// back, and the second r sends true.
TEST_F(MailReaderTest, ReadFlagTogglesWithR) {
  open(1);
  ClearRequests();
  Press("r");
  EXPECT_EQ(RequestsTo("PUT", "/mail/setRead").at(0).body, R"({"ID":2,"IsRead":false})");
  EXPECT_THAT(Frame(), HasSubstr("\u2022")) << "the unread mark is back";
  Press("r");
  EXPECT_EQ(RequestsTo("PUT", "/mail/setRead").at(1).body, R"({"ID":2,"IsRead":true})");
}

TEST_F(MailReaderTest, AFailedReadFlagKeepsTheUnreadMarkAndTheErrorShows) {
  // The first setRead gets a queued 500. Its message is shown, the bullet stays, and the GET
  // /mail/one that follows setRead on entry is never sent.
  ASSERT_TRUE(Next("PUT", "/mail/setRead", {500, R"({"Errors":[{"Message":"the flag is stuck"}]})"}));
  open(0);
  EXPECT_THAT(Frame(), HasSubstr("the flag is stuck"));
  EXPECT_THAT(Frame(), HasSubstr("\u2022")) << "still unread";
  EXPECT_TRUE(RequestsTo("GET", "/mail/one").empty());
}

TEST_F(MailReaderTest, StatusesWithoutAMessageAreUnexpectedAndNeverTurnIntoMailZero) {
  open(0);
  // A 204 with an empty body carries no message. It is shown as an unexpected response, and the
  // mail is not refetched as it would be after a payment that went through.
  ASSERT_TRUE(Next("POST", "/mail/pay", {204, ""}));
  Press("p");
  EXPECT_THAT(Frame(), HasSubstr("Unexpected server response"));
  EXPECT_TRUE(RequestsTo("GET", "/mail/one").size() == 1) << "no refresh after a pay that was not done";

  // The 404 with an empty body answers the fetch that follows r's flag change. The reader keeps
  // mail 1 and its subject rather than reading the empty body as a mail with id 0.
  ASSERT_TRUE(Next("GET", "/mail/one", {404, ""}));
  Press("r");
  EXPECT_THAT(Frame(), HasSubstr("Unexpected server response"));
  ASSERT_TRUE(reading::MailID(*reader).has_value());
  EXPECT_EQ(reading::MailID(*reader), 1u);
  EXPECT_THAT(Frame(), HasSubstr("Copper deal")) << "the mail shown stays";
  ClearRequests();
  Press("r");
  // The flag failed to refresh, so r still computes its toggle from the mail as last fetched,
  // which is marked read. It therefore sends false again.
  EXPECT_EQ(RequestsTo("PUT", "/mail/setRead").at(0).body, R"({"ID":1,"IsRead":false})")
      << "the next key still names mail 1, as last fetched";
}

TEST_F(MailReaderTest, ANewMailNeverShowsTheAttachmentsOfTheMailBefore) {
  open(2);
  EXPECT_THAT(Frame(), HasSubstr("5x Bread"));
  Press("esc");
  // The third row's bread has just been shown. The failing attachments request for mail 1 must
  // leave neither that list on screen nor the take key on offer.
  ASSERT_TRUE(Next("GET", "/mail/attachments", {500, R"({"Errors":[{"Message":"no attachments today"}]})", 0}));
  open(0);
  EXPECT_THAT(Frame(), HasSubstr("no attachments today"));
  EXPECT_THAT(Frame(), Not(HasSubstr("Bread")));
  EXPECT_THAT(helpLine(), Not(HasSubstr("transfer all attachments")));
}

TEST_F(MailReaderTest, TextsFromOtherPlayersCannotDriveTheTerminal) {
  // The single mail's sender, subject and content carry terminal control sequences. Both the
  // mailbox and the reader must render none of the listed sequences, while the frame keeps the
  // printable rest.
  PatchWorld({{"mail", json::array({{{"ID", 7},
                                     {"ReceiverID", 1},
                                     {"SenderID", 3},
                                     {"DeliveredAt", "2026-12-13T15:00:00Z"},
                                     {"SenderName",
                                      "Br\x1b]0;pwned\x07"
                                      "ann"},
                                     {"Subject", "\u202eReversed \x1b[2Jwipe"},
                                     {"Content", "Line\u009b31m one\ttab"},
                                     {"IsAgainstPayment", false},
                                     {"IsRead", false},
                                     {"MoneyAmount", 0},
                                     {"PaymentAmount", 0},
                                     {"Attachments", json::array()}}})}});
  SwitchTo(internal::route::Mailbox);
  for (bool reading : {false, true}) {
    SCOPED_TRACE(reading ? "reader" : "mailbox");
    if (reading) Press("enter");
    const std::string raw = velko::Render();
    for (const char* hostile : {"\x1b]0;", "\x07", "\x1b[2J", "\u202e", "\u009b"}) {
      EXPECT_EQ(raw.find(hostile), std::string::npos);
    }
    // Only the control bytes are dropped, so the remaining characters run together with nothing
    // put in their place.
    EXPECT_THAT(Frame(), HasSubstr("Br]0;pwnedann")) << "only the controls go";
    EXPECT_THAT(Frame(), HasSubstr("Reversed [2Jwipe"));
  }
  // The content is checked only after the loop, while the reader is open; its tab comes out as a
  // single space.
  EXPECT_THAT(Frame(), HasSubstr("Line31m one tab"));
}

// A mail is wrapped at its panel's width, a word broken only when wider than the panel, and a mail
// taller than the panel scrolls with the move keys.
TEST_F(MailReaderTest, ALongMailWrapsAtThePanelAndScrollsWithTheMoveKeys) {
  // A paragraph with one word too long for any line, twelve ledger lines and a sign-off make the
  // text taller than an 80x24 panel.
  std::string content =
      "Dear Aldric, the caravan from Eldmoor is late again, so I am sending the last of the copper with a "
      "runner. Count it twice before you pay: Supercalifragilisticexpialidociousnessitudes happen.";
  for (int i = 1; i <= 12; ++i) content += "\nLedger line " + std::to_string(i) + ".";
  content += "\nYours, Brann";
  PatchWorld({{"mail", json::array({{{"ID", 7},
                                     {"ReceiverID", 1},
                                     {"SenderID", 3},
                                     {"DeliveredAt", "2026-12-13T15:00:00Z"},
                                     {"SenderName", "Brann Oakheart"},
                                     {"Subject", "The copper"},
                                     {"Content", content},
                                     {"IsAgainstPayment", false},
                                     {"IsRead", false},
                                     {"MoneyAmount", 0},
                                     {"PaymentAmount", 0},
                                     {"Attachments", json::array()}}})}});
  for (const char* language : {"en", "de"}) {
    SCOPED_TRACE(language);
    SetLanguage(language);
    SetWindowSize(80, 24);
    open(0);
    ExpectFrame(std::string("mailreader-80x24-") + language, {.width = 80, .height = 24});
    EXPECT_THAT(Frame(), HasSubstr("Dear Aldric,"));
    EXPECT_THAT(Frame(), HasSubstr("with a runner. \u2502")) << "whole words to a line";
    EXPECT_THAT(Frame(), Not(HasSubstr("Yours, Brann")));
    // Thirty presses, fifteen each of down and j, go past the end of the text. The last line shows
    // and the first has scrolled away.
    for (int i = 0; i < 30; ++i) Press(i % 2 == 0 ? "down" : "j");
    EXPECT_THAT(Frame(), HasSubstr("Yours, Brann"));
    EXPECT_THAT(Frame(), Not(HasSubstr("Dear Aldric,")));
    if (language == std::string("en")) ExpectFrame("mailreader-80x24-end", {.width = 80, .height = 24});
    // r refetches the same mail, and the scroll position survives because the mail id is
    // unchanged.
    Press("r");
    EXPECT_THAT(Frame(), HasSubstr("Yours, Brann")) << "the same mail fetched again keeps its place";
    // Thirty presses of up and k return to the top.
    for (int i = 0; i < 30; ++i) Press(i % 2 == 0 ? "up" : "k");
    EXPECT_THAT(Frame(), HasSubstr("Dear Aldric,"));
    Press("esc");
  }
}

// A long sender and subject wrap at the panel: the text gets the rows they leave, so the arrow shows that
// more is below and the last line can be scrolled to (it stayed below the panel's foot).
TEST_F(MailReaderTest, AWrappedHeaderLeavesTheTextItsRealRowsAndTheLastLineCanBeReached) {
  // The first line, sixteen ledger lines and a sign-off give eighteen text lines, under a sender
  // and subject that each wrap.
  std::string content = "First line of the letter.";
  for (int i = 1; i <= 16; ++i) content += "\nLedger line " + std::to_string(i) + ".";
  content += "\nYours, Seraphine";
  PatchWorld(
      {{"mail", json::array({{{"ID", 7},
                              {"ReceiverID", 1},
                              {"SenderID", 3},
                              {"DeliveredAt", "2026-12-13T15:00:00Z"},
                              {"SenderName", "Seraphine Aurelia Quill-Montgarde, Warden of the Saltmere Lighthouse"},
                              {"Subject", "Ornate Mithril Greatsword of the Seventh Northern Crusade"},
                              {"Content", content},
                              {"IsAgainstPayment", false},
                              {"IsRead", false},
                              {"MoneyAmount", 0},
                              {"PaymentAmount", 0},
                              {"Attachments", json::array()}}})}});
  SetWindowSize(80, 24);
  open(0);
  EXPECT_THAT(Frame(), HasSubstr("First line"));
  // The text's arrow stands at the panel's right edge; the key help names the arrows too.
  EXPECT_THAT(Frame(), HasSubstr("\u2193\u2502"));
  for (int i = 0; i < 20; ++i) Press("down");
  EXPECT_THAT(Frame(), HasSubstr("Yours, Seraphine"));
  EXPECT_THAT(Frame(), Not(HasSubstr("\u2193\u2502")));
  // The attachments panel, 9 columns wide here, ends "attachments" in "…" rather than breaking it.
  SetWindowSize(60, 16);
  EXPECT_THAT(Frame(), HasSubstr("attachm"));
  EXPECT_THAT(Frame(), Not(HasSubstr("\u2502ts ")));
}

TEST_F(MailReaderTest, WithoutAMailTheReaderGoesStraightBack) {
  SwitchTo(internal::route::Mailbox);
  ClearRequests();
  velko::SetPreviousScreen(internal::route::Mailbox);
  // OnEnter with an empty std::any gives the reader no mail, so it goes straight back to the
  // previous screen set just before. It sends none of its own requests, leaving only the mailbox's
  // reload.
  Run(reader->OnEnter(std::any{}));
  EXPECT_EQ(CurrentScreen(), internal::route::Mailbox);
  EXPECT_EQ(Paths(), std::vector<std::string>{"GET /mail/all"}) << "only the mailbox's own reload";
}

}  // namespace
}  // namespace mailtest

namespace mailtest {
namespace {

// The payment asked wraps with its panel, and the amount keeps its money sign on its line at every width.
TEST_F(MailReaderTest, TheAmountAskedKeepsItsSignOnItsLine) {
  // One mail asks 200 and holds one attachment. For each of three languages and each of the 41
  // widths from 80 to 120, "200" and its sign must appear together on one line.
  PatchWorld({{"mail", json::array({{{"ID", 7},
                                     {"ReceiverID", 1},
                                     {"SenderID", 3},
                                     {"DeliveredAt", "2026-12-13T15:00:00Z"},
                                     {"SenderName", "Brann Oakheart"},
                                     {"Subject", "Ore"},
                                     {"Content", "Pay first."},
                                     {"IsAgainstPayment", true},
                                     {"IsRead", false},
                                     {"MoneyAmount", 0},
                                     {"PaymentAmount", 200},
                                     {"Attachments", json::array({{{"ItemID", 3}, {"Amount", 1}}})}}})}});
  for (const char* language : {"en", "de", "fr"}) {
    SetLanguage(language);
    for (int width = 80; width <= 120; ++width) {
      SCOPED_TRACE(std::string(language) + " " + std::to_string(width));
      SetWindowSize(width, 24);
      open(0);
      EXPECT_THAT(Frame(), HasSubstr("200 \u01E4")) << Frame();
    }
  }
}

}  // namespace
}  // namespace mailtest
