// The mail editor: writing, the send route per content, amounts, attachments from the picker merged
// and split into stacks, the five-stack limit, deleting, and the quit confirmation.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "internal/route/route.h"
#include "mail_test.h"
#include "screen/characterlocationlist/screen.h"
#include "screen/maileditor/screen.h"
#include "tipwell/tipwell.h"
#include "widget/mailattachmentselect/widget.h"
#include "widget/maildetaileditor/widget.h"

namespace mailtest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace editing = screen::maileditor::detail;

// Fixture with the real editor registered and the mailbox recorded; every test starts on the
// mailbox, where leaving the editor leads.
class MailEditorTest : public MailTest {
 protected:
  void SetUp() override {
    MailTest::SetUp();
    if (HasFatalFailure()) return;
    editor = Register(internal::route::MailEditor, screen::maileditor::New());
    Record({internal::route::Mailbox});
    SwitchTo(internal::route::Mailbox);
  }

  // Receiver, subject and text typed into the writer, which is left again.
  void write(const std::string& receiver, const std::string& subject, const std::string& content) {
    // "e" starts editing the receiver field, tab moves to the next field, and esc stops editing.
    Press("e");
    Type(receiver);
    Press("tab");
    Type(subject);
    Press("tab");
    Type(content);
    Press("esc");
  }
  // From the writer, browsing: into the detail editor's money input.
  void editDetails() {
    // From the writer, tab reaches the detail editor and "e" starts on its money input.
    Press("tab");
    Press("e");
  }
  // From the money input: the picker, loaded.
  void openPicker() {
    // From the money input, two tabs reach the attachment list and "a" opens the picker; the
    // assert only ends this helper, not the test.
    Press({"tab", "tab", "a"});
    ASSERT_EQ(tipwell::CurrentContext(), internal::route::help::FilterSelectionListIncDec);
  }
  // In the picker: the row's amount by keys, then enter. The cursor stays where it was between
  // showings, so it goes to the top first.
  void pick(int row, const std::vector<const char*>& amountKeys) {
    // Pressing up once per row reaches the top from any remembered cursor; the rows are counted
    // again on each pass.
    for (std::size_t i = 0; i < editing::AttachmentSelect(*editor).GetItems().size(); ++i) Press("up");
    for (int i = 0; i < row; ++i) Press("down");
    for (const char* k : amountKeys) Press(k);
    Press("enter");
  }
  [[nodiscard]] std::vector<std::pair<std::string, std::int64_t>> pickerRows() const {
    std::vector<std::pair<std::string, std::int64_t>> out;
    // Count is what the inventory holds of an item; Amount is what is chosen to attach.
    for (const auto& r : editing::AttachmentSelect(*editor).GetItems()) out.emplace_back(r.Name, r.Count);
    return out;
  }
  // The draft's attached stacks as item ID and count, in the order the editor holds them.
  [[nodiscard]] std::vector<std::pair<std::uint64_t, std::int64_t>> attached() const {
    std::vector<std::pair<std::uint64_t, std::int64_t>> out;
    for (const auto& s : editing::DetailEditor(*editor).GetAttachments().Stacks) out.emplace_back(s.ItemID, s.Count);
    return out;
  }
  [[nodiscard]] json sentBody(const std::string& path) const {
    const auto sent = RequestsTo("POST", path);
    // The body of the last POST to that path, or JSON null when none was sent.
    return sent.empty() ? json() : json::parse(sent.back().body);
  }

  velko::ScreenPtr editor;
};

using Rows = std::vector<std::pair<std::string, std::int64_t>>;
using Stacks = std::vector<std::pair<std::uint64_t, std::int64_t>>;

TEST_F(MailEditorTest, StartsEmptyWithTheWriterFocused) {
  SwitchTo(internal::route::MailEditor);
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::MailWidgetNormalMode);
  // At least: the captions and inputs in one row each, the empty error lines as spacing, no rule.
  EXPECT_EQ(editing::DetailEditor(*editor).GetMinSize(), (velko::Size{1, 10}));
  // An empty draft asks no rows for attachments it does not have.
  EXPECT_EQ(editing::DetailEditor(*editor).GetPreferredSize(), (velko::Size{1, 17}));
  ExpectFrame("maileditor", {.width = 120, .height = 40});
}

