/*
 * Tests the request helpers in core/request: time and byte-ID formatting for query strings, and
 * builders that return a Request holding method, URL, query, body and typed result slots without
 * sending anything. Init stores the client that builders called later attach as On. Each test that
 * relies on it calls Init first, and the client test sets it back to nullptr when done.
 */
#include "core/request/request.h"

#include <gtest/gtest.h>

#include <any>

namespace api = core::data::api;
namespace req = core::request;
using namespace std::chrono;

TEST(RequestTest, QueryTimeIsUTCWithPaddedFields) {
  api::Time t;
  t.Seconds = sys_days{year{2026} / 1 / 2} + hours{3} + minutes{4} + seconds{5};
  // Nanoseconds are dropped, not rounded: .999 still prints second 05.
  t.Nanos = 999'000'000;
  EXPECT_EQ(req::FormatQueryTime(t), "2026-01-02 03:04:05");
  t.Seconds = sys_days{year{2026} / 12 / 31} + hours{23} + minutes{59} + seconds{59};
  EXPECT_EQ(req::FormatQueryTime(t), "2026-12-31 23:59:59");
  // A missing time formats as an empty string.
  EXPECT_EQ(req::FormatQueryTime(std::nullopt), "");
}

TEST(RequestTest, HexIDIsLowerCaseTwoDigitsPerByte) {
  // The byte 10 becoming 0a shows the zero padding.
  EXPECT_EQ(req::HexID({10, 255, 0}), "0aff00");
  EXPECT_EQ(req::HexID({}), "");
}

TEST(RequestTest, BuildersWithoutClientStillPrepareTheRequest) {
  // Even without a client, builders fill in the method, the URL and the query, with the ID written
  // in decimal.
  req::Init(nullptr);
  auto r = req::CharacterSetActive(42);
  EXPECT_EQ(r.On, nullptr);
  EXPECT_EQ(r.Method, "PUT");
  EXPECT_EQ(r.URL, "/character/setActive");
  ASSERT_EQ(r.Query.size(), 1u);
  EXPECT_EQ(r.Query[0], (std::pair<std::string, std::string>{"characterID", "42"}));
  // A request that carries only query parameters has no body.
  EXPECT_FALSE(r.Body);
  EXPECT_FALSE(r.Result.Value.has_value());
  // The error slot already holds an ErrorResponse ready to be filled, while the result slot stays
  // empty.
  EXPECT_TRUE(std::any_cast<api::ErrorResponse>(&r.Error.Value));
}

TEST(RequestTest, BuildersUseTheClientGivenToInit) {
  auto client = platform::http::NewAPIClient("https://api.test/");
  req::Init(client);
  auto r = req::ChatGetMessages(std::nullopt);
  EXPECT_EQ(r.On, client);
  // Resolve joins the base URL with the path and query; a missing timestamp keeps the parameter
  // with an empty value.
  EXPECT_EQ(client->Resolve(r), "https://api.test/chat/messages?lastTimestamp=");
  // Resetting the client keeps later tests from attaching this one.
  req::Init(nullptr);
}

// Every field of a body goes out in the order its record lists it, nested records and lists included.
TEST(RequestTest, BodiesCarryTheirFieldsInTheRecordsOrder) {
  req::Init(nullptr);
  api::SendFeedbackBody feedback{"Hi", "It works", api::FeedbackKind{"Bug report"}, api::PlatformName{"Linux"}};
  api::ScriptBody script{{1, 2, 3}, "Guard", "Keeps watch", true, {}};
  script.Rules.push_back(api::ScriptRuleBody{
      1, "hp_below", api::ScriptTarget{0}, "heal", api::ScriptTarget{1}, {{"percent", "30"}, {"times", "2"}}});
  script.Rules.push_back(api::ScriptRuleBody{2, "always", std::nullopt, "strike", api::ScriptTarget{2}, {}});
  api::MailWithAttachmentsBody mail;
  // Assigning through the base reference fills only the embedded MailSendBody part.
  static_cast<api::MailSendBody&>(mail) = {"Orla", "Ore", "Two stacks"};
  mail.IsAgainstPayment = true;
  mail.PaymentAmount = 40;
  mail.MoneyAmount = 0;
  mail.Items = {{7, 3}, {9, 1}};
  // Bodies are compared as exact compact JSON text, so key order and spacing matter. The rule
  // without a type target writes null, and its empty parameter list writes [].
  const struct {
    const char* name;
    req::Request request;
    std::string body;
  } cases[] = {
      {"feedback", req::AuthSendFeedback(feedback),
       R"({"Subject":"Hi","Message":"It works","Kind":"Bug report","Platform":"Linux"})"},
      {"merchant buy", req::LocationMerchantBuyItem(12, 5), R"({"ID":12,"Amount":5})"},
      {"script save", req::ScriptSave(script),
       R"({"ID":"AQID","Name":"Guard","Description":"Keeps watch","IsPrivate":true,"Rules":[)"
       R"({"Order":1,"RuleTypeCode":"hp_below","RuleTypeTarget":0,"AbilityCode":"heal","AbilityTarget":1,)"
       R"("Parameters":[{"Identifier":"percent","Value":"30"},{"Identifier":"times","Value":"2"}]},)"
       R"({"Order":2,"RuleTypeCode":"always","RuleTypeTarget":null,"AbilityCode":"strike","AbilityTarget":2,)"
       R"("Parameters":[]}]})"},
      {"mail send", req::MailSend({"Orla", "Ore", "Hello"}),
       R"({"Receiver":"Orla","Subject":"Ore","Content":"Hello"})"},
      {"mail send with attachments", req::MailSendWithAttachments(mail),
       R"({"Receiver":"Orla","Subject":"Ore","Content":"Two stacks","IsAgainstPayment":true,"PaymentAmount":40,)"
       R"("MoneyAmount":0,"Items":[{"ItemID":7,"Amount":3},{"ItemID":9,"Amount":1}]})"},
      {"auction start", req::AuctionStart({31, 10, 5, 20, 0, api::AuctionDuration{48}}),
       R"({"ItemID":31,"TotalQuantity":10,"StackSize":5,"UnitStartBid":20,"UnitDirectBuyPrice":0,"Duration":48})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A missing body shows as (none), which no expected text equals.
    EXPECT_EQ(c.request.Body.value_or("(none)"), c.body);
  }
}
