// The request builders and request sending against the fake game server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/session/session.h"
#include "platform/http/http.h"
#include "platform/log/log.h"
#include "support/fakeserver_fixture.h"
#include "support/fakeserver_process.h"
#include "support/request_log.h"
#include "support/wait.h"

namespace api = core::data::api;
namespace req = core::request;
using internal::helper::Fetch;
using internal::helper::FetchWithStatus;
using internal::helper::SendRequest;
using nlohmann::json;
using testsupport::NextAnswer;

namespace {

const char* const Connection = "Cannot connect to Kestrune server";
const char* const Expired = "Your session has expired. Please log in again.";
const char* const UnexpectedText = "Unexpected server response";
const char* const NoAnswerText = "No answer from Kestrune server: check whether it was done";

class HttpIntegrationTest : public testsupport::FakeServerTest {
 protected:
  void SetUp() override {
    FakeServerTest::SetUp();
    if (HasFatalFailure()) return;
    apiClient = platform::http::NewAPIClient(Server().BaseUrl() + "/");
    web = platform::http::NewWebClient();
    req::Init(apiClient);
    req::InitWeb(web);
    internal::session::Clear();
    platform::log::SetSink([this](std::string_view line) {
      std::lock_guard lock(logMu);
      logged.emplace_back(line);
    });
  }

  void TearDown() override { platform::log::SetSink(nullptr); }

  std::vector<std::string> logLines() {
    std::lock_guard lock(logMu);
    return logged;
  }
  void clearLog() {
    std::lock_guard lock(logMu);
    logged.clear();
  }

  json requests() { return testsupport::RequestLog(Server()); }

  bool next(const std::string& method, const std::string& path, int status, const std::string& contentType,
            const std::string& body, int stallMs = 0) {
    NextAnswer a;
    a.method = method;
    a.path = path;
    a.status = status;
    a.contentType = contentType;
    a.body = body;
    a.stallMs = stallMs;
    return Server().SetNext(a);
  }

