// The NPC screen: the list, talking, and the answer typed out at its pace on a clock the test moves.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "fixture.h"
#include "internal/route/route.h"
#include "tipwell/tipwell.h"
#include "widget/simplelogviewer/widget.h"

namespace worldtest {
namespace {

using namespace std::chrono_literals;

// Helpers over WorldTest that drive the NPC screen held in npc_: they talk by key presses, step
// the test clock and read back how far the typing of the answer has got.
class NpcTest : public WorldTest {
 protected:
  // One redraw tick of the screen's own chain.
  void redraw() { Tick(screen::npc::detail::TickTag(*npc_)); }

  // The time passes, then the screen redraws.
  void after(std::chrono::milliseconds ms) {
    // The clock moves before the redraw so the tick sees the time that has passed; the other order
    // would draw the state from before the step.
    Advance(ms);
    redraw();
  }

  // Joins the dialog's content lines with newlines and adds no trailing one, so lines {"a", "b"}
  // give "a\nb" and a many-line answer compares with one string.
  std::string typed() const {
    std::string text;
    const auto& lines = screen::npc::detail::Dialog(*npc_).GetContent();
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i];
    return text;
  }

  // Moves the cursor to the NPC with that list position and talks to it.
  void talkTo(int position) {
    // Five presses of up bring the cursor to the first row from any of the first six rows, so the
    // presses of down that follow count from the top.
    for (int i = 0; i < 5; ++i) Press("up");
    for (int i = 0; i < position; ++i) Press("down");
    Press("enter");
  }

  // The full answers that the server's default data gives at list positions 0, 1 and 2; the tests
  // compare against them once the typing has ended.
  static constexpr const char* OrlaLine = "Welcome, traveller! The roads north are dangerous these days.";
  static constexpr const char* TobinLine = "Bring me copper and I will make you something fine.";
  // Hesk's answer holds three newlines, so it fills four content lines of the dialog.
  static constexpr const char* HeskLine =
      "Ah, a new face.\nSit, sit. The ink is still wet on yesterday's page.\nThree caravans came through at dawn, "
      "and not one paid the toll.\nIf you are heading for the pass, take a warm cloak.";
};

// Entering loads only the list: no talk request is sent and no dialog text shows until someone is
// talked to.
TEST_F(NpcTest, EntryListsTheNpcsHereWithNothingSaidYet) {
  Open(internal::route::Npc);
  EXPECT_EQ(Paths(), std::vector<std::string>{"GET /npc/available"});
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::Npc);
  const std::string s = Frame();
  for (const char* text : {"NPCs", "Orla the Innkeeper", "Nyman", "Tobin the Smith", "Kaar", "Hesk Varrow", "Garnoth",
                           "Dialog", "enter speak to npc • esc back"}) {
    EXPECT_NE(s.find(text), std::string::npos) << text << "\n" << s;
  }
  EXPECT_EQ(s.find("Ilwen"), std::string::npos) << "she is in Sarn Hollow";
  EXPECT_EQ(s.find("Description"), std::string::npos) << "hidden until someone answers";
  EXPECT_EQ(s.find("Orla Brisk"), std::string::npos) << "a name hides first and last name";
}

// The first redraw shows one character and each further 50 ms adds one. At 49 ms nothing is added,
// at 50 ms the second character shows, and a 150 ms step adds three at once.
TEST_F(NpcTest, TheAnswerIsTypedOneCharacterEvery50ms) {
  Open(internal::route::Npc);
  talkTo(0);
  // The cursor is on the first row, so the request carries that NPC's ID, 1.
  EXPECT_EQ(Bodies("POST", "/npc/talkTo"), (std::vector<json>{{{"ID", 1}}}));
  EXPECT_TRUE(Shows("She knows every rumour in Eldmoor."));
  // The answer has arrived and the typing is armed, but no character shows before the first redraw
  // tick.
  EXPECT_TRUE(screen::npc::detail::DialogAnimating(*npc_));
  EXPECT_EQ(typed(), "");

  redraw();
  EXPECT_EQ(typed(), "W") << "the first character at once";
  after(49ms);
  EXPECT_EQ(typed(), "W");
  after(1ms);
  EXPECT_EQ(typed(), "We");
  after(150ms);
  // 150 ms holds three 50 ms steps, so this one tick goes from "We" to "Welco".
  EXPECT_EQ(typed(), "Welco") << "a late tick catches up";
  // 10 s is far more than this line needs at 50 ms a character, so the typing ends and the
  // animation flag drops.
  after(10s);
  EXPECT_EQ(typed(), OrlaLine);
  EXPECT_FALSE(screen::npc::detail::DialogAnimating(*npc_));

  // Said in full: enter on her again sends nothing.
  ClearRequests();
  Press("enter");
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(typed(), OrlaLine);
  ExpectFrame("npc", {.width = 120, .height = 40});
}

