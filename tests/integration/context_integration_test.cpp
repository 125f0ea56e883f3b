// The session context against the fake game server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/request/request.h"
#include "internal/config/config.h"
#include "internal/context/context.h"
#include "internal/helper/request.h"
#include "internal/session/session.h"
#include "platform/log/log.h"
#include "platform/secret/secret.h"
#include "platform/style/style.h"
#include "support/client_home.h"
#include "support/fakeserver_fixture.h"
#include "support/fakeserver_process.h"
#include "support/request_log.h"

namespace api = core::data::api;
namespace ctx = internal::context;
namespace config = internal::config;
using nlohmann::json;
using testsupport::NextAnswer;

namespace {

// Tests the session context's shared state against the server that the fixture starts. That state
// is APIClient, ActiveCharacterID, CachedCharacterInfo, ChatLines, LastChatTimestamp and
// LastTerminalTitle. SetUp writes a client home whose base URL ends in "//", connects the clients,
// sets UTC and OSC 9 notifications, and captures log lines into logged under logMu. Each test
// first calls login(), which adds the cookie and clears the request log, so requests() and paths()
// list only the test's own calls. next() queues one answer for a path before the refresh that
// fetches it. output() turns a returned command into the bytes it would write, so terminal titles
// and bells can be compared as strings.
class ContextTest : public testsupport::FakeServerTest {
 protected:
  void SetUp() override {
    FakeServerTest::SetUp();
    // A fatal failure in the base SetUp leaves no server, so stop before using it.
    if (HasFatalFailure()) return;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // The trailing "//" is what InitDropsTrailingSlashesOfTheBaseURL checks gets dropped.
    ASSERT_TRUE(testsupport::MakeClientHome("context", Server().BaseUrl() + "//", root));

    testsupport::ConnectClient();
    core::request::InitWeb(ctx::WebClient);

    ::unsetenv("TMUX");
    ::setenv("KESTRUNE_NOTIFY", "osc9", 1);
    // Log lines can come from the code under test while the test reads logged, so both sides take
    // logMu.
    platform::log::SetSink([this](std::string_view line) {
      std::lock_guard lock(logMu);
      logged.emplace_back(line);
    });
  }

  void TearDown() override {
    // The sink captures this, so it is removed before the fixture and its vector go away.
    platform::log::SetSink(nullptr);
    ::unsetenv("KESTRUNE_NOTIFY");
    testsupport::RemoveClientHome(root);
  }

  // Logs the player in the way the login screen will: the cookie from the answer goes onto the client.
  void login() {
    auto answer = internal::helper::Fetch(core::request::Login({"player@example.com", "secret-pass"}));
    ASSERT_TRUE(answer) << answer.error().Text;
    ctx::APIClient->SetCookies({{"jwt", answer->Data}});
    // Leaves the login request out of what later assertions see.
    ASSERT_TRUE(Server().ClearRequests());
  }

  json requests() { return testsupport::RequestLog(Server()); }

  std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (const auto& r : requests()) out.push_back(r["path"].get<std::string>());
    return out;
  }

  // Returns whether the server took the queued answer, so callers can ASSERT on it.
  bool next(const std::string& path, int status, const std::string& body) {
    NextAnswer a;
    a.path = path;
    a.status = status;
    a.body = body;
    return Server().SetNext(a);
  }

  // The bytes a command asks the runtime to write, in order.
  static std::string output(const platform::runtime::Cmd& cmd) {
    // A null command writes nothing.
    if (!cmd) return {};
    // The command is run to get its message. Sequences and batches are walked recursively and
    // their bytes joined in order. Any other message adds nothing.
    const platform::runtime::Msg msg = cmd();
    if (const auto* raw = platform::runtime::As<platform::runtime::RawOutputMsg>(msg)) return raw->Bytes;
    std::string out;
    if (const auto* seq = platform::runtime::As<platform::runtime::SequenceMsg>(msg))
      for (const auto& c : seq->Cmds) out += output(c);
    if (const auto* batch = platform::runtime::As<platform::runtime::BatchMsg>(msg))
      for (const auto& c : batch->Cmds) out += output(c);
    return out;
  }