  std::shared_ptr<platform::http::Client> apiClient, web;
  std::mutex logMu;
  std::vector<std::string> logged;
};

// True when every key of `want` is in `got` with an equal value (objects compared recursively).
bool containsAll(const json& got, const json& want) {
  if (!want.is_object()) return got == want;
  if (!got.is_object()) return false;
  for (auto it = want.begin(); it != want.end(); ++it) {
    if (!got.contains(it.key()) || !containsAll(got[it.key()], it.value())) return false;
  }
  return true;
}

struct Row {
  const char* name;
  std::function<req::Request()> build;
  const char* method;
  const char* path;
  json query;  // every key sent, with its value
  json body;   // null: no body; otherwise the keys the body must hold
};

std::vector<Row> rows() {
  api::AuctionFilter full;
  full.ItemID = 12;
  full.Kind = {"equipment"};
  full.SlotCode = "head";
  full.WeaponTypeCode = "sword";
  full.StatCode = "str";
  full.SkillCode = "smithing";
  full.MinStat = 5;
  full.HasMinStat = true;
  full.OutbidOnly = true;
  api::AuctionFilter minStatOnly;
  minStatOnly.HasMinStat = true;
  minStatOnly.MinStat = 5;
  api::AuctionStartBody listing{4, 10, 5, 20, 0, {48}};
  api::ScriptBody script;
  script.ID = {10, 255, 0};
  script.Name = "Opener";
  script.IsPrivate = true;
  api::ScriptRuleBody rule;
  rule.Order = 1;
  rule.RuleTypeCode = "always";
  rule.AbilityCode = "slash";
  rule.AbilityTarget = {2};
  script.Rules.push_back(rule);
  api::MailWithAttachmentsBody mail;
  mail.Receiver = "Rhea";
  mail.Subject = "Ore";
  mail.Content = "Here you go";
  mail.IsAgainstPayment = true;
  mail.PaymentAmount = 50;
  mail.MoneyAmount = 0;
  mail.Items = {{3, 2}};
  api::Time chatTime;
  chatTime.Seconds = std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + std::chrono::hours{5} +
                     std::chrono::minutes{6} + std::chrono::seconds{7};
  const api::Bytes id{10, 255, 0};
  const json none = nullptr;
  const json noQuery = json::object();

  return {
      {"VersionGet", [] { return req::VersionGet(); }, "GET", "/version", noQuery, none},
      {"Login",
       [] {
         return req::Login({"player@example.com", "secret-pass"});
       },
       "POST",
       "/auth/login",
       noQuery,
       {{"Email", "player@example.com"}, {"Password", "secret-pass"}}},
      {"SignUp",
       [] { return req::SignUp("neo", "neo@example.com", "pw1", "pw2", "de"); },
       "POST",
       "/auth/register",
       {{"lang", "de"}},
       {{"Username", "neo"}, {"Email", "neo@example.com"}, {"Password", "pw1"}, {"PasswordConfirm", "pw2"}}},
      {"AuthInfo", [] { return req::AuthInfo(); }, "GET", "/auth/info", noQuery, none},
      {"AuthSetSettings",
       [] {
         return req::AuthSetSettings({true, "fr"});
       },
       "POST",
       "/auth/setSettings",
       noQuery,
       {{"WantsNewsletter", true}, {"LanguageCode", "fr"}}},
      {"AuthSendFeedback",
       [] {
         return req::AuthSendFeedback({"Hi", "Text", {"Bug report"}, {"Linux"}});
       },
       "POST",
       "/auth/sendFeedback",
       noQuery,
       {{"Subject", "Hi"}, {"Message", "Text"}, {"Kind", "Bug report"}, {"Platform", "Linux"}}},
      {"LangGetAll", [] { return req::LangGetAll(); }, "GET", "/languages", noQuery, none},
      {"CharacterGetAll", [] { return req::CharacterGetAll(); }, "GET", "/character/all", noQuery, none},
      {"CharacterGetActive", [] { return req::CharacterGetActive(); }, "GET", "/character/active", noQuery, none},
      {"CharacterSetActive",
       [] { return req::CharacterSetActive(42); },
       "PUT",
       "/character/setActive",
       {{"characterID", "42"}},
       none},
      {"CharacterCreate",
       [] {
         return req::CharacterCreate({"Ada", "Vale", 2, 1});
       },
       "POST",
       "/character/create",
       noQuery,
       {{"FirstName", "Ada"}, {"LastName", "Vale"}, {"RaceID", 2}, {"Gender", 1}}},
      {"CharacterGetInfo", [] { return req::CharacterGetInfo(); }, "GET", "/character/info", noQuery, none},
      {"CharacterGetCurrencyAmount",
       [] { return req::CharacterGetCurrencyAmount({api::CurrencyGrynars}); },
       "GET",
       "/character/currencyAmount",
       {{"currencyCode", "grynars"}},
       none},
      {"CharacterInspect",
       [] { return req::CharacterInspect(3); },
       "GET",
       "/character/inspect",
       {{"characterID", "3"}},
       none},
      {"CharacterGetEventLog",
       [=] { return req::CharacterGetEventLog(chatTime); },
       "GET",
       "/character/eventLog",
       {{"lastTimestamp", "2026-03-04 05:06:07"}},
       none},
      {"ChatGetMessages first",
       [] { return req::ChatGetMessages(std::nullopt); },
       "GET",
       "/chat/messages",
       {{"lastTimestamp", ""}},
       none},
      {"ChatGetMessages later",
       [=] { return req::ChatGetMessages(chatTime); },
       "GET",
       "/chat/messages",
       {{"lastTimestamp", "2026-03-04 05:06:07"}},
       none},
      {"ChatSendMessage",
       [] { return req::ChatSendMessage({"hello & bye"}); },
       "POST",
       "/chat/send",
       noQuery,
       {{"Message", "hello & bye"}}},
      {"TaskGetRunning", [] { return req::TaskGetRunning(); }, "GET", "/task/running", noQuery, none},
      {"TaskInspect", [] { return req::TaskInspect(3); }, "GET", "/task/inspect", {{"characterID", "3"}}, none},
      {"TaskClaim", [] { return req::TaskClaim(); }, "POST", "/task/claim", noQuery, none},
      {"DataGetAllRace", [] { return req::DataGetAllRace(); }, "GET", "/data/races", noQuery, none},
      {"DataGetEquipmentSlots", [] { return req::DataGetEquipmentSlots(); }, "GET", "/data/equipmentSlots", noQuery,
       none},
      {"LocationGetCharacters", [] { return req::LocationGetCharacters(); }, "GET", "/location/characters", noQuery,
       none},
      {"LocationTavernSleep", [] { return req::LocationTavernSleep(); }, "POST", "/location/tavern/sleep", noQuery,
       none},
      {"LocationTavernRegen", [] { return req::LocationTavernRegen(); }, "POST", "/location/tavern/regen", noQuery,
       none},
      {"TravelGetAvailable", [] { return req::TravelGetAvailable(); }, "GET", "/travel/available", noQuery, none},
      {"TravelStart", [] { return req::TravelStart({9}); }, "POST", "/travel/start", noQuery, {{"TravelID", 9}}},
      {"TravelRelayGetAvailable", [] { return req::TravelRelayGetAvailable(); }, "GET", "/travel/relay/available",
       noQuery, none},
      {"TravelRelayStart",
       [] { return req::TravelRelayStart({4}); },
       "POST",
       "/travel/relay/start",
       noQuery,
       {{"DestLocationID", 4}}},
      {"NpcGetAvailable", [] { return req::NpcGetAvailable(); }, "GET", "/npc/available", noQuery, none},
      {"NpcTalkTo", [] { return req::NpcTalkTo(8); }, "POST", "/npc/talkTo", noQuery, {{"ID", 8}}},
      {"ActivityGetAvailable", [] { return req::ActivityGetAvailable(); }, "GET", "/activity/available", noQuery, none},
      {"ActivityStart",
       [] {
         return req::ActivityStart({5, 6});
       },
       "POST",
       "/activity/start",
       noQuery,
       {{"ActivityID", 5}, {"DurationID", 6}}},
      {"CraftGetAvailable", [] { return req::CraftGetAvailable(); }, "GET", "/craft/available", noQuery, none},
      {"CraftGetMaxCraftable",
       [] { return req::CraftGetMaxCraftable(17); },
       "GET",
       "/craft/maxCraftableAmount",
       {{"recipeID", "17"}},
       none},
      {"CraftStart",
       [] {
         return req::CraftStart({17, 3});
       },
       "POST",
       "/craft/start",
       noQuery,
       {{"RecipeID", 17}, {"Amount", 3}}},
      {"FightGetAvailable", [] { return req::FightGetAvailable(); }, "GET", "/fight/available", noQuery, none},
      {"FightStart",
       [] {
         return req::FightStart({2, 4});
       },
       "POST",
       "/fight/start",
       noQuery,
       {{"ID", 2}, {"Amount", 4}}},
      {"FightGetFinished", [] { return req::FightGetFinished(); }, "GET", "/fight/finished", noQuery, none},
      {"FightGetLog", [] { return req::FightGetLog(21); }, "GET", "/fight/eventLog", {{"fightID", "21"}}, none},
      {"InventoryGetFull", [] { return req::InventoryGetFull(); }, "GET", "/inventory/full", noQuery, none},
      {"InventoryGetShareable", [] { return req::InventoryGetShareable(); }, "GET", "/inventory/shareable", noQuery,
       none},
      {"InventoryGetSellable", [] { return req::InventoryGetSellable(); }, "GET", "/inventory/sellable", noQuery, none},
      {"InventoryGetEquippedItems", [] { return req::InventoryGetEquippedItems(); }, "GET", "/inventory/equippedItems",
       noQuery, none},
      {"InventoryUseItem", [] { return req::InventoryUseItem(7); }, "POST", "/inventory/useItem", noQuery, {{"ID", 7}}},
      {"InventoryEquipItem",
       [] { return req::InventoryEquipItem(7); },
       "POST",
       "/inventory/equipItem",
       noQuery,
       {{"ID", 7}}},
      {"InventoryUnequipItem",
       [] { return req::InventoryUnequipItem(7); },
       "POST",
       "/inventory/unequipItem",
       noQuery,
       {{"ID", 7}}},
      {"LocationMerchantGetBuyableItem", [] { return req::LocationMerchantGetBuyableItem(); }, "GET",
       "/location/merchant/buyableItems", noQuery, none},
      {"LocationMerchantBuyItem",
       [] { return req::LocationMerchantBuyItem(7, 2); },
       "POST",
       "/location/merchant/buyItem",
       noQuery,
       {{"ID", 7}, {"Amount", 2}}},
      {"LocationMerchantSellItem",
       [] { return req::LocationMerchantSellItem(7, 2); },
       "POST",
       "/location/merchant/sellItem",
       noQuery,
       {{"ID", 7}, {"Amount", 2}}},
      {"CharacterHaveBankAccount", [] { return req::CharacterHaveBankAccount(); }, "GET", "/character/haveBankAccount",
       noQuery, none},
      {"LocationCreateBankAccount", [] { return req::LocationCreateBankAccount(); }, "POST", "/location/bank/create",
       noQuery, none},
      {"LocationBankGetAccount", [] { return req::LocationBankGetAccount(); }, "GET", "/location/bank/account", noQuery,
       none},
      {"LocationBankTransferTo",
       [] { return req::LocationBankTransferTo(7, 2); },
       "POST",
       "/location/bank/transferTo",
       noQuery,
       {{"ID", 7}, {"Amount", 2}}},
      {"LocationBankTransferFrom",
       [] { return req::LocationBankTransferFrom(7, 2); },
       "POST",
       "/location/bank/transferFrom",
       noQuery,
       {{"ID", 7}, {"Amount", 2}}},
      {"LocationBankUpgradeAccount", [] { return req::LocationBankUpgradeAccount(); }, "POST",
       "/location/bank/buyRankUpgrade", noQuery, none},
      {"AuctionGetAll empty filter",
       [] { return req::AuctionGetAll(2, {}); },
       "GET",
       "/auction/all",
       {{"page", "2"}},
       none},
      {"AuctionGetAll min stat without code",
       [=] { return req::AuctionGetAll(1, minStatOnly); },
       "GET",
       "/auction/all",
       {{"page", "1"}},
       none},
      {"AuctionGetAll full filter",
       [=] { return req::AuctionGetAll(3, full); },
       "GET",
       "/auction/all",
       {{"page", "3"},
        {"itemID", "12"},
        {"kind", "equipment"},
        {"slot", "head"},
        {"weaponType", "sword"},
        {"stat", "str"},
        {"skill", "smithing"},
        {"minStat", "5"},
        {"outbid", "true"}},
       none},
      {"AuctionGetFilterOptions", [] { return req::AuctionGetFilterOptions(); }, "GET", "/auction/filterOptions",
       noQuery, none},
      {"AuctionGetBids", [] { return req::AuctionGetBids(); }, "GET", "/auction/bids", noQuery, none},
      {"AuctionGetOwn", [] { return req::AuctionGetOwn(); }, "GET", "/auction/own", noQuery, none},
      {"AuctionEstimate",
       [=] { return req::AuctionEstimate(listing); },
       "POST",
       "/auction/estimate",
       noQuery,
       {{"ItemID", 4},
        {"TotalQuantity", 10},
        {"StackSize", 5},
        {"UnitStartBid", 20},
        {"UnitDirectBuyPrice", 0},
        {"Duration", 48}}},
      {"AuctionStart",
       [=] { return req::AuctionStart(listing); },
       "POST",
       "/auction/start",
       noQuery,
       {{"ItemID", 4}, {"TotalQuantity", 10}, {"StackSize", 5}, {"UnitStartBid", 20}, {"Duration", 48}}},
      {"AuctionMakeBid",
       [] {
         return req::AuctionMakeBid({31, 120});
       },
       "POST",
       "/auction/bid",
       noQuery,
       {{"ID", 31}, {"Bid", 120}}},
      {"AuctionDirectBuy", [] { return req::AuctionDirectBuy(31); }, "POST", "/auction/buy", noQuery, {{"ID", 31}}},
      {"AuctionCancel", [] { return req::AuctionCancel(31); }, "POST", "/auction/cancel", noQuery, {{"ID", 31}}},
      {"MailHaveUnread", [] { return req::MailHaveUnread(); }, "GET", "/mail/haveUnread", noQuery, none},
      {"MailGetAll", [] { return req::MailGetAll(); }, "GET", "/mail/all", noQuery, none},
      {"MailGetOne", [] { return req::MailGetOne(11); }, "GET", "/mail/one", {{"mailID", "11"}}, none},
      {"MailGetAttachments",
       [] { return req::MailGetAttachments(11); },
       "GET",
       "/mail/attachments",
       {{"mailID", "11"}},
       none},
      {"MailSetRead",
       [] {
         return req::MailSetRead({11, true});
       },
       "PUT",
       "/mail/setRead",
       noQuery,
       {{"ID", 11}, {"IsRead", true}}},
      {"MailPay", [] { return req::MailPay(11); }, "POST", "/mail/pay", noQuery, {{"ID", 11}}},
      {"MailTransferAttachments",
       [] { return req::MailTransferAttachments(11); },
       "POST",
       "/mail/transferAttachments",
       noQuery,
       {{"ID", 11}}},
      {"MailSend",
       [] {
         return req::MailSend({"Rhea", "Hi", "Text"});
       },
       "POST",
       "/mail/sendBasic",
       noQuery,
       {{"Receiver", "Rhea"}, {"Subject", "Hi"}, {"Content", "Text"}}},
      {"MailSendWithAttachments",
       [=] { return req::MailSendWithAttachments(mail); },
       "POST",
       "/mail/sendWithAttachments",
       noQuery,
       {{"Receiver", "Rhea"},
        {"Subject", "Ore"},
        {"Content", "Here you go"},
        {"IsAgainstPayment", true},
        {"PaymentAmount", 50},
        {"MoneyAmount", 0},
        {"Items", json::array({{{"ItemID", 3}, {"Amount", 2}}})}}},
      {"AbilityGetAll", [] { return req::AbilityGetAll(); }, "GET", "/script/abilities", noQuery, none},
      {"AbilityGetAvailable", [] { return req::AbilityGetAvailable(); }, "GET", "/script/availableAbilities", noQuery,
       none},
      {"AbilityGet",
       [] { return req::AbilityGet("fire bolt"); },
       "GET",
       "/script/ability",
       {{"Code", "fire bolt"}},
       none},
      {"ScriptGetRuleTypes", [] { return req::ScriptGetRuleTypes(); }, "GET", "/script/ruletypes", noQuery, none},
      {"ScriptGetRuleType",
       [] { return req::ScriptGetRuleType("hp_below"); },
       "GET",
       "/script/ruleType",
       {{"Code", "hp_below"}},
       none},
      {"ScriptGetRuleTypeParamStruct",
       [] { return req::ScriptGetRuleTypeParamStruct("hp_below"); },
       "GET",
       "/script/ruleTypeParamStruct",
       {{"Code", "hp_below"}},
       none},
      {"ScriptGetCount", [] { return req::ScriptGetCount(); }, "GET", "/script/count", noQuery, none},
      {"ScriptGetActive", [] { return req::ScriptGetActive(); }, "GET", "/script/active", noQuery, none},
      {"ScriptSetActive",
       [=] { return req::ScriptSetActive(id); },
       "POST",
       "/script/setActive",
       noQuery,
       {{"ID", "Cv8A"}}},
      {"ScriptGetOwn", [] { return req::ScriptGetOwn(); }, "GET", "/script/own", noQuery, none},
      {"ScriptGetPublic", [] { return req::ScriptGetPublic(); }, "GET", "/script/public", noQuery, none},
      {"ScriptGetDetail",
       [=] { return req::ScriptGetDetail(id); },
       "GET",
       "/script/detail",
       {{"scriptID", "0aff00"}},
       none},
      {"ScriptSave",
       [=] { return req::ScriptSave(script); },
       "POST",
       "/script/save",
       noQuery,
       {{"ID", "Cv8A"},
        {"Name", "Opener"},
        {"IsPrivate", true},
        {"Rules", json::array({{{"Order", 1},
                                {"RuleTypeCode", "always"},
                                {"RuleTypeTarget", nullptr},
                                {"AbilityCode", "slash"},
                                {"AbilityTarget", 2},
                                {"Parameters", json::array()}}})}}},
      {"ScriptDelete", [=] { return req::ScriptDelete(id); }, "POST", "/script/delete", noQuery, {{"ID", "Cv8A"}}},
  };
}

TEST_F(HttpIntegrationTest, EveryBuilderSendsItsRequest) {
  apiClient->SetCookies({{"jwt", "tok-1"}});
  auto table = rows();
  size_t sent = 0;
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    // The answers do not matter here; only what the server received.
    [[maybe_unused]] const auto answer = apiClient->Do(row.build());
    ++sent;
    json log = requests();
    ASSERT_EQ(log.size(), sent);
    const json& got = log.back();
    EXPECT_EQ(got["method"], row.method);
    EXPECT_EQ(got["path"], row.path);
    EXPECT_EQ(got["query"], row.query);
    EXPECT_EQ(got["cookie"], "tok-1");
    if (row.body.is_null()) {
      EXPECT_EQ(got["body"], "");
    } else {
      EXPECT_TRUE(containsAll(got["body_json"], row.body)) << got["body"];
    }
  }
}

