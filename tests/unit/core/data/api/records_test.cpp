/*
 * Checks the JSON encoding of the API records from decode.h. Each request body and response goes
 * through ToJson and FromJson, and the key set of its encoding is compared with the expected field
 * names. Further tests pin how absent optionals, empty lists and integer extremes are written,
 * which values the enumeration wrappers accept and render, how LocationResponse matches feature
 * codes, and how InventoryResponse merges stacks of one item. The helpers Keys and RoundTrip serve
 * the first test only.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/data/api/decode.h"

namespace core::data::api {
namespace {

using nlohmann::json;

// Collects the member names into a sorted set, so comparisons ignore the order ToJson writes keys
// in.
std::set<std::string> Keys(const json& j) {
  std::set<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.insert(it.key());
  return keys;
}

// Encodes a record, decodes that again and encodes once more: both texts must agree.
template <class T>
json RoundTrip(const T& in) {
  json first = ToJson(in);
  // Value-initialised, so any field FromJson leaves unset keeps its default and then shows up as a
  // mismatch in the second encoding.
  T back{};
  auto err = FromJson(first, back);
  // gtest evaluates the streamed message only when the expectation fails, so err is dereferenced
  // only when it actually holds an error message.
  EXPECT_FALSE(err) << *err;
  // Comparing the second encoding with the first catches fields that are written but not read
  // back, or read under another name.
  EXPECT_EQ(ToJson(back), first);
  return first;
}

// What the client sends: every field under its own name, embedded records flat, nothing else.
TEST(RecordsTest, BodiesWriteEveryFieldUnderItsName) {
  // The dereference assumes the text parses; this fractional-second time fills all three time
  // fields of UserResponse below.
  Time when = *ParseTime("2024-05-06T07:08:09.5Z");
  // One rule is checked both on its own and nested in ScriptBody's Rules list.
  ScriptRuleBody rule{3, "hp_below", ScriptTarget{1}, "heal", ScriptTarget{0}, {{"percent", "30"}}};
  struct Case {
    json sent;
    std::set<std::string> keys;
  };
  // Each case pairs the encoding returned by RoundTrip with the exact key set, so an extra,
  // missing or renamed key fails. Embedded records, such as the MailSendBody part of
  // MailWithAttachmentsBody and the character part of CharacterBasicWithActivityResponse, appear
  // as top-level keys rather than as a nested object. A default ScriptBody still writes all five
  // keys.
  const Case cases[] = {
      {RoundTrip(IDBody{7}), {"ID"}},
      {RoundTrip(IDAmountBody{7, -2}), {"ID", "Amount"}},
      {RoundTrip(UUIDBody{{0xde, 0xad}}), {"ID"}},
      {RoundTrip(AuthLoginBody{"a@b.c", "pw"}), {"Email", "Password"}},
      {RoundTrip(AuthSignUpBody{"u", "a@b.c", "pw", "pw"}), {"Username", "Email", "Password", "PasswordConfirm"}},
      {RoundTrip(UserSettingsBody{true, "de"}), {"WantsNewsletter", "LanguageCode"}},
      {RoundTrip(SendFeedbackBody{"s", "m", {"Bug report"}, {""}}), {"Subject", "Message", "Kind", "Platform"}},
      {RoundTrip(CharacterCreateBody{"Ada", "Vel", 3, 2}), {"FirstName", "LastName", "RaceID", "Gender"}},
      {RoundTrip(ChatMessageBody{"hi"}), {"Message"}},
      {RoundTrip(TravelStartBody{5}), {"TravelID"}},
      {RoundTrip(TravelRelayStartBody{6}), {"DestLocationID"}},
      {RoundTrip(ActivityStartBody{1, 2}), {"ActivityID", "DurationID"}},
      {RoundTrip(CraftStartBody{1, 4}), {"RecipeID", "Amount"}},
      {RoundTrip(FightStartBody{9, 3}), {"ID", "Amount"}},
      {RoundTrip(AuctionStartBody{1, 10, 5, 2, 0, {72}}),
       {"ItemID", "TotalQuantity", "StackSize", "UnitStartBid", "UnitDirectBuyPrice", "Duration"}},
      {RoundTrip(AuctionBidBody{1, 100}), {"ID", "Bid"}},
      {RoundTrip(MailSendBody{"Bo", "Hi", "Text"}), {"Receiver", "Subject", "Content"}},
      {RoundTrip(MailWithAttachmentsBody{{"Bo", "Hi", "Text"}, true, 50, 10, {{4, 2}}}),
       {"Receiver", "Subject", "Content", "IsAgainstPayment", "PaymentAmount", "MoneyAmount", "Items"}},
      {RoundTrip(MailSetReadBody{3, true}), {"ID", "IsRead"}},
      {RoundTrip(rule), {"Order", "RuleTypeCode", "RuleTypeTarget", "AbilityCode", "AbilityTarget", "Parameters"}},
      {RoundTrip(ScriptBody{{1, 2, 3}, "n", "d", true, {rule}}), {"ID", "Name", "Description", "IsPrivate", "Rules"}},
      {RoundTrip(ScriptBody{}), {"ID", "Name", "Description", "IsPrivate", "Rules"}},
      {RoundTrip(MailAttachment{1, 1}), {"ItemID", "Amount"}},
      {RoundTrip(ScriptRuleTypeParam{"a", "b"}), {"Identifier", "Value"}},
      {RoundTrip(CharacterBasicWithActivityResponse{{1, "Kaar", "A", "B", "Port", "Male"}, "Fishing"}),
       {"ID", "RaceName", "FirstName", "LastName", "LocationName", "Gender", "CurrentActivityTitle"}},
      {RoundTrip(UserResponse{1, "u", "e", "f", "l", "en", true, false, when, when, when, 2}),
       {"ID", "Username", "Email", "FirstName", "LastName", "LanguageCode", "WantsNewsletter", "IsAdmin", "CreatedAt",
        "UpdatedAt", "LastLoginAt", "AllowedCharacterCount"}},
  };
  // dump() prints the whole sent object when its key set differs.
  for (const auto& c : cases) EXPECT_EQ(Keys(c.sent), c.keys) << c.sent.dump();
}

TEST(RecordsTest, AbsentValuesAreWrittenAsTheServerReadsThem) {
  // No target and no script ID travel as null; an empty attachment list as [].
  ScriptRuleBody rule;
  // A default rule has no target, and it must be written as null rather than left out, since at()
  // throws on a missing key.
  EXPECT_TRUE(ToJson(rule).at("RuleTypeTarget").is_null());
  rule.RuleTypeTarget = ScriptTarget{2};
  // Once set, the target is written as its bare number.
  EXPECT_EQ(ToJson(rule).at("RuleTypeTarget"), 2);

  // An unset script ID is null, while a set one is written as a string built from its bytes.
  EXPECT_TRUE(ToJson(ScriptBody{}).at("ID").is_null());
  ScriptBody saved;
  saved.ID = {0xff};
  EXPECT_EQ(ToJson(saved).at("ID"), "/w==");
  // An empty attachment list must still be written as an array, not null.
  EXPECT_EQ(ToJson(MailWithAttachmentsBody{}).at("Items"), json::array());
  EXPECT_TRUE(ToJson(ItemResponse{}).at("EquipmentSlot").is_null());
  EXPECT_TRUE(ToJson(UserResponse{}).at("LastLoginAt").is_null());

  // Integer limits must come back unchanged: the unsigned maximum for an ID and both signed
  // extremes for a quantity and a price, so nothing on the way is narrowed.
  AuctionStartBody big;
  big.ItemID = std::numeric_limits<std::uint64_t>::max();
  big.TotalQuantity = std::numeric_limits<std::int64_t>::max();
  big.UnitDirectBuyPrice = std::numeric_limits<std::int64_t>::min();
  auto j = ToJson(big);
  EXPECT_EQ(j.at("ItemID").get<std::uint64_t>(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(j.at("TotalQuantity").get<std::int64_t>(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(j.at("UnitDirectBuyPrice").get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
}

TEST(RecordsTest, EnumerationsKnowTheirValues) {
  struct DurationCase {
    std::int64_t hours;
    bool valid;
    std::string text;
  };
  // Only 48, 72 and 96 hours are valid auction durations; every other value, including zero and
  // negatives, renders as an empty string.
  for (const auto& c : {DurationCase{48, true, "Short auction (48h)"}, DurationCase{72, true, "Long auction (72h)"},
                        DurationCase{96, true, "Very long auction (96h)"}, DurationCase{24, false, ""},
                        DurationCase{0, false, ""}, DurationCase{-48, false, ""}}) {
    EXPECT_EQ(AuctionDuration{c.hours}.IsValid(), c.valid) << c.hours;
    EXPECT_EQ(AuctionDuration{c.hours}.RenderValue(), c.text) << c.hours;
  }
  // Script targets cover exactly 0 to 2, and the neighbours on both sides are rejected.
  for (std::int64_t t : {0, 1, 2}) EXPECT_TRUE(ScriptTarget{t}.IsValid()) << t;
  for (std::int64_t t : {-1, 3}) EXPECT_FALSE(ScriptTarget{t}.IsValid()) << t;

  // String kinds match case-sensitively. The empty string is valid for the item kind and the
  // platform but not for the feedback kind.
  for (const char* k : {"", "material", "equipment", "consumable"}) EXPECT_TRUE(AuctionItemKind{k}.IsValid()) << k;
  for (const char* k : {"Material", "weapon", " "}) EXPECT_FALSE(AuctionItemKind{k}.IsValid()) << k;
  for (const char* k : {"Feedback", "Question", "Bug report"}) EXPECT_TRUE(FeedbackKind{k}.IsValid()) << k;
  for (const char* k : {"", "bug report", "Bug"}) EXPECT_FALSE(FeedbackKind{k}.IsValid()) << k;
  for (const char* k : {"", "Windows", "Linux", "MacOS"}) EXPECT_TRUE(PlatformName{k}.IsValid()) << k;
  for (const char* k : {"linux", "macOS", "BSD"}) EXPECT_FALSE(PlatformName{k}.IsValid()) << k;
}

// HaveFeature compares each feature's code exactly, and the flag stored beside it does not matter:
// a feature marked false still counts as present.
TEST(RecordsTest, HaveFeatureComparesCodesExactly) {
  LocationResponse location;
  EXPECT_FALSE(location.HaveFeature("bank"));
  location.Features.push_back({{"bank", "Bank", ""}, true});
  location.Features.push_back({{"tavern", "Tavern", ""}, false});
  EXPECT_TRUE(location.HaveFeature("bank"));
  EXPECT_TRUE(location.HaveFeature("tavern"));
  EXPECT_FALSE(location.HaveFeature("Bank"));
  EXPECT_FALSE(location.HaveFeature(""));
  EXPECT_FALSE(location.HaveFeature("mailbox"));
}

TEST(RecordsTest, GroupingSumsStacksPerItemInFirstAppearanceOrder) {
  // Builds a stack whose nested item carries the same ID and a name, so the grouped entry's Item
  // can be checked.
  auto stack = [](std::uint64_t id, std::uint64_t item, std::int64_t count) {
    StackResponse s;
    s.ID = id;
    s.ItemID = item;
    s.Item.ID = item;
    s.Item.Name = "item " + std::to_string(item);
    s.Count = count;
    return s;
  };
  InventoryResponse inv;
  EXPECT_TRUE(inv.CreateGroupedStackResponseList().empty());

  // Item 7 appears at positions 0 and 2 and item 9 at position 1. The result keeps item 7 first
  // with 20 + 5 = 25 and the ID of its first stack, 100, then item 9 with its single count.
  inv.Stacks = {stack(100, 7, 20), stack(101, 9, 1), stack(102, 7, 5)};
  auto grouped = inv.CreateGroupedStackResponseList();
  ASSERT_EQ(grouped.size(), 2u);
  EXPECT_EQ(grouped[0].ID, 100u);
  EXPECT_EQ(grouped[0].ItemID, 7u);
  EXPECT_EQ(grouped[0].Count, 25);
  EXPECT_EQ(grouped[0].Item.Name, "item 7");
  EXPECT_EQ(grouped[1].ID, 101u);
  EXPECT_EQ(grouped[1].Count, 1);
  EXPECT_EQ(inv.Stacks[0].Count, 20);  // the inventory itself is untouched

  // Server counts that would overflow stop at the end of the range.
  inv.Stacks = {stack(1, 7, std::numeric_limits<std::int64_t>::max()), stack(2, 7, 5)};
  // The max + 5 would overflow int64; the sum is clamped at max instead of wrapping to a negative
  // count.
  EXPECT_EQ(inv.CreateGroupedStackResponseList()[0].Count, std::numeric_limits<std::int64_t>::max());
}

}  // namespace
}  // namespace core::data::api
