#include "core/request/request.h"

#include <gtest/gtest.h>

#include <any>

namespace api = core::data::api;
namespace req = core::request;
using namespace std::chrono;

TEST(RequestTest, QueryTimeIsUTCWithPaddedFields) {
  api::Time t;
  t.Seconds = sys_days{year{2026} / 1 / 2} + hours{3} + minutes{4} + seconds{5};
  t.Nanos = 999'000'000;
  EXPECT_EQ(req::FormatQueryTime(t), "2026-01-02 03:04:05");
  t.Seconds = sys_days{year{2026} / 12 / 31} + hours{23} + minutes{59} + seconds{59};
  EXPECT_EQ(req::FormatQueryTime(t), "2026-12-31 23:59:59");
  EXPECT_EQ(req::FormatQueryTime(std::nullopt), "");
}

TEST(RequestTest, HexIDIsLowerCaseTwoDigitsPerByte) {
  EXPECT_EQ(req::HexID({10, 255, 0}), "0aff00");
  EXPECT_EQ(req::HexID({}), "");
}

TEST(RequestTest, BuildersWithoutClientStillPrepareTheRequest) {
  req::Init(nullptr);
  auto r = req::CharacterSetActive(42);
  EXPECT_EQ(r.On, nullptr);
  EXPECT_EQ(r.Method, "PUT");
  EXPECT_EQ(r.URL, "/character/setActive");
  ASSERT_EQ(r.Query.size(), 1u);
  EXPECT_EQ(r.Query[0], (std::pair<std::string, std::string>{"characterID", "42"}));
  EXPECT_FALSE(r.Body);
  EXPECT_FALSE(r.Result.Value.has_value());
  EXPECT_TRUE(std::any_cast<api::ErrorResponse>(&r.Error.Value));
}

TEST(RequestTest, BuildersUseTheClientGivenToInit) {
  auto client = platform::http::NewAPIClient("https://api.test/");
  req::Init(client);
  auto r = req::ChatGetMessages(std::nullopt);
  EXPECT_EQ(r.On, client);
  EXPECT_EQ(client->Resolve(r), "https://api.test/chat/messages?lastTimestamp=");
  req::Init(nullptr);
}