TEST_F(HttpIntegrationTest, BuildersHoldTheirResultTypes) {
  // A few of each kind: record, list, none.
  auto version = req::VersionGet();
  auto chat = req::ChatGetMessages({});
  auto save = req::ScriptSave({});
  auto claim = req::TaskClaim();
  auto download = req::FileDownloadGet("http://x/");
  EXPECT_TRUE(std::any_cast<api::DbVersion>(&version.Result.Value));
  EXPECT_TRUE(std::any_cast<std::vector<api::ChatMessageResponse>>(&chat.Result.Value));
  EXPECT_TRUE(std::any_cast<api::UUIDResponse>(&save.Result.Value));
  EXPECT_FALSE(claim.Result.Value.has_value());
  EXPECT_TRUE(std::any_cast<api::ErrorResponse>(&claim.Error.Value));
  EXPECT_FALSE(download.Error.Value.has_value());
}

TEST_F(HttpIntegrationTest, WebRequestsGoToTheAbsoluteAddress) {
  web->SetCookies({{"jwt", "must-not-leave"}});
  auto manifest = web->Do(req::ManifestGet(Server().BaseUrl() + "/clienttui/latest", "fr"));
  ASSERT_TRUE(manifest) << manifest.error().Message;
  EXPECT_EQ(manifest->StatusCode, 200);
  EXPECT_FALSE(manifest->Body.empty());

  auto download = req::FileDownloadGet(Server().BaseUrl() + "/downloads/kestrune-linux-amd64");
  std::string streamed;
  download.Sink = [&](std::string_view chunk) {
    streamed.append(chunk);
    return true;
  };
  download.Progress = std::make_shared<std::atomic<std::int64_t>>(0);
  auto progress = download.Progress;
  auto res = web->Do(std::move(download));
  ASSERT_TRUE(res) << res.error().Message;
  EXPECT_EQ(res->StatusCode, 200);
  EXPECT_TRUE(res->Body.empty());
  EXPECT_EQ(streamed, "#!/bin/sh\necho kestrune fake build\n");
  EXPECT_EQ(progress->load(), static_cast<std::int64_t>(streamed.size()));

  json log = requests();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0]["path"], "/clienttui/latest");
  EXPECT_EQ(log[0]["query"], json({{"lang", "fr"}}));
  EXPECT_EQ(log[0]["cookie"], "");
  EXPECT_EQ(log[1]["cookie"], "");
}

