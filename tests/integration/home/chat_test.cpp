// The chat screen: shared lines with the dashboard, the 15-second refresh and sending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home_test.h"
#include "internal/route/route.h"
#include "support/held_refresh.h"
#include "velko/widget/textarea/widget.h"
#include "widget/simplelogviewer/widget.h"

namespace hometest {
namespace {

using ChatTest = HomeTest;
namespace chatview = screen::chat::detail;

// Entry asks for every message with an empty lastTimestamp. The next tick that carries the current
// tag asks only for messages after the newest one shown (09:10:00 on 2026-12-14), sent as
// "2026-12-14 09:10:00" with a space and no zone.
TEST_F(ChatTest, EntryAsksForEverythingThenOnlyForNewer) {
  SwitchTo(internal::route::Chat);
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::Chat);
  EXPECT_TRUE(Shows("09:00:00 [Eldmoor] Brann Oakheart - Anyone selling copper?"));
  EXPECT_TRUE(Shows("09:10:00 Herald - The winter market opens tomorrow!"));
  EXPECT_TRUE(Shows("No running task"));
  EXPECT_TRUE(Shows("send message"));
  auto asked = RequestsTo("GET", "/chat/messages");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].Query("lastTimestamp"), "");

  ClearRequests();
  // The same tick refreshes the task box as well, and RemainingTimeHours 1 is drawn as "1h".
  ASSERT_TRUE(Next("GET", "/task/running", {200, R"({"Title":"Chop wood","IsRunning":true,"RemainingTimeHours":1})"}));
  // The tag is read before the tick because a handled tick moves it on by one.
  const auto tag = chatview::TickerTag(*chat_);
  Tick(tag);
  EXPECT_EQ(chatview::TickerTag(*chat_), tag + 1);
  asked = RequestsTo("GET", "/chat/messages");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].Query("lastTimestamp"), "2026-12-14 09:10:00");
  EXPECT_TRUE(Shows("Remaining time : 1h"));
}

// The 15-second refresh asks on a worker: typing goes on while it is awaited, its answers are taken in
// when they come back, and answers that come back after the player left are dropped.
TEST_F(ChatTest, TheRefreshAsksInTheBackgroundAndKeysGoOn) {
  SwitchTo(internal::route::Chat);
  // Each call reads the tag afresh, since every handled tick advances it.
  auto heldTick = [this] {
    return testsupport::HeldRefresh(velko::Update(velko::TickMsg{{}, chatview::TickerTag(*chat_)}));
  };
  // The server now has a task that the screen does not show yet. The requests are cleared so Paths
  // lists only what the held tick asks.
  giveTask(1.5, "Chop birch");
  ClearRequests();
  platform::runtime::Msg held = heldTick();
  ASSERT_TRUE(held.has_value());
  // The chat refresh asks for the messages first, then for the running task.
  EXPECT_EQ(Paths(), (std::vector<std::string>{"GET /chat/messages", "GET /task/running"}));
  // Keys are taken while the answers are held: the input shows the text, and the task box keeps
  // its old state.
  Type("still typing");
  EXPECT_TRUE(Shows("still typing"));
  EXPECT_TRUE(Shows("No running task"));
  Send(held);
  EXPECT_TRUE(Shows("Chop birch"));
  EXPECT_TRUE(Shows("still typing"));

  // The held tick below takes this answer. Re-entering the chat reads the world's own task
  // instead, so "Fell oak" could show only if the stale answer were taken in.
  ASSERT_TRUE(Next("GET", "/task/running", {200, R"({"Title":"Fell oak","IsRunning":true,"RemainingTimeHours":1})"}));
  held = heldTick();
  ASSERT_TRUE(held.has_value());
  SwitchTo(internal::route::Dashboard);
  SwitchTo(internal::route::Chat);
  Send(held);
  EXPECT_TRUE(Shows("Chop birch"));
  EXPECT_FALSE(Shows("Fell oak"));
}