  std::filesystem::path root;
  std::mutex logMu;
  std::vector<std::string> logged;
};

TEST_F(ContextTest, InitDropsTrailingSlashesOfTheBaseURL) {
  // The "//" is gone, while WebClient has no base URL and no character is active before the first
  // refresh.
  EXPECT_EQ(ctx::APIClient->BaseURL(), Server().BaseUrl());
  EXPECT_EQ(ctx::WebClient->BaseURL(), "");
  EXPECT_EQ(ctx::ActiveCharacterID, 0u);
  // A request with the slashes removed reaches the server's own path.
  auto version = internal::helper::Fetch(core::request::VersionGet());
  ASSERT_TRUE(version) << version.error().Text;
  EXPECT_EQ(version->ClientTui, "1.2.3");
}

TEST_F(ContextTest, CharacterInfoIsCachedAndTheChatEmptiedOnlyOnAMove) {
  login();
  ctx::ChatLines = {"old line"};
  // Not forced, but with nothing cached, so it fetches the info and then the money.
  auto first = ctx::RefreshCharacterInfo(false);
  ASSERT_TRUE(first) << first.error().Text;
  EXPECT_EQ(paths(), (std::vector<std::string>{"/character/info", "/character/currencyAmount"}));
  EXPECT_EQ(requests()[1]["query"]["currencyCode"], "grynars");
  EXPECT_NE(first->Info.ID, 0u);
  EXPECT_EQ(ctx::ActiveCharacterID, first->Info.ID);
  // The first fill of the cache counts as arriving somewhere, so the chat is emptied.
  EXPECT_TRUE(ctx::ChatLines.empty()) << "nothing was cached before";

  // Cached and not forced: only the money.
  ctx::ChatLines = {"kept"};
  ASSERT_TRUE(Server().ClearRequests());
  auto cached = ctx::RefreshCharacterInfo(false);
  ASSERT_TRUE(cached);
  EXPECT_EQ(paths(), (std::vector<std::string>{"/character/currencyAmount"}));
  EXPECT_EQ(cached->Money, first->Money);

  // Forced, same location: the chat stays.
  ASSERT_TRUE(ctx::RefreshCharacterInfo(true));
  EXPECT_EQ(ctx::ChatLines, std::vector<std::string>{"kept"});

  // Forced after a move: the chat goes.
  ctx::CachedCharacterInfo->Location.ID += 1000;
  ASSERT_TRUE(ctx::RefreshCharacterInfo(true));
  EXPECT_TRUE(ctx::ChatLines.empty());
}

TEST_F(ContextTest, AFailedMoneyRequestReturnsNothingThoughTheCacheWasUpdated) {
  login();
  ASSERT_TRUE(next("/character/currencyAmount", 400, R"({"Errors":[{"Message":"no purse"}]})"));
  // The info step succeeds and fills the cache, then the money step fails. The call returns the
  // money error, and the cache is left filled.
  auto result = ctx::RefreshCharacterInfo(true);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().Text, "no purse");
  EXPECT_TRUE(ctx::CachedCharacterInfo.has_value());
}

TEST_F(ContextTest, AnInfoAnswerOutsideSuccessChangesNothing) {
  login();
  ASSERT_TRUE(ctx::RefreshCharacterInfo(true));
  const auto before = *ctx::CachedCharacterInfo;
  const auto activeBefore = ctx::ActiveCharacterID;
  ctx::ChatLines = {"kept"};
  ctx::CachedCharacterInfo->Location.ID += 1000;  // would empty the chat if the answer were taken
  const auto movedLocation = ctx::CachedCharacterInfo->Location.ID;
  // Each status outside success gives the generic error and leaves the cache, chat and active
  // character as they were.
  for (int status : {500, 404, 302}) {
    SCOPED_TRACE(status);
    ASSERT_TRUE(next("/character/info", status, ""));
    auto result = ctx::RefreshCharacterInfo(true);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().Text, "Unexpected server response");
    EXPECT_EQ(ctx::ChatLines, std::vector<std::string>{"kept"});
    EXPECT_EQ(ctx::CachedCharacterInfo->Location.ID, movedLocation);
    EXPECT_EQ(ctx::ActiveCharacterID, activeBefore);
  }
  EXPECT_EQ(ctx::CachedCharacterInfo->ID, before.ID);
}