TEST_F(HttpIntegrationTest, WebDeadlineEndsASlowAnswer) {
  NextAnswer a;
  a.path = "/clienttui/latest";
  a.body = "{}";
  a.delayMs = 3000;
  ASSERT_TRUE(Server().SetNext(a));
  auto r = req::ManifestGet(Server().BaseUrl() + "/clienttui/latest", "en");
  r.Timeout = std::chrono::milliseconds(300);
  auto start = std::chrono::steady_clock::now();
  auto res = web->Do(std::move(r));
  EXPECT_FALSE(res);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(HttpIntegrationTest, OutcomeTable) {
  struct Case {
    const char* name;
    int status;
    const char* contentType;
    std::string body;
    std::optional<std::string> error;  // none: an answer
    bool expires = false;
    bool logs = false;
    std::uint64_t id = 0;  // the ID of the fetched record
  };
  const std::string fourMessages = R"({"Errors":[{"Message":"A"},{"Message":"B"},{"Message":"C"},{"Message":"D"}]})";
  const Case cases[] = {
      {"200 decodes", 200, "application/json", R"({"ID":7,"ClientTui":"1.2.3"})", std::nullopt, false, false, 7},
      {"201 with an error body is a success", 201, "application/json", fourMessages, std::nullopt},
      {"302 is returned, not followed", 302, "text/html", "", std::nullopt},
      {"204 fills nothing", 204, "", "", std::nullopt},
      {"202 decodes too", 202, "application/json; charset=utf-8", R"({"ID":9})", std::nullopt, false, false, 9},
      {"four messages keep three", 400, "application/json", fourMessages, "A\nB\nC"},
      {"one message untranslated", 409, "Application/Problem+JSON", R"({"Errors":[{"Message":"Zu wenig"}]})",
       "Zu wenig"},
      {"401 without body expires", 401, "", "", Expired, true},
      {"401 empty list expires", 401, "application/json", R"({"Errors":[]})", Expired, true},
      {"401 single empty message expires", 401, "application/json", R"({"Errors":[{"Message":""}]})", Expired, true},
      {"401 with message", 401, "application/json", R"({"Errors":[{"Message":"Wrong password"}]})", "Wrong password"},
      {"404 empty is an answer", 404, "", "", std::nullopt},
      {"500 HTML is an answer", 500, "text/html", "<html><body>oops</body></html>", std::nullopt},
      {"400 undecodable JSON is an answer", 400, "application/json", "{not json", std::nullopt},
      {"200 empty JSON body is an answer", 200, "application/json", "", std::nullopt},
      {"cut-off 200 body", 200, "application/json", R"({"ID":7,"Struc)", UnexpectedText, false, true},
      {"white space only 200 body", 200, "application/json", "  \n ", UnexpectedText, false, true},
      {"200 of the wrong shape", 200, "application/json", R"({"ID":"seven"})", UnexpectedText, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool viaFetch : {false, true}) {
      SCOPED_TRACE(viaFetch ? "Fetch" : "SendRequest");
      ASSERT_TRUE(next("GET", "/version", c.status, c.contentType, c.body));
      internal::session::Clear();
      clearLog();
      std::optional<std::string> error;
      int status = 0;
      std::uint64_t id = 0;
      if (viaFetch) {
        auto res = FetchWithStatus(req::VersionGet());
        if (res) {
          status = res->Status;
          id = res->Value.ID;
        } else {
          error = res.error().Text;
        }
      } else {
        auto res = SendRequest(req::VersionGet());
        if (res) {
          status = res->StatusCode;
          if (const auto* v = std::any_cast<api::DbVersion>(&res->Req.Result.Value)) id = v->ID;
        } else {
          error = res.error().Text;
        }
      }
      EXPECT_EQ(error, c.error);
      if (!c.error) {
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(id, c.id);
      }
      EXPECT_EQ(internal::session::TakeExpired(), c.expires);
      auto lines = logLines();
      if (c.logs) {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("request GET " + Server().BaseUrl() + "/version failed: decoding response body"),
                  std::string::npos)
            << lines[0];
      } else {
        EXPECT_TRUE(lines.empty());
      }
    }
  }
}