TEST_F(MailEditorTest, ItsPanelsFollowALanguageChosenAfterStartUp) {
  SetLanguage("de");
  SwitchTo(internal::route::MailEditor);
  // Every caption follows the language chosen after the editor was created.
  for (const char* text : {"Neue Nachricht", "Name des Empfängers", "Geld", "Zahlungsforderung", "Anhänge"}) {
    EXPECT_THAT(Frame(), HasSubstr(text));
  }
  editDetails();
  openPicker();
  EXPECT_THAT(Frame(), HasSubstr("Inventar"));
}

// In a narrow window the detail column is narrower than "Zahlungsforderung": the caption ends in "…" on its
// one line instead of breaking inside the word ("Zahlungsford" / "erung").
TEST_F(MailEditorTest, ACaptionWiderThanItsColumnEndsInAnEllipsis) {
  SetLanguage("de");
  // At 60 × 16 the detail column is narrower than the German caption.
  SetWindowSize(60, 16);
  SwitchTo(internal::route::MailEditor);
  const std::string frame = Frame();
  EXPECT_THAT(frame, HasSubstr("Zahlungsfo"));
  EXPECT_THAT(frame, Not(HasSubstr("erung")));
  const std::size_t at = frame.find("Zahlungsfo");
  ASSERT_NE(at, std::string::npos);
  // The ellipsis must be on the same line as the cut caption.
  EXPECT_THAT(frame.substr(at, frame.find('\n', at) - at), HasSubstr("\u2026"));
}

TEST_F(MailEditorTest, WritesAndSendsAPlainMailThatArrives) {
  SwitchTo(internal::route::MailEditor);
  Press("e");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::BasicEditMode);
  Type("Mira Thorne");
  // Enter in the receiver field neither sends nor leaves the field.
  Press("enter");
  Press("tab");
  Type("Ore");
  Press("tab");
  Type("Two lines");
  // Enter inside the text adds a line break, which is sent as "\n".
  Press("enter");
  Type("of text");
  EXPECT_TRUE(RequestsTo("POST", "/mail/sendBasic").empty()) << "enter while typing never sends";
  Press("esc");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::MailWidgetNormalMode)
      << "the first esc only stops editing";
  // With editing stopped, enter sends; a plain mail goes to sendBasic.
  Press("enter");
  EXPECT_EQ(sentBody("/mail/sendBasic"), json::parse(R"({"Receiver":"Mira Thorne","Subject":"Ore",
                                                         "Content":"Two lines\nof text"})"));
  EXPECT_THAT(Frame(), HasSubstr("Mail successfully sent !"));
  EXPECT_THAT(Frame(), HasSubstr("Receiver name")) << "a fresh draft";
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::MailWidgetNormalMode);
  // Mira's ID is 2, and the sent mail now stands in the fake world under her.
  const auto mira = mailOf(2);
  ASSERT_EQ(mira.size(), 1u);
  EXPECT_EQ(mira[0]["Subject"], "Ore");
  EXPECT_EQ(mira[0]["SenderName"], "Aldric Venn");
  Press("down");
  EXPECT_THAT(Frame(), Not(HasSubstr("Mail successfully sent !"))) << "any key clears the message";
}

TEST_F(MailEditorTest, AFailedSendKeepsTheDraft) {
  SwitchTo(internal::route::MailEditor);
  write("Nobody", "Hi", "Hello");
  // The server rejects the unknown receiver, and the typed receiver stays in the draft.
  Press("enter");
  EXPECT_THAT(Frame(), HasSubstr("Receiver not found"));
  EXPECT_THAT(Frame(), HasSubstr("Nobody"));
  // A 202 without a body counts as unexpected, and the draft is kept again.
  ASSERT_TRUE(Next("POST", "/mail/sendBasic", {202, ""}));
  Press("enter");
  EXPECT_THAT(Frame(), HasSubstr("Unexpected server response"));
  EXPECT_THAT(Frame(), HasSubstr("Nobody"));
}