// On the dashboard "y" opens the chat. In the input, ctrl+y starts a new line, and enter sends
// both lines as one message.
TEST_F(ChatTest, SendingATwoLineMessageShowsItAndEmptiesTheInput) {
  SwitchTo(internal::route::Dashboard);
  Press("y");
  ASSERT_EQ(velko::CurrentScreen, internal::route::Chat);
  Type("hello");
  Press("ctrl+y");
  Type("world");
  Press("enter");
  auto sent = RequestsTo("POST", "/chat/send");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(json::parse(sent[0].body)["Message"], "hello\nworld");
  EXPECT_EQ(chatview::Input(*chat_).Value(), "");
  // The sent message shows with the player's location and name, and its second line is drawn on a
  // line of its own.
  EXPECT_TRUE(Shows("[Eldmoor] Aldric Venn - hello"));
  EXPECT_TRUE(Shows("world"));

  // Back on the dashboard the excerpt holds the same lines.
  Press("esc");
  ASSERT_EQ(velko::CurrentScreen, internal::route::Dashboard);
  EXPECT_EQ(chatLog().GetContent(), chatview::ChatLog(*chat_).GetContent());
}

TEST_F(ChatTest, WhatIsSent) {
  SwitchTo(internal::route::Chat);
  struct Case {
    std::vector<std::string> lines;  // typed, joined with ctrl+y
    std::string sent;                // "" when refused
  };
  // In order: six lines are cut to the first five, empty lines between others are dropped, input
  // made only of empty lines is refused, and a line of spaces is sent as it stands.
  for (const Case& c : {Case{{"1", "2", "3", "4", "5", "6"}, "1\n2\n3\n4\n5"}, Case{{"a", "", "", "b"}, "a\nb"},
                        Case{{"", "", ""}, ""}, Case{{""}, ""}, Case{{"   "}, "   "}}) {
    SCOPED_TRACE(c.sent);
    ClearRequests();
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      if (i > 0) Press("ctrl+y");
      Type(c.lines[i]);
    }
    Press("enter");
    auto sent = RequestsTo("POST", "/chat/send");
    if (c.sent.empty()) {
      EXPECT_TRUE(sent.empty());
      EXPECT_TRUE(Shows("Can't send empty messages"));
      Run(chat_->OnEnter({}));  // empties the input
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(json::parse(sent[0].body)["Message"], c.sent);
      EXPECT_EQ(chatview::Input(*chat_).Value(), "");
    }
  }
}

// A 400 shows the server's first error message. A 500, and also a 204, show the generic text. In
// each case the input keeps what was typed.
TEST_F(ChatTest, AFailedSendKeepsTheTypedMessage) {
  SwitchTo(internal::route::Chat);
  for (auto [status, body, text] :
       {std::tuple{400, R"({"Errors":[{"Message":"Muted"}]})", "Muted"},
        std::tuple{500, "", "Unexpected server response"}, std::tuple{204, "", "Unexpected server response"}}) {
    SCOPED_TRACE(status);
    ASSERT_TRUE(Next("POST", "/chat/send", {status, body}));
    Type("keep me");
    Press("enter");
    EXPECT_TRUE(Shows(text));
    EXPECT_EQ(chatview::Input(*chat_).Value(), "keep me");
    // Re-entering empties the input, so the next case types into an empty one.
    Run(chat_->OnEnter({}));
  }
}

TEST_F(ChatTest, EnterNeverBreaksALineAndThePageKeysScroll) {
  json world = json::parse(World());
  for (int i = 0; i < 60; ++i)
    world["chat"].push_back({{"Timestamp", "2026-12-14T09:2" + std::to_string(i % 10) + ":00Z"},
                             {"Name", "Crier"},
                             {"Message", "news " + std::to_string(i)},
                             {"LocationName", ""}});
  PatchWorld(json{{"chat", world["chat"]}});
  SwitchTo(internal::route::Chat);
  EXPECT_TRUE(Shows("news 59"));
  EXPECT_TRUE(Shows("↑"));
  const int bottom = chatview::ChatLog(*chat_).YOffset();
  Press("pgup");
  // Here pgup and pgdown each move the log by one line.
  EXPECT_EQ(chatview::ChatLog(*chat_).YOffset(), bottom - 1);
  Press("up");  // the text area's
  EXPECT_EQ(chatview::ChatLog(*chat_).YOffset(), bottom - 1);
  Press("pgdown");
  EXPECT_EQ(chatview::ChatLog(*chat_).YOffset(), bottom);
  // "?" goes into the input and is not taken as a key of the screen.
  Type("a?");
  EXPECT_EQ(chatview::Input(*chat_).Value(), "a?");
}

// Esc from a chat opened on the dashboard returns there, and ctrl+c in the chat sets the quit
// flag.
TEST_F(ChatTest, EscGoesBackQuitQuits) {
  SwitchTo(internal::route::Dashboard);
  Press("y");
  Press("esc");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Dashboard);
  Press("y");
  Press("ctrl+c");
  EXPECT_TRUE(quit_);
}

}  // namespace
}  // namespace hometest