TEST_F(HttpIntegrationTest, NoConnectionIsTheConnectionError) {
  // A port that was just free: nothing listens there.
  int port = 0;
  {
    testsupport::FakeServerProcess other(FAKESERVER_BIN);
    ASSERT_TRUE(other.Ok());
    port = other.Port();
  }
  // User information in the address never reaches the log.
  auto dead = platform::http::NewAPIClient("http://user:hunter2@127.0.0.1:" + std::to_string(port));
  req::Init(dead);
  // An action that never reached a server changed nothing: its outcome is known.
  auto buy = SendRequest(req::LocationMerchantBuyItem(3, 1));
  ASSERT_FALSE(buy);
  EXPECT_EQ(buy.error().Text, Connection);
  EXPECT_FALSE(internal::helper::IsUnknownOutcome(buy.error()));
  auto r = req::CharacterInspect(5);
  auto res = Fetch(std::move(r));
  ASSERT_FALSE(res);
  EXPECT_EQ(res.error().Text, Connection);
  auto lines = logLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("request GET http://127.0.0.1:" + std::to_string(port) +
                              "/character/inspect?characterID=5 failed: "),
            std::string::npos)
      << lines.back();
  EXPECT_EQ(lines.back().find("hunter2"), std::string::npos);
}

TEST_F(HttpIntegrationTest, SilentServerHitsTheStallLimit) {
  apiClient->SetStallTime(std::chrono::seconds(1));
  // Half the body then silence, and no answer at all: both end after the stall limit, not the server's delay.
  for (bool headersSent : {true, false}) {
    SCOPED_TRACE(headersSent ? "stalled body" : "no answer");
    NextAnswer a;
    a.path = "/version";
    a.body = R"({"ID":7,"ClientTui":"1.2.3"})";
    (headersSent ? a.stallMs : a.delayMs) = 5000;
    ASSERT_TRUE(Server().SetNext(a));
    clearLog();
    auto start = std::chrono::steady_clock::now();
    auto res = Fetch(req::VersionGet());
    auto took = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(res);
    EXPECT_EQ(res.error().Text, Connection);
    EXPECT_GE(took, std::chrono::milliseconds(900));
    EXPECT_LT(took, std::chrono::milliseconds(4000));
    auto lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("request GET " + Server().BaseUrl() + "/version failed: transfer stalled"),
              std::string::npos)
        << lines[0];
  }
}