TEST_F(MailEditorTest, TheSendRouteAndAmountsFollowWhatTheDraftCarries) {
  struct Case {
    const char* money;
    const char* payment;
    const char* route;  // "" when nothing may be sent
    std::int64_t sentMoney;
    std::int64_t sentPayment;
    const char* error;
    bool whileTyping;  // the validator's error shows under the input at once
  };
  // Empty or zero amounts send a basic mail; "007" reads as 7; a payment alone also needs the
  // attachment route; "12a" and "-5" fail at once; twenty digits fail only when sending.
  const Case cases[] = {
      {"", "", "/mail/sendBasic", 0, 0, "", false},
      {"0", "", "/mail/sendBasic", 0, 0, "", false},
      {"007", "", "/mail/sendWithAttachments", 7, 0, "", false},
      {"", "5", "/mail/sendWithAttachments", 0, 5, "", false},
      {"12a", "", "", 0, 0, "Only numbers are allowed", true},
      {"", "-5", "", 0, 0, "Only numbers are allowed", true},
      {"", "99999999999999999999", "", 0, 0, "The amount is too large", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.money) + " / " + c.payment);
    SwitchTo(internal::route::MailEditor);
    write("Mira Thorne", "Coins", "For you");
    editDetails();
    Type(c.money);
    Press("tab");
    Type(c.payment);
    if (c.whileTyping) {
      EXPECT_THAT(Frame(), HasSubstr(c.error)) << "shown under the input as it is typed";
    }
    Press("esc");
    ClearRequests();
    Press("enter");
    // An empty route string marks the cases where no request may go out.
    if (*c.route == '\0') {
      EXPECT_TRUE(Requests().empty()) << "nothing goes out with an amount that cannot be read";
      EXPECT_THAT(Frame(), HasSubstr(c.error));
      continue;
    }
    ASSERT_EQ(Paths(), std::vector<std::string>{std::string("POST ") + c.route});
    if (std::string(c.route) == "/mail/sendWithAttachments") {
      const json body = sentBody(c.route);
      EXPECT_EQ(body["MoneyAmount"], c.sentMoney);
      EXPECT_EQ(body["PaymentAmount"], c.sentPayment);
      // Any payment above 0 makes the mail against payment.
      EXPECT_EQ(body["IsAgainstPayment"], c.sentPayment > 0);
      EXPECT_EQ(body["Items"], json::array());
    }
  }
}

TEST_F(MailEditorTest, ThePickerMergesStacksLeavesOutWhatIsAttachedAndChoosesAmounts) {
  // Copper ore, item 1, comes in stacks of 10, 10 and 5, merged into one row of 25; item 8 gets no
  // row.
  giveStacks({{1, 10}, {2, 1}, {1, 10}, {5, 2}, {1, 5}, {8, 1}});
  SwitchTo(internal::route::MailEditor);
  editDetails();
  openPicker();
  EXPECT_EQ(pickerRows(), (Rows{{"Copper Ore", 25}, {"Healing Potion", 1}, {"Oak Plank", 2}}))
      << "stacks merged per item; the unique medal is not shareable";
  ExpectFrame("maileditor-picker", {.width = 120, .height = 40});

  struct Step {
    const char* key;
    std::int64_t amount;
  };
  // Plain steps move by one; shifted steps go to the next multiple of 10 and stop at the held
  // count, so 2 goes to 10, not 12, and 20 goes to 25; nothing goes below 0.
  const Step steps[] = {{"left", 0},         {"shift+left", 0},   {"shift+right", 10}, {"shift+right", 20},
                        {"shift+right", 25}, {"shift+right", 25}, {"right", 25},       {"shift+left", 20},
                        {"shift+left", 10},  {"shift+left", 0},   {"right", 1},        {"right", 2},
                        {"shift+right", 10}, {"left", 9}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    Press(s.key);
    EXPECT_EQ(editing::AttachmentSelect(*editor).GetItems().at(0).Amount, s.amount);
  }
  Press("enter");
  // Enter attaches the 9 chosen pieces of copper ore.
  EXPECT_EQ(attached(), (Stacks{{1, 9}}));
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::MailDetailEditorAttachmentList)
      << "back on the attachment list";
  EXPECT_THAT(Frame(), HasSubstr("9x Copper Ore"));

  Press("a");
  // The picker offers what remains: 25 - 9 = 16 copper ore.
  EXPECT_EQ(pickerRows(), (Rows{{"Copper Ore", 16}, {"Healing Potion", 1}, {"Oak Plank", 2}}));
  // One step right attaches the single potion, the whole of it.
  pick(1, {"right"});
  Press("a");
  EXPECT_EQ(pickerRows(), (Rows{{"Copper Ore", 16}, {"Oak Plank", 2}})) << "a fully attached item has no row";
  ClearRequests();
  // Enter on a row with amount 0 attaches nothing and keeps the picker open.
  Press("enter");
  EXPECT_TRUE(Requests().empty()) << "enter with the amount 0 picks nothing";
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::FilterSelectionListIncDec);
}