// Position 2 is Hesk. The first redraw shows "A" and 100 ms adds two characters, which gives
// "Ah,". Enter on the NPC still being typed sends a second talk request and sets the whole answer
// at once.
TEST_F(NpcTest, EnterOnTheNpcBeingTypedShowsTheWholeAnswerInItsLines) {
  Open(internal::route::Npc);
  talkTo(2);
  redraw();
  after(100ms);
  EXPECT_EQ(typed(), "Ah,");
  Press("enter");
  EXPECT_EQ(RequestsTo("POST", "/npc/talkTo").size(), 2u) << "asked again";
  EXPECT_EQ(typed(), HeskLine);
  // The newlines in the answer split it into separate content lines rather than one wrapped line.
  EXPECT_EQ(screen::npc::detail::Dialog(*npc_).GetContent().size(), 4u);
  EXPECT_FALSE(screen::npc::detail::DialogAnimating(*npc_));
  after(5s);
  EXPECT_EQ(typed(), HeskLine) << "the stopped typing adds nothing";
  // The answer is now complete, so this enter behaves like enter on a finished answer and the
  // request count stays at 2.
  Press("enter");
  EXPECT_EQ(RequestsTo("POST", "/npc/talkTo").size(), 2u);
}

// Talking to a second NPC partway through empties the dialog and swaps the description. The new
// typing starts like the first: one character on the redraw, a second after 50 ms.
TEST_F(NpcTest, AnotherNpcStopsTheTypingAndStartsItsOwn) {
  Open(internal::route::Npc);
  talkTo(0);
  redraw();
  after(100ms);
  EXPECT_EQ(typed(), "Wel");
  talkTo(1);
  EXPECT_EQ(typed(), "");
  EXPECT_TRUE(Shows("His hammer rings from dawn to dusk."));
  EXPECT_FALSE(Shows("She knows every rumour"));
  redraw();
  after(50ms);
  EXPECT_EQ(typed(), "Br");
  after(10s);
  EXPECT_EQ(typed(), TobinLine);
}

// Next makes the server fail the next talk. The error shows, but Orla's description and her typing
// carry on. "W" came with the first redraw, so 50 ms more gives "We".
TEST_F(NpcTest, AFailedTalkLeavesTheTypingRunning) {
  Open(internal::route::Npc);
  talkTo(0);
  redraw();
  ASSERT_TRUE(Next("POST", "/npc/talkTo", {400, R"({"Errors":[{"Message":"Tobin is busy"}]})"}));
  talkTo(1);
  EXPECT_TRUE(Shows("Tobin is busy"));
  EXPECT_TRUE(Shows("She knows every rumour")) << "the description stays";
  after(50ms);
  EXPECT_EQ(typed(), "We");
  // The line stays until another error replaces it.
  after(10s);
  // A key press does not clear this error, unlike on the travel screen, where the next key clears
  // the line.
  Press("up");
  EXPECT_TRUE(Shows("Tobin is busy"));
  // A 503 with an empty body has no message to show, so the general message replaces "Tobin is
  // busy". Orla's answer ran on through the 10 s and is complete.
  ASSERT_TRUE(Next("POST", "/npc/talkTo", {503, ""}));
  talkTo(1);
  EXPECT_TRUE(Shows("Unexpected server response"));
  EXPECT_EQ(typed(), OrlaLine);
}