// A load names no record type: the request carries it, so another type or a request without a result does
// not build.
template <class T, class R>
concept Loadable = requires(R r) {
  internal::helper::FetchSuccess<T>(std::move(r));
};
static_assert(Loadable<api::DbVersion, decltype(req::VersionGet())>);
static_assert(!Loadable<api::TaskResponse, decltype(req::VersionGet())>);
static_assert(!Loadable<api::DbVersion, decltype(req::TaskClaim())>);
static_assert(!Loadable<api::CharacterInfoResponse, decltype(req::CharacterInspect(1))>);

// A load takes only an answer that carries its record; FetchOrNone gives the statuses it names the meaning
// "none". The reason for a refusal goes to the debug log.
TEST_F(HttpIntegrationTest, LoadsRefuseAnswersWithoutARecord) {
  struct Case {
    const char* name;
    int status;
    const char* contentType;
    const char* body;
    const char* record;  // what a record load gives: the reason logged, or "" for the record
    const char* list;    // the same for a list load
  };
  const Case cases[] = {
      {"record", 200, "application/json", R"({"Title":"Chop birch"})", "", ""},
      {"html page", 200, "text/html", "<html><body>Bad gateway</body></html>",
       "status 200 with a body that is not JSON (text/html)", "status 200 with a body that is not JSON (text/html)"},
      {"empty body", 200, "", "", "status 200 with an empty body", "status 200 with an empty body"},
      {"empty JSON body", 200, "application/json", "", "status 200 with an empty body",
       "status 200 with an empty body"},
      {"null", 200, "application/json", "null", "status 200 with a null body", ""},
      {"204", 204, "", "", "status 204 with an empty body", "status 204 with an empty body"},
      {"500 without a message", 500, "", "", "status 500", "status 500"},
      {"404 without a message", 404, "application/json", "{}", "status 404", "status 404"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string listBody = std::string(c.body) == R"({"Title":"Chop birch"})" ? R"([{"ID":7}])" : c.body;
    ASSERT_TRUE(next("GET", "/task/running", c.status, c.contentType, c.body));
    clearLog();
    auto task = internal::helper::FetchSuccess(req::TaskGetRunning());
    auto lines = logLines();
    if (*c.record == '\0') {
      ASSERT_TRUE(task) << task.error().Text;
      EXPECT_EQ(task->Title, "Chop birch");
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_FALSE(task);
      EXPECT_EQ(task.error().Text, UnexpectedText);
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find("request GET " + Server().BaseUrl() + "/task/running gave no record: " + c.record),
                std::string::npos)
          << lines[0];
    }
    ASSERT_TRUE(next("GET", "/mail/all", c.status, c.contentType, listBody));
    auto mails = internal::helper::FetchSuccess(req::MailGetAll());
    if (*c.list == '\0') {
      ASSERT_TRUE(mails) << mails.error().Text;
      EXPECT_EQ(mails->size(), std::string(c.body) == "null" ? 0u : 1u);
    } else {
      ASSERT_FALSE(mails);
      EXPECT_EQ(mails.error().Text, UnexpectedText);
      EXPECT_NE(logLines().back().find(c.list), std::string::npos);
    }
  }
  // 404 is "no task" where the load says so; any other answer without a record still fails.
  ASSERT_TRUE(next("GET", "/task/running", 404, "", ""));
  auto none = internal::helper::FetchOrNone(req::TaskGetRunning(), {404});
  ASSERT_TRUE(none) << none.error().Text;
  EXPECT_FALSE(none->has_value());
  ASSERT_TRUE(next("GET", "/task/running", 200, "text/html", "<html></html>"));
  none = internal::helper::FetchOrNone(req::TaskGetRunning(), {404});
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().Text, UnexpectedText);
}

TEST_F(HttpIntegrationTest, FetchChecksTheResultType) {
  // The check behind the types: only the builders make a typed request, but its holders stay open to change,
  // and a request whose result holder no longer matches what it claims is refused.
  ASSERT_TRUE(next("GET", "/version", 200, "", ""));
  auto dropped = req::VersionGet();
  dropped.Result = {};
  auto none = Fetch(std::move(dropped));
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().Text, UnexpectedText);
  ASSERT_TRUE(next("GET", "/version", 200, "application/json", R"({"ID":7})"));
  auto swapped = req::VersionGet();
  swapped.Result = req::TaskGetRunning().Result;
  auto wrong = Fetch(std::move(swapped));
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error().Text, UnexpectedText);
  json log = requests();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0]["path"], "/version");
}

