/*
 * Tests how request helpers turn a server answer into an error or none. ExtractError is checked
 * against the status, the body's messages and the session-expired flag it may set. RequireStatus,
 * Require2xx and IsSuccess get status checks, SendRequest is checked without a connection, and
 * ReportChangeFailure is checked for rereading only when the outcome is unknown.
 */
#include "internal/helper/request.h"

#include <gtest/gtest.h>

#include "core/data/api/common.h"
#include "internal/session/session.h"
#include "platform/log/log.h"

namespace api = core::data::api;
using namespace internal::helper;

namespace {

// std::nullopt leaves Req.Error without a value, which the "holder dropped" cases use. Otherwise
// each string becomes one entry in Errors.
Answer answer(int status, std::optional<std::vector<std::string>> messages) {
  Answer a;
  a.StatusCode = status;
  if (messages) {
    api::ErrorResponse e;
    for (auto& m : *messages) e.Errors.push_back({m});
    a.Req.Error.Value = e;
  }
  return a;
}

}  // namespace

TEST(HelperTest, ExtractErrorByStatusAndMessages) {
  using Msgs = std::optional<std::vector<std::string>>;
  struct Case {
    const char* name;
    int status;
    Msgs messages;
    std::optional<std::string> text;  // none: no error
    bool expires;
  };
  const std::string expired = "Your session has expired. Please log in again.";
  // 2xx and 3xx ignore any messages. At most three messages are kept, joined by newlines, and a
  // multi-line message counts as one. A 401 with no non-empty message reports expiry and sets the
  // session flag, while a 401 with a message shows it without expiring.
  const Case cases[] = {
      {"200 ignores messages", 200, Msgs{{"x"}}, std::nullopt, false},
      {"201 ignores messages", 201, Msgs{{"x"}}, std::nullopt, false},
      {"302 ignores messages", 302, Msgs{{"x"}}, std::nullopt, false},
      {"204 holder dropped", 204, std::nullopt, std::nullopt, false},
      {"four messages keep three", 400, Msgs{{"A", "B", "C", "D"}}, "A\nB\nC", false},
      {"one message as sent", 409, Msgs{{"Not enough grynars"}}, "Not enough grynars", false},
      {"multi-line message whole", 400, Msgs{{"a\nb\nc\nd", "e"}}, "a\nb\nc\nd\ne", false},
      {"404 without messages", 404, Msgs{std::vector<std::string>{}}, "", false},
      {"500 without body", 500, Msgs{std::vector<std::string>{}}, "", false},
      {"401 empty list", 401, Msgs{std::vector<std::string>{}}, expired, true},
      {"401 single empty message", 401, Msgs{{""}}, expired, true},
      {"401 holder dropped", 401, std::nullopt, expired, true},
      {"401 with message", 401, Msgs{{"Wrong password"}}, "Wrong password", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The session is cleared before each case, so the expired flag comes only from this case's
    // answer.
    internal::session::Clear();
    auto err = ExtractError(answer(c.status, c.messages));
    ASSERT_EQ(err.has_value(), c.text.has_value());
    if (err) {
      EXPECT_EQ(err->Text, *c.text);
    }
    EXPECT_EQ(internal::session::TakeExpired(), c.expires);
  }
}

TEST(HelperTest, RequireStatus) {
  EXPECT_FALSE(RequireStatus(200));
  EXPECT_FALSE(RequireStatus(201));
  // The default accepted statuses are 200 and 201, so 204 fails here although Require2xx accepts
  // it. IsSuccess holds for 201 but not 202.
  ASSERT_TRUE(RequireStatus(204));
  EXPECT_EQ(RequireStatus(404)->Text, "Unexpected server response");
  EXPECT_TRUE(RequireStatus(201, {200}));
  EXPECT_FALSE(Require2xx(204));
  EXPECT_TRUE(Require2xx(302));
  EXPECT_TRUE(Require2xx(404));
  EXPECT_TRUE(IsSuccess(201));
  EXPECT_FALSE(IsSuccess(202));
}

TEST(HelperTest, UnboundRequestIsAConnectionErrorWithALogLine) {
  std::vector<std::string> lines;
  platform::log::SetSink([&](std::string_view l) { lines.emplace_back(l); });
  Request req;
  req.Method = "GET";
  req.URL = "/version";
  // With no server bound, the request fails as a connection error and logs exactly one line naming
  // the method and URL.
  auto res = SendRequest(std::move(req));
  platform::log::SetSink(nullptr);
  ASSERT_FALSE(res);
  EXPECT_EQ(res.error().Text, "Cannot connect to Kestrune server");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("request GET /version failed: "), std::string::npos);
}

namespace {

// Records what reaches the status line and when.
struct Status {
  std::vector<std::string>* events;
  // SetError is the only member ReportChangeFailure uses in this test; each call records the error
  // text as an event.
  void SetError(const Error& err) const { events->push_back("error: " + err.Text); }
};

}  // namespace

// A lost answer reads again before the error is shown, so the error is what stays; any other failure
// only shows its error. What the reread returns comes back only when it ran.
TEST(HelperTest, ReportChangeFailureRereadsOnlyAnUnknownOutcome) {
  struct Case {
    const char* name;
    Error err;
    std::vector<std::string> events;
  };
  // NoAnswer and any Error marked UnknownOutcome reread before showing the error, so the error is
  // the last event. A connection that was never made, or a refusal, only shows the error.
  const Case cases[] = {
      {"unknown outcome", NoAnswer(), {"reread", "error: No answer from Kestrune server: check whether it was done"}},
      {"unreadable success",
       Error{.Text = "Unexpected server response", .UnknownOutcome = true},
       {"reread", "error: Unexpected server response"}},
      {"connection never made", ConnectionError(), {"error: Cannot connect to Kestrune server"}},
      {"server refused", Error{"Not enough money"}, {"error: Not enough money"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> events;
    Status status{&events};
    ReportChangeFailure(status, c.err, [&] { events.emplace_back("reread"); });
    EXPECT_EQ(events, c.events);
    events.clear();
    const int got = ReportChangeFailure(status, c.err, [&] {
      events.emplace_back("reread");
      return 7;
    });
    EXPECT_EQ(events, c.events);
    // When the reread has a result, ReportChangeFailure returns it only if the reread ran, and 0
    // otherwise.
    EXPECT_EQ(got, IsUnknownOutcome(c.err) ? 7 : 0);
  }
}
