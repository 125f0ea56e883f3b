/*
 * Starts one fake server process for the whole suite and resets its world before each test, so
 * every test begins from the same seeded state. Each test then talks to the server over plain HTTP
 * with a fresh client per call. The tests cover session checks, world changes, scripted answers,
 * stalls, downloads, faults and the two-part write mode. Sessions come from `loginToken`, and
 * because a token carries its account id, a session keeps working after a reset.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "support/fakeserver_process.h"
#include "support/wait.h"

namespace {

using nlohmann::json;

// All tests share the static `sharedServer`, so `SetUp` must reset it; otherwise one test's world
// changes, queued answers or faults would leak into the next.
class FakeServerTest : public ::testing::Test {
 protected:
  // One process serves the whole suite, which saves starting a server per test; `FAKESERVER_BIN`
  // names the binary to run.
  static void SetUpTestSuite() { sharedServer = new testsupport::FakeServerProcess(FAKESERVER_BIN); }
  static void TearDownTestSuite() {
    delete sharedServer;
    sharedServer = nullptr;
  }
  // `Ok` is checked before `Reset` so that a server that failed to start reports its own error
  // instead of a failed reset.
  void SetUp() override {
    ASSERT_TRUE(sharedServer->Ok()) << sharedServer->Error();
    ASSERT_TRUE(sharedServer->Reset());
  }

  testsupport::FakeServerProcess& server() { return *sharedServer; }

  // The 5-second read timeout makes a hung server fail the test instead of blocking it.
  httplib::Client client() {
    httplib::Client c("127.0.0.1", sharedServer->Port());
    c.set_read_timeout(5);
    return c;
  }

  // On a failed login this returns an empty string, so `session()` sends "jwt=", which names no
  // account and gets a 401 on game endpoints.
  std::string loginToken() {
    auto res =
        client().Post("/auth/login", R"({"Email":"player@example.com","Password":"secret-pass"})", "application/json");
    if (!res || res->status != 200) return "";
    return json::parse(res->body).value("Data", "");
  }

  httplib::Headers session() { return {{"Cookie", "jwt=" + loginToken()}}; }

  static testsupport::FakeServerProcess* sharedServer;
};

testsupport::FakeServerProcess* FakeServerTest::sharedServer = nullptr;

TEST_F(FakeServerTest, GameEndpointsWithoutSessionAnswerBare401) {
  struct Case {
    std::string method, path;
  };
  // The lambda below can send only GET, POST or PUT; any method other than GET or POST goes out as
  // a PUT.
  for (const Case& c : {Case{"GET", "/character/all"}, Case{"GET", "/task/running"}, Case{"POST", "/chat/send"},
                        Case{"PUT", "/character/setActive"}, Case{"GET", "/script/detail"}}) {
    SCOPED_TRACE(c.method + " " + c.path);
    auto send = [&](const httplib::Headers& h) {
      auto cl = client();
      return c.method == "GET"    ? cl.Get(c.path, h)
             : c.method == "POST" ? cl.Post(c.path, h, "{}", "application/json")
                                  : cl.Put(c.path, h, "", "application/json");
    };
    auto res = send({});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401);
    // A bare answer has no content type, and the server then writes no body at all.
    EXPECT_EQ(res->body, "");
    // A token that names no account is no session either.
    res = send({{"Cookie", "jwt=fakejwt.999.1"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401);
  }
  // These endpoints need no session and answer 200 without a cookie.
  for (const char* open : {"/version", "/languages"}) {
    auto res = client().Get(open);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << open;
  }
}

TEST_F(FakeServerTest, LoginSetsJwtCookieAndOpensTheSession) {
  auto res =
      client().Post("/auth/login", R"({"Email":"player@example.com","Password":"secret-pass"})", "application/json");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  std::string token = json::parse(res->body).value("Data", "");
  ASSERT_FALSE(token.empty());
  // The cookie string is compared whole, so its path and HttpOnly attributes are part of the
  // contract.
  EXPECT_EQ(res->get_header_value("Set-Cookie"), "jwt=" + token + "; Path=/; HttpOnly");

  // Putting another cookie first checks that the server splits the Cookie header on ';' and skips
  // the leading space before "jwt=".
  auto chars = client().Get("/character/all", {{"Cookie", "other=1; jwt=" + token}});
  ASSERT_TRUE(chars);
  ASSERT_EQ(chars->status, 200);
  json list = json::parse(chars->body);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["FirstName"], "Aldric");
  EXPECT_EQ(list[1]["LocationName"], "Sarn Hollow");

  auto bad = client().Post("/auth/login", R"({"Email":"player@example.com","Password":"wrong"})", "application/json");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);
  EXPECT_EQ(json::parse(bad->body)["Errors"][0]["Message"], "Invalid email or password");
}

TEST_F(FakeServerTest, NoneIs404WithEmptyBodyAndCreationIs201) {
  auto h = session();
  auto task = client().Get("/task/running", h);
  ASSERT_TRUE(task);
  EXPECT_EQ(task->status, 404);
  EXPECT_EQ(task->body, "");
  // "None" is a 404 with no Content-Type header at all, not an empty JSON body.
  EXPECT_FALSE(task->has_header("Content-Type"));

  // The second character has a running task and no bank account.
  ASSERT_EQ(client().Put("/character/setActive?characterID=2", h, "", "application/json")->status, 200);
  task = client().Get("/task/running", h);
  ASSERT_EQ(task->status, 200);
  EXPECT_EQ(json::parse(task->body)["IsRunning"], true);
  EXPECT_EQ(client().Get("/character/haveBankAccount", h)->status, 404);
  // Opening costs 5000 and she has 800.
  auto open = client().Post("/location/bank/create", h, "", "application/json");
  EXPECT_EQ(open->status, 400);
  EXPECT_EQ(json::parse(open->body)["Errors"].size(), 1u);

  ASSERT_EQ(client().Put("/character/setActive?characterID=1", h, "", "application/json")->status, 200);
  EXPECT_EQ(client().Get("/character/haveBankAccount", h)->status, 200);
  // Character 3 belongs to another account, so the server refuses to make it active.
  EXPECT_EQ(client().Put("/character/setActive?characterID=3", h, "", "application/json")->status, 400)
      << "another account's character";
  auto created = client().Post("/character/create", h,
                               R"({"FirstName":"Nia","LastName":"Stone","RaceID":4,"Gender":0})", "application/json");
  EXPECT_EQ(created->status, 201);
  // The two seeded characters plus the new one give 3.
  EXPECT_EQ(json::parse(client().Get("/character/all", h)->body).size(), 3u);
}

TEST_F(FakeServerTest, ActionsChangeTheWorld) {
  auto h = session();
  auto post = [&](const char* path, const std::string& body) {
    return client().Post(path, h, body, "application/json")->status;
  };
  auto money = [&] {
    return json::parse(client().Get("/character/currencyAmount?currencyCode=grynars", h)->body)["Amount"].get<int>();
  };
  ASSERT_EQ(money(), 12500);
  // Three healing potions at 30 each.
  EXPECT_EQ(post("/location/merchant/buyItem", R"({"ID":2,"Amount":3})"), 200);
  // 12500 minus 3 × 30 = 90 gives 12410.
  EXPECT_EQ(money(), 12410);
  json inv = json::parse(client().Get("/inventory/full", h)->body);
  // Counts are summed over every stack because one item can sit in several stacks; 8 after buying
  // 3 means 5 were held before.
  int potions = 0;
  for (auto& s : inv["Stacks"])
    if (s["ItemID"] == 2) potions += s["Count"].get<int>();
  EXPECT_EQ(potions, 8);

  EXPECT_EQ(post("/activity/start", R"({"ActivityID":1,"DurationID":2})"), 200);
  auto task = client().Get("/task/running", h);
  ASSERT_EQ(task->status, 200);
  EXPECT_EQ(json::parse(task->body)["Title"], "Mine copper");
  // A second start while a task runs is refused.
  EXPECT_EQ(post("/activity/start", R"({"ActivityID":1,"DurationID":2})"), 400) << "one task at a time";

  EXPECT_EQ(post("/mail/sendBasic", R"({"Receiver":"Brann Oakheart","Subject":"Hi","Content":"Hello"})"), 200);
  EXPECT_EQ(post("/mail/sendBasic", R"({"Receiver":"Nobody","Subject":"Hi","Content":"Hello"})"), 400);
  // The mail is checked in the raw world, because no endpoint here reads back a sent mail.
  json world = json::parse(server().World());
  EXPECT_EQ(world["mail"].back()["ReceiverID"], 3);
  EXPECT_EQ(world["mail"].back()["SenderName"], "Aldric Venn");
}

TEST_F(FakeServerTest, AuctionHouseRules) {
  auto h = session();
  auto post = [&](const char* path, const std::string& body) {
    return client().Post(path, h, body, "application/json")->status;
  };
  // Builds an auction listing body with stacks of 10 and 48 hours, for the given item and total
  // quantity.
  auto listing = [](int item, int quantity) {
    return json{{"ItemID", item},    {"TotalQuantity", quantity}, {"StackSize", 10},
                {"UnitStartBid", 2}, {"UnitDirectBuyPrice", 0},   {"Duration", 48}}
        .dump();
  };
  EXPECT_EQ(post("/auction/bid", R"({"ID":1,"Bid":150})"), 400) << "a bid must beat the current one";
  EXPECT_EQ(post("/auction/bid", R"({"ID":1,"Bid":151})"), 200);
  auto bids = json::parse(client().Get("/auction/bids", h)->body);
  ASSERT_EQ(bids.size(), 2u) << "the auctions whose current bid is the player's";
  EXPECT_EQ(post("/auction/estimate", listing(8, 1)), 400) << "a unique item is not traded";
  EXPECT_EQ(post("/auction/estimate", listing(1, 43)), 400) << "more than held";
  auto plan = client().Post("/auction/estimate", h, listing(1, 25), "application/json");
  // 25 pieces in stacks of 10 make stacks of 10, 10 and 5, which is 3 auctions.
  EXPECT_EQ(json::parse(plan->body)["RequestedAuctions"], 3);
  EXPECT_EQ(post("/auction/cancel", R"({"ID":4})"), 400) << "the player's auction with a bid stays";
  auto page2 = json::parse(client().Get("/auction/all?page=2", h)->body);
  EXPECT_EQ(page2["Total"], 12);
  EXPECT_EQ(page2["Auctions"].size(), 2u);
}

TEST_F(FakeServerTest, TasksRunOutAndAClaimGivesTheReward) {
  auto h = session();
  auto put = [&](const char* path) { return client().Put(path, h, "", "application/json")->status; };
  auto post = [&](const char* path, const std::string& body) {
    return client().Post(path, h, body, "application/json")->status;
  };
  // Mira's seeded task has 1.5 hours left: claiming early ends it without the reward.
  ASSERT_EQ(put("/character/setActive?characterID=2"), 200);
  // The claim succeeds even though the task has not finished.
  EXPECT_EQ(post("/task/claim", ""), 200);
  EXPECT_EQ(client().Get("/task/running", h)->status, 404);
  // One stack means no reward was added.
  EXPECT_EQ(json::parse(client().Get("/inventory/full", h)->body)["StacksCount"], 1);

  // With a game hour lasting one second, half an hour of chopping is over within a second.
  ASSERT_EQ(client().Post("/__test/world", R"({"secondsPerHour":1})", "application/json")->status, 204);
  ASSERT_EQ(post("/activity/start", R"({"ActivityID":3,"DurationID":1})"), 200);
  json task;
  // Polls until the task reports it is no longer running; the last answer is dumped if the wait
  // gives up.
  ASSERT_TRUE(testsupport::WaitUntil([&] {
    task = json::parse(client().Get("/task/running", h)->body);
    return task["IsRunning"] == false;
  })) << task.dump();
  EXPECT_LE(task["RemainingTimeHours"].get<double>(), 0.0);
  EXPECT_EQ(post("/task/claim", ""), 200);
  json inv = json::parse(client().Get("/inventory/full", h)->body);
  // The reward lands in a new, second stack.
  ASSERT_EQ(inv["StacksCount"], 2);
  EXPECT_EQ(inv["Stacks"][1]["Item"]["Name"], "Oak Plank");
  EXPECT_EQ(inv["Stacks"][1]["Count"], 5);
}

TEST_F(FakeServerTest, ScriptedAnswersComeInOrderThenTheWorldAnswersAgain) {
  // Answers queued for the same method and path are used in order; this one serves two requests
  // before the next one in the queue applies.
  ASSERT_TRUE(server().SetNext({.method = "GET",
                                .path = "/version",
                                .status = 500,
                                .contentType = "text/html",
                                .body = "<h1>down</h1>",
                                .repeat = 2}));
  ASSERT_TRUE(
      server().SetNext({.method = "GET", .path = "/version", .status = 200, .body = R"({"ClientTui":"9.0.0"})"}));
  for (int i = 0; i < 2; ++i) {
    auto res = client().Get("/version");
    EXPECT_EQ(res->status, 500);
    EXPECT_EQ(res->body, "<h1>down</h1>");
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html");
  }
  EXPECT_EQ(json::parse(client().Get("/version")->body)["ClientTui"], "9.0.0");
  // Once the queue is empty, the world's own answer comes back.
  EXPECT_EQ(json::parse(client().Get("/version")->body)["ClientTui"], "1.2.3");

  // A scripted answer applies before the session check, so a test can expire a session.
  ASSERT_TRUE(server().SetNext({.method = "GET", .path = "/character/info", .status = 401, .body = ""}));
  auto res = client().Get("/character/info", session());
  EXPECT_EQ(res->status, 401);
  EXPECT_EQ(res->body, "");
}

TEST_F(FakeServerTest, LogRecordsRequestsAndResetRestoresTheWorld) {
  std::string token = loginToken();
  // Clearing the log drops the login request, so only the two requests below are recorded.
  ASSERT_TRUE(server().ClearRequests());
  httplib::Headers h{{"Cookie", "jwt=" + token}};
  client().Get("/chat/messages?lastTimestamp=2026-12-14%2009%3A04%3A00", h);
  client().Post("/chat/send", h, R"({"Message":"hello all"})", "application/json");

  json log = json::parse(server().Requests());
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0]["method"], "GET");
  EXPECT_EQ(log[0]["path"], "/chat/messages");
  // `query` holds the decoded values; `query_raw` keeps the text exactly as sent.
  EXPECT_EQ(log[0]["query"]["lastTimestamp"], "2026-12-14 09:04:00");
  EXPECT_EQ(log[0]["query_raw"], "lastTimestamp=2026-12-14%2009%3A04%3A00");
  // Only the jwt value is logged, not the whole Cookie header.
  EXPECT_EQ(log[0]["cookie"], token);
  EXPECT_EQ(log[1]["body"], R"({"Message":"hello all"})");
  EXPECT_EQ(log[1]["body_json"]["Message"], "hello all");

  // Only the two newer seeded lines and the new one follow that timestamp.
  json chat = json::parse(client().Get("/chat/messages?lastTimestamp=2026-12-14%2009%3A04%3A00", h)->body);
  ASSERT_EQ(chat.size(), 3u);
  EXPECT_EQ(chat[2]["Message"], "hello all");
  EXPECT_EQ(chat[2]["Name"], "Aldric Venn");

  ASSERT_TRUE(server().Reset());
  EXPECT_EQ(json::parse(server().Requests()).size(), 0u);
  // The reset reloads the world file, so the chat line sent above is gone and only the 3 seeded
  // lines remain.
  EXPECT_EQ(json::parse(server().World())["chat"].size(), 3u);
  // Sessions outlive a reset.
  EXPECT_EQ(client().Get("/character/info", h)->status, 200);
}

// With `stallMs`, the server sends the headers and the first half of the body, waits, and then
// sends the rest.
TEST_F(FakeServerTest, StallSendsHeadersAndHalfTheBodyThenWaits) {
  ASSERT_TRUE(server().SetNext({.method = "GET", .path = "/version", .body = "0123456789", .stallMs = 400}));
  auto start = std::chrono::steady_clock::now();
  auto res = client().Get("/version");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "0123456789");
  // A 350 ms bound leaves some slack under the 400 ms stall for timer imprecision.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(350));

  ASSERT_TRUE(server().SetNext({.method = "GET", .path = "/version", .body = "0123456789", .stallMs = 3000}));
  httplib::Client impatient("127.0.0.1", server().Port());
  // A read timeout of 0 s plus 300000 µs is 300 ms, well below the 3000 ms stall, so the client
  // gives up while the server is waiting.
  impatient.set_read_timeout(0, 300000);
  std::string got;
  bool sawHeaders = false;
  auto stalled = impatient.Get(
      "/version",
      [&](const httplib::Response&) {
        sawHeaders = true;
        return true;
      },
      [&](const char* data, size_t n) {
        got.append(data, n);
        return true;
      });
  // The request fails, yet the headers and the first half already arrived.
  EXPECT_FALSE(stalled);
  EXPECT_TRUE(sawHeaders);
  // Half of the 10-byte body is the first 5 bytes.
  EXPECT_EQ(got, "01234");
}

TEST_F(FakeServerTest, ManifestAndDownloadAgree) {
  auto res = client().Get("/clienttui/latest?lang=de");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  json manifest = json::parse(res->body);
  EXPECT_EQ(manifest["version"], "1.2.3");
  json file = manifest["files"]["linux-amd64"];
  // The manifest's url has no leading slash, so one is added to form the request path.
  auto download = client().Get("/" + file["url"].get<std::string>());
  ASSERT_TRUE(download);
  ASSERT_EQ(download->status, 200);
  // The announced size must equal the number of bytes actually served.
  EXPECT_EQ(file["size_bytes"], download->body.size());
  // 64 hex digits encode the 32 bytes of a SHA-256 digest.
  EXPECT_EQ(file["sha256"].get<std::string>().size(), 64u);
  // `SetUp` reset the log, so the manifest request is entry 0.
  EXPECT_EQ(json::parse(server().Requests())[0]["query"]["lang"], "de");
}

// A test points a download at a real file, slows it down, or announces another size or digest than
// the bytes have.
TEST_F(FakeServerTest, DownloadsComeFromFilesSlowlyOrWithTheWorldsOwnSizeAndDigest) {
  // `mkstemp` rewrites the Xs in place, so the template must be a writable array, and it later
  // names the file to delete.
  char tmpl[] = "/tmp/kestrune-fakeserver-XXXXXX";
  const int fd = ::mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  // The explicit length 17 keeps the embedded zero byte, which a constructor from a plain C string
  // would stop at.
  const std::string bytes = std::string(
      "\x7f"
      "ELF build\0 bytes",
      17);
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
  // A download entry names a file on disk to serve and a stall to apply to it.
  const json patch = {{"downloads", {{"/downloads/kestrune-linux-amd64", {{"file", tmpl}, {"stall_ms", 400}}}}}};
  ASSERT_EQ(client().Post("/__test/world", patch.dump(), "application/json")->status, 204);
  json file = json::parse(client().Get("/clienttui/latest")->body)["files"]["linux-amd64"];
  // The size in the manifest is taken from the file's real bytes.
  EXPECT_EQ(file["size_bytes"], bytes.size());
  const auto start = std::chrono::steady_clock::now();
  auto download = client().Get("/downloads/kestrune-linux-amd64");
  ASSERT_TRUE(download);
  EXPECT_EQ(download->body, bytes);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(350));

  // A manifest patch overrides the announced size and digest even though they do not match the
  // bytes.
  const json cut = {{"manifest", {{"files", {{"linux-amd64", {{"size_bytes", 999}, {"sha256", "00"}}}}}}}};
  ASSERT_EQ(client().Post("/__test/world", cut.dump(), "application/json")->status, 204);
  file = json::parse(client().Get("/clienttui/latest")->body)["files"]["linux-amd64"];
  EXPECT_EQ(file["size_bytes"], 999);
  EXPECT_EQ(file["sha256"], "00");
  ::unlink(tmpl);
}

// A fault leaves the world's own answer in place but holds it back, or carries the request out and
// closes the connection without a byte of answer or halfway through the body; each lasts for as many
// requests as asked.
TEST_F(FakeServerTest, FaultsHoldBackOrLoseTheWorldsOwnAnswer) {
  httplib::Headers h = session();
  // With `drop`, the request is still carried out but its connection closes without an answer.
  ASSERT_TRUE(server().SetFault({.method = "POST", .path = "/chat/send", .drop = true}));
  auto lost = client().Post("/chat/send", h, R"({"Message":"carried out"})", "application/json");
  EXPECT_FALSE(lost);
  json chat = json::parse(server().World())["chat"];
  // The world changed even though the client got no answer.
  EXPECT_EQ(chat.back()["Message"], "carried out");
  // A fault lasts one request by default, so the next send is answered normally.
  auto answered = client().Post("/chat/send", h, R"({"Message":"and again"})", "application/json");
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->status, 200);

  // Cut: the status arrives, the body breaks off.
  ASSERT_TRUE(server().SetFault({.method = "POST", .path = "/chat/send", .cut = true}));
  auto cut = client().Post("/chat/send", h, R"({"Message":"cut short"})", "application/json");
  EXPECT_FALSE(cut);
  chat = json::parse(server().World())["chat"];
  EXPECT_EQ(chat.back()["Message"], "cut short");

  // A delay holds back an answer the world has already produced; the body is still the normal
  // version answer.
  ASSERT_TRUE(server().SetFault({.method = "GET", .path = "/version", .delayMs = 400}));
  const auto start = std::chrono::steady_clock::now();
  auto held = client().Get("/version");
  ASSERT_TRUE(held);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(350));
  EXPECT_EQ(json::parse(held->body)["ClientTui"], "1.2.3");

  // These are refused in turn: a missing path, a negative delay, and drop combined with cut.
  EXPECT_EQ(client().Post("/__test/fault", R"({"method":"GET"})", "application/json")->status, 400);
  EXPECT_EQ(client().Post("/__test/fault", R"({"path":"/version","delay_ms":-1})", "application/json")->status, 400);
  EXPECT_EQ(client().Post("/__test/fault", R"({"path":"/version","drop":true,"cut":true})", "application/json")->status,
            400);
}

// Written in two parts or at once, an answer is the same answer.
TEST_F(FakeServerTest, AnswersAreTheSameWrittenInTwoPartsOrAtOnce) {
  httplib::Headers h = session();
  // Switching back to two parts after a false checks that connections follow the switch in both
  // directions.
  for (bool twoParts : {true, false, true}) {
    SCOPED_TRACE(twoParts ? "two parts" : "at once");
    ASSERT_TRUE(server().SetTwoPartWrites(twoParts));
    auto c = client();
    // Two rounds on the same client object check that answers stay correct for consecutive
    // requests, not only the first.
    for (int round = 0; round < 2; ++round) {
      auto version = c.Get("/version");
      ASSERT_TRUE(version);
      EXPECT_EQ(json::parse(version->body)["ClientTui"], "1.2.3");
      EXPECT_EQ(version->get_header_value("Content-Type"), "application/json");
      auto none = c.Get("/task/running", h);
      ASSERT_TRUE(none);
      EXPECT_EQ(none->status, 404);
      EXPECT_EQ(none->body, "");
    }
  }
  // `two_parts` must be a JSON boolean; the number 1 is refused.
  EXPECT_EQ(client().Post("/__test/writes", R"({"two_parts":1})", "application/json")->status, 400);
}

}  // namespace