TEST_F(HttpIntegrationTest, StatusHelpersForCallers) {
  ASSERT_TRUE(next("POST", "/task/claim", 202, "", ""));
  auto claimed = internal::helper::SendExpecting(req::TaskClaim());
  ASSERT_FALSE(claimed);
  EXPECT_EQ(claimed.error().Text, UnexpectedText);

  ASSERT_TRUE(next("GET", "/task/running", 404, "", ""));
  auto running = internal::helper::FetchSuccess(req::TaskGetRunning());
  ASSERT_FALSE(running);
  EXPECT_EQ(running.error().Text, UnexpectedText);
}

TEST_F(HttpIntegrationTest, SessionCookieAndCookieStore) {
  // The login answer sets "jwt"; the store sends it back to the same host.
  auto login = Fetch(req::Login({"player@example.com", "secret-pass"}));
  ASSERT_TRUE(login) << login.error().Text;
  ASSERT_FALSE(login->Data.empty());
  auto info = Fetch(req::AuthInfo());
  ASSERT_TRUE(info) << info.error().Text;
  EXPECT_EQ(info->Username, "player");
  EXPECT_EQ(requests().back()["cookie"], login->Data);

  // The explicit list wins over a stored cookie of the same name.
  apiClient->SetCookies({{"jwt", "explicit"}});
  [[maybe_unused]] const auto answer = SendRequest(req::AuthInfo());
  EXPECT_EQ(requests().back()["cookie"], "explicit");

  // Logout clears both kinds: the next request carries no session, and the server's bare 401 expires it.
  apiClient->ClearCookies();
  apiClient->ClearCookieStore();
  auto after = SendRequest(req::AuthInfo());
  EXPECT_EQ(requests().back()["cookie"], "");
  ASSERT_FALSE(after);
  EXPECT_EQ(after.error().Text, Expired);
  EXPECT_TRUE(internal::session::TakeExpired());
}

TEST_F(HttpIntegrationTest, TwoThreadsShareTheClient) {
  NextAnswer slow;
  slow.path = "/version";
  slow.body = R"({"ID":7,"ClientTui":"1.2.3"})";
  slow.delayMs = 800;
  ASSERT_TRUE(Server().SetNext(slow));
  std::optional<std::uint64_t> background;
  std::thread t([&] {
    auto v = Fetch(req::VersionGet());
    if (v) background = v->ID;
  });
  // The slow answer is on its way once the server has the request.
  ASSERT_TRUE(testsupport::WaitUntil([&] {
    const json log = requests();
    return std::ranges::any_of(log, [](const json& r) { return r.value("path", "") == "/version"; });
  }));
  auto start = std::chrono::steady_clock::now();
  auto info = SendRequest(req::LangGetAll());
  auto took = std::chrono::steady_clock::now() - start;
  t.join();
  EXPECT_TRUE(info);
  EXPECT_LT(took, std::chrono::milliseconds(600));
  EXPECT_EQ(background, std::optional<std::uint64_t>(7));
}

// Whether a connection to the port has been closed by the server while this end still holds it open
// (CLOSE_WAIT): an idle kept-alive connection the server dropped and the client has not used since.
bool closedByServer(int port) {
  std::ifstream tcp("/proc/self/net/tcp");
  std::string line;
  std::getline(tcp, line);  // the column names
  while (std::getline(tcp, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    const auto colon = remote.rfind(':');
    if (colon != std::string::npos && std::stoi(remote.substr(colon + 1), nullptr, 16) == port && state == "08")
      return true;
  }
  return false;
}

// A server that sends a byte now and then is never silent long enough to stall; the whole request
// still ends at its deadline as a transport failure.
TEST_F(HttpIntegrationTest, ATrickleEndsAtTheDeadline) {
  apiClient->SetDeadline(std::chrono::seconds(1));
  NextAnswer a;
  a.path = "/version";
  a.body = R"({"ID":7,"ClientTui":"1.2.3"})";
  a.trickleMs = 200;  // about six seconds for the whole body
  ASSERT_TRUE(Server().SetNext(a));
  const auto start = std::chrono::steady_clock::now();
  auto res = Fetch(req::VersionGet());
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(res);
  EXPECT_EQ(res.error().Text, Connection);
  EXPECT_GE(took, std::chrono::milliseconds(900));
  EXPECT_LT(took, std::chrono::milliseconds(4000));
}

// Answers of the game server are capped at 16 MiB: one byte more fails cleanly, the cap itself passes.
TEST_F(HttpIntegrationTest, AnswersAreCappedAtSixteenMebibytes) {
  for (long long size : {16LL * 1024 * 1024 + 1, 16LL * 1024 * 1024}) {
    SCOPED_TRACE(size);
    NextAnswer a;
    a.path = "/version";
    a.body = R"({"ID":7,"ClientTui":"1.2.3"})";
    a.padTo = size;
    ASSERT_TRUE(Server().SetNext(a));
    clearLog();
    auto res = Fetch(req::VersionGet());
    if (size > static_cast<long long>(platform::http::APIMaxBody)) {
      ASSERT_FALSE(res);
      EXPECT_EQ(res.error().Text, Connection);
      auto lines = logLines();
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find("answer larger than 16777216 bytes"), std::string::npos) << lines[0];
    } else {
      ASSERT_TRUE(res) << res.error().Text;
      EXPECT_EQ(res->ClientTui, "1.2.3");
    }
  }
}

// Reads in a row, whatever their answer, travel over one kept-alive connection; a request that changes
// something opens a connection of its own every time.
TEST_F(HttpIntegrationTest, ReadsShareOneConnectionAndActionsOpenTheirOwn) {
  ASSERT_TRUE(Server().ClearConnections());
  ASSERT_TRUE(next("GET", "/task/running", 500, "text/html", "<html>oops</html>"));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    auto version = apiClient->Do(req::VersionGet());
    ASSERT_TRUE(version) << version.error().Message;
    EXPECT_EQ(version->StatusCode, 200);
    auto login = apiClient->Do(req::Login({"player@example.com", "secret-pass"}));
    ASSERT_TRUE(login) << login.error().Message;
    EXPECT_EQ(login->StatusCode, 200);
    auto running = apiClient->Do(req::TaskGetRunning());
    ASSERT_TRUE(running) << running.error().Message;
    EXPECT_EQ(running->StatusCode == 500, round == 0);
  }
  EXPECT_EQ(requests().size(), 9u);
  EXPECT_EQ(Server().Connections(), 1 + 3);
}