// An empty answer counts as said in full. The NPC's description shows, nothing is typed, no
// animation runs and enter sends no new request.
TEST_F(NpcTest, EmptyAndMalformedAnswers) {
  Open(internal::route::Npc);
  ASSERT_TRUE(Next("POST", "/npc/talkTo", {200, R"({"Dialog":""})"}));
  talkTo(1);
  EXPECT_TRUE(Shows("His hammer rings"));
  redraw();
  EXPECT_FALSE(screen::npc::detail::DialogAnimating(*npc_));
  EXPECT_EQ(typed(), "");
  ClearRequests();
  Press("enter");
  EXPECT_TRUE(Requests().empty()) << "nothing more to hear from him";

  // {"Dialog":"ok<ff>!<e6 97>"}: each stray byte is one U+FFFD, typed like any character.
  ASSERT_TRUE(NextRaw("POST", "/npc/talkTo", "7b224469616c6f67223a226f6bff21e697227d"));
  talkTo(0);
  redraw();
  // The typing steps by character, not by byte, so each replacement character costs one 50 ms
  // step; 1 s covers them all.
  after(1s);
  EXPECT_EQ(typed(), "ok\xef\xbf\xbd!\xef\xbf\xbd\xef\xbf\xbd");
  EXPECT_TRUE(Shows("ok\xef\xbf\xbd!"));
}

// Control characters from the server are removed before anything is drawn or typed: the escape,
// the C1 control, the bidi marks and the bell. A tab becomes a space and the printable text around
// them stays.
TEST_F(NpcTest, TextFromTheServerCannotDriveTheTerminal) {
  const json npcs = json::array({{{"ID", 9},
                                  {"FirstName", ""},
                                  {"LastName", ""},
                                  {"Name", "Mal\u001b[2Jice"},
                                  {"RaceName", "Ny\u009bman"},
                                  {"Description", "Reads \u202eleft\u2069 to right.\tTabbed."}}});
  ASSERT_TRUE(Next("GET", "/npc/available", {200, npcs.dump()}));
  ASSERT_TRUE(Next("POST", "/npc/talkTo", {200, R"({"Dialog":"Hi\u001b]0;owned\u0007!"})"}));
  Open(internal::route::Npc);
  // The list holds one NPC and the cursor starts on it, so enter talks to it without moving.
  Press("enter");
  redraw();
  after(1s);
  EXPECT_EQ(typed(), "Hi]0;owned!");
  EXPECT_TRUE(Shows("Mal[2Jice"));
  EXPECT_TRUE(Shows("Nyman"));
  EXPECT_TRUE(Shows("Reads left to right. Tabbed."));
}

// After leaving, the typing is stopped and the description is hidden again. Ticks on return type
// nothing, and enter on the first row sends a new talk for ID 1.
TEST_F(NpcTest, LeavingStopsTheTypingAndComingBackStartsAfresh) {
  Open(internal::route::Npc);
  talkTo(0);
  redraw();
  Press("esc");
  ASSERT_EQ(CurrentScreen(), internal::route::Dashboard);
  SwitchTo(internal::route::Npc);
  EXPECT_EQ(typed(), "");
  EXPECT_FALSE(Shows("She knows every rumour")) << "the description is hidden again";
  after(1s);
  EXPECT_EQ(typed(), "");
  ClearRequests();
  Press("enter");
  EXPECT_EQ(Bodies("POST", "/npc/talkTo"), (std::vector<json>{{{"ID", 1}}})) << "she is talked to again";
}