TEST_F(MailEditorTest, FullyAttachedFirstItemsLeaveTheOthersInSwappedOrder) {
  giveStacks({{1, 3}, {2, 1}, {5, 2}});
  SwitchTo(internal::route::MailEditor);
  editDetails();
  openPicker();
  // All three copper ore are attached, so the first row goes.
  pick(0, {"right", "right", "right"});
  Press("a");
  // The last row takes the removed first row's place, so the plank now comes before the potion.
  EXPECT_EQ(pickerRows(), (Rows{{"Oak Plank", 2}, {"Healing Potion", 1}}));
}

TEST_F(MailEditorTest, StacksSplitAtTheItemsLimitAndFiveAreTheMost) {
  // Row 0 is the sword, 8 held; row 1 is copper ore, 120 held.
  giveStacks({{3, 8}, {1, 120}});
  SwitchTo(internal::route::MailEditor);
  editDetails();
  openPicker();
  // Eight big steps choose 80 copper ore, which is attached as a stack of 50 and one of 30.
  pick(1, {"shift+right", "shift+right", "shift+right", "shift+right", "shift+right", "shift+right", "shift+right",
           "shift+right"});
  EXPECT_EQ(attached(), (Stacks{{1, 50}, {1, 30}})) << "80 of an item of 50 a stack";
  Press("a");
  // Each sword takes a stack of its own; three reach five stacks, and the fourth is refused.
  pick(0, {"right", "right", "right", "right"});
  EXPECT_EQ(attached(), (Stacks{{1, 50}, {1, 30}, {3, 1}, {3, 1}, {3, 1}}));
  EXPECT_THAT(Frame(), HasSubstr("Inventory is full")) << "the fourth sword finds no stack";
  Press("a");
  // One more copper ore goes into the stack of 30, which has room, and the message clears.
  pick(1, {"right"});
  EXPECT_EQ(attached(), (Stacks{{1, 50}, {1, 31}, {3, 1}, {3, 1}, {3, 1}})) << "a stack with room still takes more";
  EXPECT_THAT(Frame(), Not(HasSubstr("Inventory is full")));

  // Esc leaves the picker, and tab returns to the writer for the receiver, subject and text.
  Press("esc");
  Press("tab");
  write("Mira Thorne", "Goods", "All of it");
  ClearRequests();
  Press("enter");
  const json body = sentBody("/mail/sendWithAttachments");
  // Each attached stack becomes its own entry, even for the same item.
  EXPECT_EQ(body["Items"], json::parse(R"([{"ItemID":1,"Amount":50},{"ItemID":1,"Amount":31},
    {"ItemID":3,"Amount":1},{"ItemID":3,"Amount":1},{"ItemID":3,"Amount":1}])"))
      << "stacks of one item go as entries of their own";
  // After sending, 8 - 3 = 5 swords and 120 - 81 = 39 copper ore are left.
  EXPECT_EQ(held(1, 3), 5);
  EXPECT_EQ(held(1, 1), 39);
  const auto mira = mailOf(2);
  ASSERT_EQ(mira.size(), 1u);
  EXPECT_EQ(mira[0]["Attachments"].size(), 5u) << "the items travel with the mail";
}

TEST_F(MailEditorTest, DeleteRemovesTheSelectedStackAndTheLastTakesItsPlace) {
  // One piece each of items 1, 2 and 5, so every pick takes a whole row.
  giveStacks({{1, 1}, {2, 1}, {5, 1}});
  SwitchTo(internal::route::MailEditor);
  editDetails();
  openPicker();
  // Each pick takes the top row; its removal moves the last row to the top, so item 1, then 5,
  // then 2 are attached.
  for (int row : {0, 0, 0}) {
    pick(row, {"right"});
    // The picker is opened again only while fewer than three stacks are attached.
    if (editing::DetailEditor(*editor).GetAttachments().Stacks.size() < 3) Press("a");
  }
  ASSERT_EQ(attached(), (Stacks{{1, 1}, {5, 1}, {2, 1}}));
  // Down selects the second stack, item 5.
  Press("down");
  Press("d");
  EXPECT_EQ(attached(), (Stacks{{1, 1}, {2, 1}})) << "the last stack took the removed one's place";
  EXPECT_THAT(Frame(), HasSubstr("1x Healing Potion"));
  // After a delete the first row is selected, so this removes item 1.
  Press("d");
  EXPECT_EQ(attached(), (Stacks{{2, 1}})) << "the first row was selected again";
  Press("d");
  // The fourth delete, on the empty list, removes nothing.
  Press("d");
  EXPECT_EQ(attached(), Stacks{}) << "d on an empty list removes nothing";
}

