// The chat screen: shared lines with the dashboard, the 15-second refresh and sending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home_fixture.h"

namespace hometest {
namespace {

using ChatTest = HomeTest;

TEST_F(ChatTest, EntryAsksForEverythingThenOnlyForNewer) {
  switchTo("chat");
  EXPECT_EQ(tipwell::CurrentContext(), "chat");
  EXPECT_TRUE(shows("09:00:00 [Eldmoor] Brann Oakheart - Anyone selling copper?"));
  EXPECT_TRUE(shows("09:10:00 Herald - The winter market opens tomorrow!"));
  EXPECT_TRUE(shows("No running task"));
  EXPECT_TRUE(shows("send message"));
  auto asked = requestsTo("GET", "/chat/messages");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["query"]["lastTimestamp"], "");

  ASSERT_TRUE(server_->ClearRequests());
  ASSERT_TRUE(next("GET", "/task/running", 200, R"({"Title":"Chop wood","IsRunning":true,"RemainingTimeHours":1})"));
  const auto tag = chat_->TickerTag();
  tick(tag);
  EXPECT_EQ(chat_->TickerTag(), tag + 1);
  asked = requestsTo("GET", "/chat/messages");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["query"]["lastTimestamp"], "2026-12-14 09:10:00");
  EXPECT_TRUE(shows("Remaining time : 1h"));
}

TEST_F(ChatTest, SendingATwoLineMessageShowsItAndEmptiesTheInput) {
  switchTo("dashboard");
  key("y");
  ASSERT_EQ(velko::CurrentScreen, "chat");
  type("hello");
  key("ctrl+y");
  type("world");
  key("enter");
  auto sent = requestsTo("POST", "/chat/send");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(json::parse(sent[0]["body"].get<std::string>())["Message"], "hello\nworld");
  EXPECT_EQ(chat_->Input().Value(), "");
  EXPECT_TRUE(shows("[Eldmoor] Aldric Venn - hello"));
  EXPECT_TRUE(shows("world"));

  // Back on the dashboard the excerpt holds the same lines.
  key("esc");
  ASSERT_EQ(velko::CurrentScreen, "dashboard");
  EXPECT_EQ(dashboard_->ChatLog().GetContent(), chat_->ChatLog().GetContent());
}

TEST_F(ChatTest, WhatIsSent) {
  switchTo("chat");
  struct Case {
    std::vector<std::string> lines;  // typed, joined with ctrl+y
    std::string sent;                // "" when refused
  };
  for (const Case& c : {Case{{"1", "2", "3", "4", "5", "6"}, "1\n2\n3\n4\n5"}, Case{{"a", "", "", "b"}, "a\nb"},
                        Case{{"", "", ""}, ""}, Case{{""}, ""}, Case{{"   "}, "   "}}) {
    SCOPED_TRACE(c.sent);
    ASSERT_TRUE(server_->ClearRequests());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      if (i > 0) key("ctrl+y");
      type(c.lines[i]);
    }
    key("enter");
    auto sent = requestsTo("POST", "/chat/send");
    if (c.sent.empty()) {
      EXPECT_TRUE(sent.empty());
      EXPECT_TRUE(shows("Can't send empty messages"));
      run(chat_->OnEnter({}));  // empties the input
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(json::parse(sent[0]["body"].get<std::string>())["Message"], c.sent);
      EXPECT_EQ(chat_->Input().Value(), "");
    }
  }
}

TEST_F(ChatTest, AFailedSendKeepsTheTypedMessage) {
  switchTo("chat");
  for (auto [status, body, text] :
       {std::tuple{400, R"({"Errors":[{"Message":"Muted"}]})", "Muted"},
        std::tuple{500, "", "Unexpected server response"}, std::tuple{204, "", "Unexpected server response"}}) {
    SCOPED_TRACE(status);
    ASSERT_TRUE(next("POST", "/chat/send", status, body));
    type("keep me");
    key("enter");
    EXPECT_TRUE(shows(text));
    EXPECT_EQ(chat_->Input().Value(), "keep me");
    run(chat_->OnEnter({}));
  }
}

TEST_F(ChatTest, EnterNeverBreaksALineAndThePageKeysScroll) {
  json world = json::parse(server_->World());
  for (int i = 0; i < 60; ++i)
    world["chat"].push_back({{"Timestamp", "2026-12-14T09:2" + std::to_string(i % 10) + ":00Z"},
                             {"Name", "Crier"},
                             {"Message", "news " + std::to_string(i)},
                             {"LocationName", ""}});
  ASSERT_TRUE(server_->Post("/__test/world", json{{"chat", world["chat"]}}.dump()));
  switchTo("chat");
  EXPECT_TRUE(shows("news 59"));
  EXPECT_TRUE(shows("↑"));
  const int bottom = chat_->ChatLog().YOffset();
  key("pgup");
  EXPECT_EQ(chat_->ChatLog().YOffset(), bottom - 1);
  key("up");  // the text area's
  EXPECT_EQ(chat_->ChatLog().YOffset(), bottom - 1);
  key("pgdown");
  EXPECT_EQ(chat_->ChatLog().YOffset(), bottom);
  type("a?");
  EXPECT_EQ(chat_->Input().Value(), "a?");
}

TEST_F(ChatTest, EscGoesBackQuitQuits) {
  switchTo("dashboard");
  key("y");
  key("esc");
  EXPECT_EQ(velko::CurrentScreen, "dashboard");
  key("y");
  key("ctrl+c");
  EXPECT_TRUE(quit_);
}

}  // namespace
}  // namespace hometest