// The server carries out a request and then loses its answer: the connection closed before a byte, a
// time limit, or a success whose body broke off. Each went out once, however warm the connection was. An
// action's outcome is then unknown and told so; a read changed nothing and is the connection error.
TEST_F(HttpIntegrationTest, ARequestWhoseAnswerIsLostIsSentOnceAndToldByWhatItChanges) {
  using testsupport::Fault;
  struct Case {
    const char* name;
    std::function<req::Request()> build;
    Fault fault;
    const char* text;
    bool unknown;
    std::chrono::milliseconds deadline{0};
  };
  // A read whose warm connection closes is asked again by the library: a fresh connection shows the loss.
  auto fresh = [](req::Request r) {
    r.On = platform::http::NewAPIClient(Server().BaseUrl());
    return r;
  };
  const Case cases[] = {
      {"post with a body, closed",
       [] { return req::ChatSendMessage({"only once"}); },
       {.method = "POST", .path = "/chat/send", .drop = true},
       NoAnswerText,
       true},
      {"post without a body, closed",
       [] { return req::LocationTavernRegen(); },
       {.method = "POST", .path = "/location/tavern/regen", .drop = true},
       NoAnswerText,
       true},
      {"put, closed",
       [] { return req::CharacterSetActive(1); },
       {.method = "PUT", .path = "/character/setActive", .drop = true},
       NoAnswerText,
       true},
      {"post past its deadline",
       [] { return req::LocationMerchantBuyItem(1, 1); },
       {.method = "POST", .path = "/location/merchant/buyItem", .delayMs = 3000},
       NoAnswerText,
       true,
       std::chrono::milliseconds(500)},
      {"post whose success is cut",
       [] { return req::LocationMerchantBuyItem(1, 1); },
       {.method = "POST", .path = "/location/merchant/buyItem", .cut = true},
       UnexpectedText,
       true},
      {"get, closed",
       [&] { return fresh(req::VersionGet()); },
       {.method = "GET", .path = "/version", .drop = true},
       Connection,
       false},
      {"get whose success is cut",
       [] { return req::VersionGet(); },
       {.method = "GET", .path = "/version", .cut = true},
       UnexpectedText,
       false},
  };
  ASSERT_TRUE(Fetch(req::Login({"player@example.com", "secret-pass"})));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A read first, so that a kept-alive connection is there to be reused.
    ASSERT_TRUE(SendRequest(req::VersionGet()));
    ASSERT_TRUE(Server().ClearRequests());
    ASSERT_TRUE(Server().SetFault(c.fault));
    apiClient->SetDeadline(c.deadline.count() > 0 ? c.deadline : std::chrono::seconds(60));
    auto res = SendRequest(c.build());
    apiClient->SetDeadline(std::chrono::seconds(60));
    ASSERT_FALSE(res);
    EXPECT_EQ(res.error().Text, c.text);
    EXPECT_EQ(internal::helper::IsUnknownOutcome(res.error()), c.unknown);
    json seen = requests();
    ASSERT_EQ(seen.size(), 1u) << seen.dump();
    EXPECT_EQ(seen[0]["method"], c.fault.method);
    EXPECT_EQ(seen[0]["path"], c.fault.path);
  }
  int sent = 0;
  const json world = json::parse(Server().World());
  for (const auto& line : world["chat"]) sent += line.value("Message", "") == "only once";
  EXPECT_EQ(sent, 1);
}

// A read whose kept-alive connection is closed under it is simply asked again on a new one.
TEST_F(HttpIntegrationTest, AReadOnADroppedReusedConnectionSucceeds) {
  ASSERT_TRUE(SendRequest(req::VersionGet()));
  ASSERT_TRUE(Server().SetFault({.method = "GET", .path = "/version", .drop = true}));
  auto version = Fetch(req::VersionGet());
  ASSERT_TRUE(version) << version.error().Text;
  EXPECT_EQ(version->ClientTui, "1.2.3");
}

// A kept-alive connection that died while idle (the server closed it, or quitting shut it down and the
// program went on) is replaced by a new one: the request after it still gets its answer.
TEST_F(HttpIntegrationTest, ARequestAfterAnIdleConnectionDiedSucceeds) {
  testsupport::FakeServerProcess shortLived(FAKESERVER_BIN, {"--keep-alive-timeout", "1"});
  ASSERT_TRUE(shortLived.Ok()) << shortLived.Error();
  for (bool serverClosed : {true, false}) {
    SCOPED_TRACE(serverClosed ? "closed by the server" : "shut down by quitting");
    ASSERT_TRUE(shortLived.ClearConnections());
    auto client = platform::http::NewAPIClient(shortLived.BaseUrl());
    auto first = client->Do(req::VersionGet());
    ASSERT_TRUE(first) << first.error().Message;
    if (serverClosed) {
      ASSERT_TRUE(testsupport::WaitUntil([&] { return closedByServer(shortLived.Port()); }));
    } else {
      platform::http::AbandonRequests();
      auto refused = client->Do(req::VersionGet());
      platform::http::ResetAbandon();
      EXPECT_FALSE(refused);
    }
    auto second = client->Do(req::VersionGet());
    ASSERT_TRUE(second) << second.error().Message;
    EXPECT_EQ(second->StatusCode, 200);
    EXPECT_EQ(shortLived.Connections(), 2);
  }
}

}  // namespace