TEST_F(ContextTest, UnreadMailOnlyOnSuccess) {
  login();
  struct Case {
    int status;
    std::string body;
    bool unread;
  };
  // Both 200 and 204 mean unread mail. Any other status means none, even a 400 that carries a
  // message.
  for (const Case& c : {Case{200, "", true}, Case{204, "", true}, Case{404, "", false}, Case{500, "", false},
                        Case{400, R"({"Errors":[{"Message":"nope"}]})", false}}) {
    SCOPED_TRACE(c.status);
    ASSERT_TRUE(next("/mail/haveUnread", c.status, c.body));
    EXPECT_EQ(ctx::RefreshHaveUnreadMail(), c.unread);
  }
}

TEST_F(ContextTest, RunningTaskKeepsTheTitleAndRingsOnceWhenItFinishes) {
  login();
  auto task = [](double hours, const std::string& title) {
    return json{{"Title", title}, {"IsRunning", true}, {"RemainingTimeHours", hours}}.dump();
  };
  std::optional<api::TaskResponse> previous;
  // The terminal output of one refresh.
  auto refresh = [&](int status, const std::string& body) {
    EXPECT_TRUE(next("/task/running", status, body));
    auto r = ctx::RefreshRunningTask(previous);
    EXPECT_TRUE(r) << (r ? "" : r.error().Text);
    if (!r) return std::string();
    previous = r->Task;
    return output(r->Output);
  };

  // OSC 2 sets the window title to the app name and the task title.
  EXPECT_EQ(refresh(200, task(0.5, "Mining")), "\x1b]2;Kestrune - Mining\x1b\\");
  EXPECT_EQ(refresh(200, task(0.5, "Mining")), "") << "the title is written only when it changes";
  // With no time left the title gains "[Ready]". Because KESTRUNE_NOTIFY is osc9, an OSC 9
  // notification with the same text follows, and then a bell.
  EXPECT_EQ(refresh(200, task(0, "Mining")),
            "\x1b]2;Kestrune - [Ready] Mining\x1b\\"
            "\x1b]9;Kestrune - [Ready] Mining\x07"
            "\x07");
  EXPECT_EQ(refresh(200, task(-0.1, "Mining")), "") << "the previous task had already finished";
  // A 404 means no running task. The title goes back to the plain name and previous becomes empty.
  EXPECT_EQ(refresh(404, ""), "\x1b]2;Kestrune\x1b\\");
  EXPECT_FALSE(previous.has_value());
  // An empty title with time left is the plain title.
  EXPECT_EQ(refresh(200, task(1, "")), "");
  EXPECT_EQ(ctx::LastTerminalTitle, "Kestrune");
}

TEST_F(ContextTest, RunningTaskFailuresLeaveTheTitleAlone) {
  login();
  // The first reset writes the plain title. The second returns a null command because
  // LastTerminalTitle already matches.
  EXPECT_EQ(output(ctx::ResetTerminalTitle()), "\x1b]2;Kestrune\x1b\\");
  EXPECT_FALSE(ctx::ResetTerminalTitle()) << "already shown";
  ASSERT_TRUE(next("/task/running", 200, R"({"Title":"Mining","RemainingTimeHours":1})"));
  // Sets the title to "Kestrune - Mining" for the failures below to keep.
  ASSERT_TRUE(ctx::RefreshRunningTask(std::nullopt));
  for (int status : {500, 401}) {
    SCOPED_TRACE(status);
    ASSERT_TRUE(next("/task/running", status, ""));
    auto r = ctx::RefreshRunningTask(std::nullopt);
    EXPECT_FALSE(r);
  }
  EXPECT_EQ(ctx::LastTerminalTitle, "Kestrune - Mining");
  EXPECT_TRUE(internal::session::TakeExpired()) << "a bare 401 marks the session expired";
}