// Ticks carrying a tag other than the screen's are ignored: tag+1, tag+7 and tag-1 leave the tag
// and the dialog as they were. The screen's own tag moves the tag on by one and returns a command
// that asks for the next tick.
TEST_F(NpcTest, OnlyTheTickOfTheCurrentTagIsTakenAndItArmsTheNext) {
  Open(internal::route::Npc);
  const auto tag = screen::npc::detail::TickTag(*npc_);
  talkTo(0);
  for (auto foreign : {tag + 1, tag + 7, tag - 1}) {
    Advance(1s);
    Tick(foreign);
    EXPECT_EQ(screen::npc::detail::TickTag(*npc_), tag);
    EXPECT_EQ(typed(), "") << "a foreign tick draws nothing";
  }
  // The screen's own tick moves the tag on and asks for the next tick in 50 ms.
  const auto cmd = npc_->Update(velko::TickMsg{{}, tag});
  EXPECT_EQ(screen::npc::detail::TickTag(*npc_), tag + 1);
  ASSERT_TRUE(cmd);
  const platform::runtime::Msg armed = cmd();
  const auto* next = platform::runtime::As<platform::runtime::TickRequestMsg>(armed);
  ASSERT_NE(next, nullptr);
  // Only a delay within (40, 50] ms is required, not exactly 50 ms.
  EXPECT_GT(next->Delay, 40ms);
  EXPECT_LE(next->Delay, 50ms);
  // Firing the request yields a tick that carries the new tag, tag + 1, so the chain goes on.
  const platform::runtime::Msg fired = next->Fn({});
  EXPECT_EQ(platform::runtime::As<velko::TickMsg>(fired)->Tag, tag + 1);
  // A tick of the old chain that arrives after a quick return is dropped: one chain remains.
  Press("esc");
  SwitchTo(internal::route::Npc);
  // The old tag arrives after the return, and the tag stays tag + 1. A second chain would have
  // moved it on again.
  Tick(tag);
  EXPECT_EQ(screen::npc::detail::TickTag(*npc_), tag + 1);
}

// A scrolled description starts from its top again for the next NPC, while a long dialog keeps its
// end in view as it is typed.
TEST_F(NpcTest, TheDescriptionShowsFromItsTopAndTheDialogFollowsItsEnd) {
  auto lines = [](const std::string& word, int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += (i > 1 ? "\n" : "") + word + " " + std::to_string(i);
    return text;
  };
  const json npcs = json::array({
      {{"ID", 1},
       {"FirstName", "A"},
       {"LastName", "A"},
       {"Name", ""},
       {"RaceName", ""},
       {"Description", lines("alpha", 30)}},
      {{"ID", 2},
       {"FirstName", "B"},
       {"LastName", "B"},
       {"Name", ""},
       {"RaceName", ""},
       {"Description", lines("beta", 30)}},
  });
  ASSERT_TRUE(Next("GET", "/npc/available", {200, npcs.dump()}));
  Open(internal::route::Npc);
  talkTo(0);
  Press("tab");  // to the description
  for (int i = 0; i < 20; ++i) Press("down");
  // The trailing space keeps "alpha 1 " from matching "alpha 10" to "alpha 19".
  EXPECT_FALSE(Shows("alpha 1 "));
  EXPECT_TRUE(Shows("alpha 25"));
  Press("shift+tab");

  ASSERT_TRUE(Next("POST", "/npc/talkTo", {200, json{{"Dialog", lines("line", 60)}}.dump()}));
  talkTo(1);
  EXPECT_TRUE(Shows("beta 1 "));
  EXPECT_FALSE(Shows("beta 25"));
  redraw();
  // The 60 lines hold about 411 characters plus the breaks, which takes well under a minute at 50
  // ms each.
  after(1min);
  EXPECT_TRUE(Shows("line 60"));
  EXPECT_FALSE(Shows("line 1 "));
}

// A failed reload shows the server's message and keeps the NPC rows of the earlier visit.
TEST_F(NpcTest, AFailedLoadKeepsTheNpcsOfTheLastVisit) {
  Open(internal::route::Npc);
  Press("esc");
  ASSERT_TRUE(Next("GET", "/npc/available", {500, R"({"Errors":[{"Message":"The town is asleep"}]})"}));
  SwitchTo(internal::route::Npc);
  EXPECT_TRUE(Shows("The town is asleep"));
  EXPECT_TRUE(Shows("Orla the Innkeeper"));
}

// An empty list sends no talk on enter, unlike the travel screen, which asks for journey 0.
TEST_F(NpcTest, AnEmptyListSendsNothing) {
  ASSERT_TRUE(Next("GET", "/npc/available", {200, "[]"}));
  Open(internal::route::Npc);
  ClearRequests();
  Press("enter");
  EXPECT_TRUE(Requests().empty());
}

}  // namespace
}  // namespace worldtest