TEST_F(MailEditorTest, ThePickersFilterTakesEscAndEnterFirstAndAFailedLoadKeepsItsRows) {
  SwitchTo(internal::route::MailEditor);
  editDetails();
  openPicker();
  Press("/");
  Type("plank");
  // "?" is not typed into the filter but toggles the full help.
  Press("?");
  EXPECT_TRUE(tipwell::ShowAll) << "? toggles the full help, also while typing";
  Press("enter");
  // The filter hides rows without removing them: all four stay among the picker's items.
  EXPECT_EQ(pickerRows().size(), 4u);
  EXPECT_THAT(Frame(), Not(HasSubstr("Copper Ore")));
  // The first esc clears the filter, and the second leaves the picker.
  Press("esc");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::FilterSelectionListIncDec)
      << "the first esc only clears the filter";
  EXPECT_THAT(Frame(), HasSubstr("Copper Ore"));
  Press("esc");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::MailDetailEditorAttachmentList);

  Press("right");
  // The next shareable load fails with a message.
  ASSERT_TRUE(Next("GET", "/inventory/shareable", {500, R"({"Errors":[{"Message":"bags lost"}]})"}));
  Press("a");
  // The picker keeps the rows of its last load, and the message is not shown.
  EXPECT_EQ(pickerRows().size(), 4u) << "the rows of the last load stay";
  EXPECT_THAT(Frame(), Not(HasSubstr("bags lost")));
}

TEST_F(MailEditorTest, EscAsksBeforeTheDraftIsLost) {
  SwitchTo(internal::route::MailEditor);
  write("Mira Thorne", "Draft", "Unfinished");
  // With a draft written, esc asks before quitting.
  Press("esc");
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_THAT(Frame(), HasSubstr("Are you sure you want to quit the editor"));
  // "n" closes the question and keeps the draft.
  Press("n");
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_EQ(CurrentScreen(), internal::route::MailEditor);
  EXPECT_THAT(Frame(), HasSubstr("Unfinished")) << "the draft is untouched";
  Press({"tab", "e"});
  // "12a" leaves an input error in the money field.
  Type("12a");
  Press("esc");
  // The first esc stops the typing, the second asks, and "y" quits to the mailbox.
  Press("esc");
  Press("y");
  EXPECT_EQ(CurrentScreen(), internal::route::Mailbox);
  SwitchTo(internal::route::MailEditor);
  // The next draft starts without the old input error.
  EXPECT_THAT(Frame(), Not(HasSubstr("Only numbers are allowed"))) << "a new draft carries no old input error";
}

TEST_F(MailEditorTest, TheCharactersAtTheLocationOpenTheSameEmptyEditor) {
  // The real character list is registered here only, to open the editor from there.
  Register(internal::route::CharacterLocationList, screen::characterlocationlist::New());
  SwitchTo(internal::route::MailEditor);
  write("Mira Thorne", "Left over", "Text");
  SwitchTo(internal::route::CharacterLocationList);
  // "n" on the character list opens an empty editor, without the text written before.
  Press("n");
  EXPECT_EQ(CurrentScreen(), internal::route::MailEditor);
  EXPECT_THAT(Frame(), Not(HasSubstr("Left over")));
  EXPECT_THAT(Frame(), HasSubstr("Receiver name"));
  Press("esc");
  // Confirming the quit goes to the mailbox, though the character list opened the editor.
  Press("y");
  EXPECT_EQ(CurrentScreen(), internal::route::Mailbox) << "yes leads to the mailbox whatever opened the editor";
}

}  // namespace
}  // namespace mailtest