TEST_F(ContextTest, ChatAsksSinceTheLastMessageAndRendersTheLines) {
  login();
  // The first update has no earlier message, so lastTimestamp is sent empty.
  ctx::UpdateChat();
  json log = requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]["path"], "/chat/messages");
  EXPECT_EQ(log[0]["query_raw"], "lastTimestamp=");
  ASSERT_EQ(ctx::ChatLines.size(), 3u);
  // Lines read "time [channel] author - text". The third line has no bracketed part.
  EXPECT_EQ(platform::style::Strip(ctx::ChatLines[0]), "09:00:00 [Eldmoor] Brann Oakheart - Anyone selling copper?");
  EXPECT_EQ(platform::style::Strip(ctx::ChatLines[2]), "09:10:00 Herald - The winter market opens tomorrow!");

  ASSERT_TRUE(Server().ClearRequests());
  ctx::UpdateChat();
  log = requests();
  ASSERT_EQ(log.size(), 1u);
  // The second update asks only for messages after the newest one already held.
  EXPECT_EQ(log[0]["query"]["lastTimestamp"], "2026-12-14 09:10:00");
  EXPECT_EQ(ctx::ChatLines.size(), 3u);

  // A failure is logged and changes nothing.
  ASSERT_TRUE(next("/chat/messages", 500, ""));
  ctx::UpdateChat();
  EXPECT_EQ(ctx::ChatLines.size(), 3u);
  // Same lock as the sink, which may still write.
  std::lock_guard lock(logMu);
  ASSERT_FALSE(logged.empty());
  EXPECT_NE(logged.back().find("Unexpected server response"), std::string::npos) << logged.back();
}

TEST_F(ContextTest, LogoutForgetsTheTokenAndEverySessionCookie) {
  // The store holds the cookie the login answer set; the list holds the one put on by hand.
  auto answer = internal::helper::Fetch(core::request::Login({"player@example.com", "secret-pass"}));
  ASSERT_TRUE(answer);
  ctx::APIClient->SetCookies({{"jwt", answer->Data}});
  // Both return an error only on failure, so an empty optional means the token was stored and
  // written.
  ASSERT_FALSE(config::SetLoginToken(answer->Data).has_value());
  ASSERT_FALSE(config::Write().has_value());

  ctx::Logout();
  EXPECT_EQ(config::LoginToken(), "");
  // Reloads the config from disk, to show the cleared token was saved and not just cleared in
  // memory.
  config::Reset();
  ASSERT_TRUE(config::TryInit().has_value());
  EXPECT_EQ(config::Settings().GetString(config::KeyLoginToken), "") << "the cleared token was written";

  ASSERT_TRUE(Server().ClearRequests());
  // SendRequest hands back a 401 as an answer instead of an error, so either outcome passes as
  // long as nothing was sent logged in.
  auto info = internal::helper::SendRequest(core::request::CharacterGetInfo());
  ASSERT_TRUE(!info || info->StatusCode == 401);
  json log = requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]["cookie"], "");
  // The 401 may mark the session expired, so the session state is cleared for the tests that
  // follow.
  internal::session::Clear();
}

TEST_F(ContextTest, ResetForgetsTheCacheAndChatButNotTheCharacter) {
  login();
  ASSERT_TRUE(ctx::RefreshCharacterInfo(true));
  ctx::UpdateChat();
  const auto active = ctx::ActiveCharacterID;
  // Reset clears the cache, the chat and its timestamp, but keeps which character is active.
  ctx::Reset();
  EXPECT_FALSE(ctx::CachedCharacterInfo.has_value());
  EXPECT_TRUE(ctx::ChatLines.empty());
  EXPECT_TRUE(ctx::LastChatTimestamp.IsZero());
  EXPECT_EQ(ctx::ActiveCharacterID, active);
}

}  // namespace
