/*
 * Tests the decoding of API records from JSON: keys in any letter case with the exact spelling
 * preferred, zero values for missing or null keys, optional fields, flattened embedded records,
 * errors that begin with the path of the bad value, and full 64-bit integers. It also covers
 * terminal control characters removed from texts, base64 byte fields, RFC 3339 times with leap
 * seconds, countdowns, and randomly mangled input. Decode<T> gives a T or an error text. FromJson
 * fills an existing record, and ToJson encodes one back.
 */
#include "core/data/api/decode.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace core::data::api {
namespace {

using nlohmann::json;

// On failure the test is marked failed but a zero record is still returned, so the checks that
// follow run on a defined value.
template <class T>
T MustDecode(std::string_view text) {
  auto r = Decode<T>(text);
  EXPECT_TRUE(r.has_value()) << text << " -> " << r.error();
  return r.value_or(T{});
}

TEST(DecodeTest, KeysMatchInAnyLetterCaseAndUnknownKeysAreIgnored) {
  // Unknown keys are skipped even when they hold nested arrays and objects.
  auto t = MustDecode<TaskResponse>(R"({"title":"Mining","ISRUNNING":true,"remainingtimehours":1.5,"Extra":[1,{}]})");
  EXPECT_EQ(t.Title, "Mining");
  EXPECT_TRUE(t.IsRunning);
  EXPECT_DOUBLE_EQ(t.RemainingTimeHours, 1.5);

  // The exactly spelled key wins over one that differs in case.
  EXPECT_EQ(MustDecode<TaskResponse>(R"({"TITLE":"upper","Title":"exact","title":"lower"})").Title, "exact");
}

// Null and absent keys behave alike: numbers 0, texts empty, bools false, times zero, and optional
// times without a value.
TEST(DecodeTest, MissingKeysAndNullsLeaveZeroValues) {
  auto u = MustDecode<UserResponse>(
      R"({"ID":null,"Username":null,"WantsNewsletter":null,"CreatedAt":null,"LastLoginAt":null})");
  EXPECT_EQ(u.ID, 0u);
  EXPECT_EQ(u.Username, "");
  EXPECT_FALSE(u.WantsNewsletter);
  EXPECT_TRUE(u.CreatedAt.IsZero());
  EXPECT_FALSE(u.LastLoginAt.has_value());
  EXPECT_TRUE(MustDecode<UserResponse>("{}").UpdatedAt.IsZero());

  auto with = MustDecode<UserResponse>(R"({"LastLoginAt":"2024-01-02T03:04:05Z"})");
  ASSERT_TRUE(with.LastLoginAt.has_value());
  EXPECT_FALSE(with.LastLoginAt->IsZero());

  // A whole null answer is the zero record.
  EXPECT_EQ(MustDecode<CharacterInfoResponse>("null").ID, 0u);
}

// FromJson resets the record before filling it, so fields the JSON leaves out do not keep the
// values they had. An empty result means success.
TEST(DecodeTest, DecodingStartsFromTheZeroRecord) {
  TaskResponse t{"old", true, 3};
  ASSERT_FALSE(FromJson(json::parse(R"({"Title":"new"})"), t));
  EXPECT_EQ(t.Title, "new");
  EXPECT_FALSE(t.IsRunning);
  EXPECT_EQ(t.RemainingTimeHours, 0);
}

// A null or missing list decodes to an empty list, whether it is a field or the whole answer.
TEST(DecodeTest, NullAndMissingListsAreEmpty) {
  EXPECT_TRUE(MustDecode<InventoryResponse>(R"({"Stacks":null})").Stacks.empty());
  EXPECT_TRUE(MustDecode<InventoryResponse>("{}").Stacks.empty());
  EXPECT_TRUE(MustDecode<LocationResponse>(R"({"Features":null})").Features.empty());
  EXPECT_TRUE(MustDecode<std::vector<AuctionResponse>>("null").empty());
}

// Null or missing gives no value, while an empty list gives a value that is an empty list, so the
// two stay distinguishable.
TEST(DecodeTest, OptionalFieldsKeepNullApartFromEmpty) {
  auto none = MustDecode<ItemResponse>(R"({"EquipmentSlot":null,"EquipmentStats":null,"Conditions":null})");
  EXPECT_FALSE(none.EquipmentSlot.has_value());
  EXPECT_FALSE(none.EquipmentStats.has_value());
  EXPECT_FALSE(none.Conditions.has_value());
  EXPECT_FALSE(none.Results.has_value());

  auto some = MustDecode<ItemResponse>(
      R"({"EquipmentSlot":{"Code":"head","Name":"Head"},"EquipmentStats":[],"Conditions":["Level 3"],"Results":[]})");
  ASSERT_TRUE(some.EquipmentSlot.has_value());
  EXPECT_EQ(some.EquipmentSlot->Code, "head");
  ASSERT_TRUE(some.EquipmentStats.has_value());
  EXPECT_TRUE(some.EquipmentStats->empty());
  EXPECT_EQ(some.Conditions, std::vector<std::string>{"Level 3"});
  EXPECT_EQ(some.Results, std::vector<std::string>{});

  // A target of 0 is present with value 0, so zero is not mistaken for absence.
  auto rule = MustDecode<ScriptRuleBody>(R"({"RuleTypeTarget":null,"AbilityTarget":2})");
  EXPECT_FALSE(rule.RuleTypeTarget.has_value());
  EXPECT_EQ(rule.AbilityTarget.Value, 2);
  auto targeted = MustDecode<ScriptRuleBody>(R"({"RuleTypeTarget":0})");
  ASSERT_TRUE(targeted.RuleTypeTarget.has_value());
  EXPECT_EQ(targeted.RuleTypeTarget->Value, 0);
}

TEST(DecodeTest, EmbeddedRecordsAreFlat) {
  // Fields of embedded records sit at the top level of the JSON, next to the record's own fields.
  auto c = MustDecode<CharacterBasicWithActivityResponse>(
      R"({"ID":4,"RaceName":"Kaar","FirstName":"Ada","LastName":"Vel","LocationName":"Port","Gender":"Female",)"
      R"("CurrentActivityTitle":"Fishing"})");
  EXPECT_EQ(c.ID, 4u);
  EXPECT_EQ(c.RaceName, "Kaar");
  EXPECT_EQ(c.FirstName, "Ada");
  EXPECT_EQ(c.LastName, "Vel");
  EXPECT_EQ(c.LocationName, "Port");
  EXPECT_EQ(c.Gender, "Female");
  EXPECT_EQ(c.CurrentActivityTitle, "Fishing");

  auto f = MustDecode<LocationFeatureResponse>(R"({"code":"bank","Name":"Bank","IsAction":true})");
  EXPECT_EQ(f.Code, "bank");
  EXPECT_TRUE(f.IsAction);

  auto s = MustDecode<ScriptResponse>(R"({"ID":"AQI=","Name":"Opener","Rules":[{"Order":1}]})");
  EXPECT_EQ(s.ID, (Bytes{1, 2}));
  EXPECT_EQ(s.Name, "Opener");
  ASSERT_EQ(s.Rules.size(), 1u);
  EXPECT_EQ(s.Rules[0].Order, 1);
}

// Decodes text as a T and gives the error text, or none.
template <class T>
std::function<std::optional<std::string>()> Try(std::string text) {
  // Wraps a decode as a function so one table can hold cases for different record types.
  return [text] {
    auto r = Decode<T>(text);
    return r ? std::nullopt : std::optional<std::string>(r.error());
  };
}

// Every wrong shape is an error value whose text starts with the path of the offending value.
TEST(DecodeTest, WrongTypesAreErrorsWithTheirPath) {
  struct Case {
    std::function<std::optional<std::string>()> decode;
    std::string_view path;
  };
  // Paths start at $ and add .Key for fields and [index] for list items. Note that 1 and 0 are not
  // booleans, 1.5 and 2.0 are not integers, -1 and 2^64 do not fit an unsigned ID, and a numeric
  // timestamp is rejected.
  const Case cases[] = {
      {Try<TaskResponse>(R"({"Title":5})"), "$.Title:"},
      {Try<TaskResponse>(R"({"IsRunning":"true"})"), "$.IsRunning:"},
      {Try<TaskResponse>(R"({"IsRunning":1})"), "$.IsRunning:"},
      {Try<TaskResponse>(R"({"RemainingTimeHours":"1"})"), "$.RemainingTimeHours:"},
      {Try<TaskResponse>(R"([])"), "$:"},
      {Try<TaskResponse>(R"("text")"), "$:"},
      {Try<CharacterInfoResponse>(R"({"Stats":[{"Value":1},{"Value":"x"}]})"), "$.Stats[1].Value:"},
      {Try<CharacterInfoResponse>(R"({"Stats":{}})"), "$.Stats:"},
      {Try<CharacterInfoResponse>(R"({"Location":{"Features":[{"IsAction":0}]}})"), "$.Location.Features[0].IsAction:"},
      {Try<CharacterInfoResponse>(R"({"ScriptID":"not base64!"})"), "$.ScriptID:"},
      {Try<CharacterInfoResponse>(R"({"ScriptID":[1,2]})"), "$.ScriptID:"},
      {Try<ItemResponse>(R"({"ID":-1})"), "$.ID:"},
      {Try<ItemResponse>(R"({"ID":1.5})"), "$.ID:"},
      {Try<ItemResponse>(R"({"ID":"7"})"), "$.ID:"},
      {Try<ItemResponse>(R"({"ID":18446744073709551616})"), "$.ID:"},
      {Try<ItemResponse>(R"({"MaxStackCount":2.0})"), "$.MaxStackCount:"},
      {Try<ItemResponse>(R"({"EquipmentSlot":"head"})"), "$.EquipmentSlot:"},
      {Try<ItemResponse>(R"({"Conditions":[1]})"), "$.Conditions[0]:"},
      {Try<IDAmountBody>(R"({"Amount":9223372036854775808})"), "$.Amount:"},
      {Try<ChatMessageResponse>(R"({"Timestamp":"yesterday"})"), "$.Timestamp:"},
      {Try<ChatMessageResponse>(R"({"Timestamp":1700000000})"), "$.Timestamp:"},
      {Try<AuctionResponse>(R"({"Duration":"48"})"), "$.Duration:"},
      {Try<ScriptRuleBody>(R"({"RuleTypeTarget":"self"})"), "$.RuleTypeTarget:"},
      {Try<std::vector<TaskResponse>>(R"([{}, 3])"), "$[1]:"},
      {Try<std::vector<TaskResponse>>(R"({})"), "$:"},
  };
  for (const auto& c : cases) {
    auto err = c.decode();
    ASSERT_TRUE(err.has_value()) << c.path;
    EXPECT_TRUE(err->starts_with(c.path)) << *err;
  }
}

TEST(DecodeTest, TextThatIsNotWholeJsonIsAnError) {
  // Truncated JSON, empty text, an HTML page and valid JSON followed by extra text all fail.
  for (std::string_view text : {R"({"Title":"Mini)", "", "<html>502</html>", R"({"Title":"x"} trailing)"}) {
    EXPECT_FALSE(Decode<TaskResponse>(text).has_value()) << text;
  }
}

TEST(DecodeTest, NumbersUseTheFull64BitRanges) {
  // Unsigned IDs reach 2^64 − 1 and signed amounts both ends of int64, with no rounding through
  // floating point.
  auto item = MustDecode<ItemResponse>(
      R"({"ID":18446744073709551615,"SellPrice":9223372036854775807,"BuyPrice":-9223372036854775808})");
  EXPECT_EQ(item.ID, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(item.SellPrice, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(item.BuyPrice, std::numeric_limits<std::int64_t>::min());

  auto mail = MustDecode<MailBasicResponse>(R"({"ID":9223372036854775808,"MoneyAmount":-1,"PaymentAmount":0})");
  // 9223372036854775808 is 2^63, one past the signed maximum, and it still fits the unsigned ID.
  EXPECT_EQ(mail.ID, std::uint64_t{1} << 63);
  EXPECT_EQ(mail.MoneyAmount, -1);

  // Hours accept whole numbers too.
  EXPECT_DOUBLE_EQ(MustDecode<DurationResponse>(R"({"Duration":2})").Duration, 2.0);
  EXPECT_DOUBLE_EQ(MustDecode<TravelRelayResponse>(R"({"Duration":0.25,"Price":3})").Duration, 0.25);

  // The ID goes out as the same number.
  EXPECT_EQ(ToJson(IDBody{std::numeric_limits<std::uint64_t>::max()}).dump(), R"({"ID":18446744073709551615})");
}

// Terminal controls are taken out of every decoded text, wherever it sits in the record.
TEST(DecodeTest, TextsAreCleanedOfTerminalControls) {
  struct Case {
    std::string_view sent;  // both as JSON string contents
    std::string_view got;
  };
  // Only the control characters themselves are removed: "[31m" remains after ESC is dropped. Tab
  // becomes a space, CR is dropped, LF is kept, and C0, DEL and C1 characters such as U+009B and
  // U+0085 are removed. Printable non-ASCII, including the no-break space, is kept.
  const Case cases[] = {
      {R"(\u001b[31mred\u001b[0m)", R"([31mred[0m)"},
      {R"(\u001b]2;title\u0007)", R"(]2;title)"},
      {R"(col\tumn)", R"(col umn)"},
      {R"(line 1\nline 2)", R"(line 1\nline 2)"},
      {R"(crlf\r\n)", R"(crlf\n)"},
      {R"(nul\u0000byte)", R"(nulbyte)"},
      {R"(del\u007f)", R"(del)"},
      {R"(csi\u009b31m)", R"(csi31m)"},
      {R"(nel\u0085)", R"(nel)"},
      {R"(caf\u00e9 \u00a0\u01e4 \u2713)", R"(caf\u00e9 \u00a0\u01e4 \u2713)"},
  };
  for (const auto& c : cases) {
    // The expected text is parsed as a JSON string too, so both columns can be written with the
    // same escapes.
    std::string want = json::parse(std::string("\"").append(c.got).append("\"")).get<std::string>();
    std::string s(c.sent);
    // The same text is placed in top-level fields, list items, nested records and a wrapped value,
    // to show cleaning happens at every depth.
    auto chat = MustDecode<ChatMessageResponse>(R"({"Message":")" + s + R"(","Name":")" + s + "\"}");
    EXPECT_EQ(chat.Message, want) << c.sent;
    EXPECT_EQ(chat.Name, want) << c.sent;

    auto errors = MustDecode<ErrorResponse>(R"({"Errors":[{"Message":")" + s + R"("}]})");
    ASSERT_EQ(errors.Errors.size(), 1u);
    EXPECT_EQ(errors.Errors[0].Message, want) << c.sent;

    auto item = MustDecode<ItemResponse>(R"({"Conditions":[")" + s + R"("],"EquipmentSlot":{"Name":")" + s + "\"}}");
    EXPECT_EQ(item.Conditions->at(0), want) << c.sent;
    EXPECT_EQ(item.EquipmentSlot->Name, want) << c.sent;

    auto who = MustDecode<CharacterBasicWithActivityResponse>(R"({"FirstName":")" + s + R"("})");
    EXPECT_EQ(who.FirstName, want) << c.sent;

    auto kind = MustDecode<SendFeedbackBody>(R"({"Kind":")" + s + R"("})");
    EXPECT_EQ(kind.Kind.Value, want) << c.sent;
  }
}

TEST(DecodeTest, ScriptIdsAreBase64) {
  auto r = MustDecode<UUIDResponse>(R"({"ID":"AAECAwQFBgcICQoLDA0ODw=="})");
  EXPECT_EQ(r.ID, (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(ToJson(r).at("ID"), "AAECAwQFBgcICQoLDA0ODw==");

  // Null and an empty string both give no bytes. An empty body encodes its ID as null rather than
  // "".
  EXPECT_TRUE(MustDecode<UUIDResponse>(R"({"ID":null})").ID.empty());
  EXPECT_TRUE(MustDecode<UUIDResponse>(R"({"ID":""})").ID.empty());
  EXPECT_TRUE(ToJson(UUIDBody{}).at("ID").is_null());

  // Rejected: missing or extra padding, padding at the start or in the middle, the URL-safe
  // alphabet, and inner spaces. A CR LF line break is accepted.
  for (std::string_view bad : {"QQ=", "Q===", "=QQQ", "QQ==QQ==", "QQ-_", "QQ QQ"}) {
    EXPECT_FALSE(DecodeBase64(bad).has_value()) << bad;
  }
  EXPECT_EQ(DecodeBase64("QUJD\r\nREVG"), (Bytes{'A', 'B', 'C', 'D', 'E', 'F'}));

  Bytes bytes;
  // The round trip covers lengths 0 to 19, so every remainder of the length mod 3, and with it
  // every padding form, is tried.
  for (int n = 0; n < 20; ++n) {
    EXPECT_EQ(DecodeBase64(EncodeBase64(bytes)), bytes) << n;
    bytes.push_back(static_cast<std::uint8_t>(255 - n * 13));
  }
}

TEST(DecodeTest, TimesAreRfc3339) {
  using namespace std::chrono;
  const auto base = sys_days{2024y / March / 5} + 7h + 8min + 9s;
  struct Case {
    std::string_view text;
    sys_seconds seconds;
    std::int32_t nanos;
  };
  // Offsets are converted to UTC, a lowercase t and z are accepted, and fractions keep up to nine
  // digits, with further digits cut off rather than rounded.
  const Case good[] = {
      {"2024-03-05T07:08:09Z", base, 0},
      {"2024-03-05T08:38:09+01:30", base, 0},
      {"2024-03-04T23:08:09-08:00", base, 0},
      {"2024-03-05t07:08:09z", base, 0},
      {"2024-03-05T07:08:09.5Z", base, 500000000},
      {"2024-03-05T07:08:09.123456789Z", base, 123456789},
      {"2024-03-05T07:08:09.1234567891Z", base, 123456789},
      {"2024-02-29T00:00:00Z", sys_days{2024y / February / 29}, 0},
      {"0001-01-01T00:00:00Z", Time::Zero, 0},
  };
  for (const auto& c : good) {
    auto t = ParseTime(c.text);
    ASSERT_TRUE(t.has_value()) << c.text;
    EXPECT_EQ(t->Seconds, c.seconds) << c.text;
    EXPECT_EQ(t->Nanos, c.nanos) << c.text;
  }
  EXPECT_TRUE(ParseTime("0001-01-01T00:00:00Z")->IsZero());

  // Rejected: a missing zone, a space separator, out-of-range fields, the 29th of February in a
  // non-leap year, an empty fraction, an offset without a colon or of 24 hours, single-digit
  // fields, trailing text and empty input.
  for (std::string_view bad : {"2024-03-05T07:08:09", "2024-03-05 07:08:09Z", "2024-13-05T07:08:09Z",
                               "2023-02-29T00:00:00Z", "2024-03-05T24:00:00Z", "2024-03-05T07:60:00Z",
                               "2024-03-05T07:08:60Z", "2024-03-05T07:08:09.Z", "2024-03-05T07:08:09+0100",
                               "2024-03-05T07:08:09+24:00", "2024-3-5T07:08:09Z", "2024-03-05T07:08:09Zjunk", ""}) {
    EXPECT_FALSE(ParseTime(bad).has_value()) << bad;
  }

  // Output is UTC with trailing fraction zeros dropped: +01:30 is taken off and .120 prints as
  // .12.
  EXPECT_EQ(FormatTime(*ParseTime("2024-03-05T08:38:09.120+01:30")), "2024-03-05T07:08:09.12Z");
  EXPECT_EQ(FormatTime(Time{}), "0001-01-01T00:00:00Z");
  // The zero time lies 62135596800 seconds before the Unix epoch.
  EXPECT_EQ(Time{}.ToTimeT(), -62135596800);
  // ToTimeT drops the fraction: 1.25 s gives 1.
  EXPECT_EQ(ParseTime("1970-01-01T00:00:01.25Z")->ToTimeT(), 1);
  // 1.5 s before the epoch is stored as second −2 plus half a second, so the fraction is never
  // negative.
  EXPECT_EQ(Time::FromTimePoint(system_clock::time_point{} - 1500ms), *ParseTime("1969-12-31T23:59:58.5Z"));

  auto fight = MustDecode<FightResponse>(R"({"ResolvedTimestamp":"2024-03-05T07:08:09Z"})");
  EXPECT_EQ(fight.ResolvedTimestamp.Seconds, base);
}

// A leap second is a valid time; it stays on its own day and its own minute, before the next day.
TEST(DecodeTest, LeapSecondsAreTimes) {
  using namespace std::chrono;
  // Second 60 is stored as second 59 of the same minute and keeps its fraction, including after an
  // offset has been applied. At the bottom of the range this can move the time into year 0.
  struct Case {
    std::string_view text;
    std::string_view formatted;
  };
  const Case cases[] = {
      {"2016-12-31T23:59:60Z", "2016-12-31T23:59:59Z"},      {"2016-12-31T23:59:60.75Z", "2016-12-31T23:59:59.75Z"},
      {"2017-01-01T00:59:60+01:00", "2016-12-31T23:59:59Z"}, {"2016-12-31T18:59:60-05:00", "2016-12-31T23:59:59Z"},
      {"9999-12-31T23:59:60Z", "9999-12-31T23:59:59Z"},      {"0001-01-01T00:59:60+01:00", "0000-12-31T23:59:59Z"},
  };
  for (const auto& c : cases) {
    const auto t = ParseTime(c.text);
    ASSERT_TRUE(t.has_value()) << c.text;
    EXPECT_EQ(FormatTime(*t), c.formatted) << c.text;
  }
  // Second 60 exists only in the last minute of a UTC day.
  for (std::string_view bad :
       {"2016-12-31T23:58:60Z", "2016-12-31T22:59:60Z", "2016-12-31T23:59:60+01:00", "2016-12-31T23:59:61Z"}) {
    // Second 60 is refused outside the last UTC minute of a day, even where the local time reads
    // 23:59, and second 61 is never accepted.
    EXPECT_FALSE(ParseTime(bad).has_value()) << bad;
  }

  // One leap second among the entries does not make the rest of the event log unreadable.
  const auto log = MustDecode<EventLogResponse>(
      R"({"Entries":[{"Timestamp":"2016-12-31T23:59:59Z","Value":"before"},)"
      R"({"Timestamp":"2016-12-31T23:59:60Z","Value":"leap"},{"Timestamp":"2017-01-01T00:00:00Z","Value":"after"}]})");
  // The leap entry sorts between its neighbours, so the log keeps its order.
  ASSERT_EQ(log.Entries.size(), 3u);
  EXPECT_EQ(log.Entries[1].Value, "leap");
  EXPECT_EQ(log.Entries[1].Timestamp.Seconds, sys_days{2016y / December / 31} + 23h + 59min + 59s);
  EXPECT_LT(log.Entries[1].Timestamp, log.Entries[2].Timestamp);
}

// Countdowns for ends anywhere from year 0001 to 9999, seen from now and from the far ends of that range.
TEST(DecodeTest, CountdownsCoverEveryYear) {
  using namespace std::chrono;
  const std::string_view now = "2026-12-14T12:00:00Z";
  struct Case {
    std::string_view end, from;
    bool noEnd, over;
    std::int64_t left;
  };
  // NoEnd is true only for the zero time, which stands for no end at all. Over holds when the end
  // is not after from. Left counts whole seconds with the fraction cut off: 12:01:00.5 seen from
  // 12:00:00.75 is 59.75 s, giving 59. An end 1 ms after from is not over but has 0 left.
  const Case cases[] = {
      {"0001-01-01T00:00:00Z", now, true, false, 0},  // the zero time: no end at all
      {"0001-01-01T00:00:00.5Z", now, false, true, 0},
      {"0001-01-01T00:00:01Z", now, false, true, 0},
      {"1677-09-21T00:12:43Z", now, false, true, 0},
      {"2262-04-11T23:47:16Z", now, false, false, 7426122436},
      {"2263-01-01T00:00:00Z", now, false, false, 7448932800},
      {"9999-12-31T23:59:59Z", now, false, false, 251605051199},
      {"9999-12-31T23:59:60Z", now, false, false, 251605051199},
      {"2026-12-31T23:59:60Z", now, false, false, 1511999},
      {"2026-12-14T12:00:00Z", now, false, true, 0},
      {"2026-12-14T11:59:59.999Z", now, false, true, 0},
      {"2026-12-14T12:00:00.001Z", now, false, false, 0},  // under a second left has not ended
      {"2026-12-14T12:01:00.5Z", "2026-12-14T12:00:00.75Z", false, false, 59},
      {"9999-12-31T23:59:59Z", "0001-01-01T00:00:01Z", false, false, 315537897598},
      {"0001-01-01T00:00:01Z", "9999-12-31T23:59:59Z", false, true, 0},
      {"0001-01-01T00:00:00Z", "9999-12-31T23:59:59Z", true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.end) + " from " + std::string(c.from));
    const auto end = ParseTime(c.end);
    const auto from = ParseTime(c.from);
    ASSERT_TRUE(end && from);
    const Countdown got = CountdownTo(*end, *from);
    EXPECT_EQ(got.NoEnd, c.noEnd);
    EXPECT_EQ(got.Over, c.over);
    EXPECT_EQ(got.Left.count(), c.left);
  }
}

// Any bytes give a record or an error value: never a crash, a hang or an exception.
TEST(DecodeTest, SurvivesMangledAnswers) {
  // Two valid seeds are mangled 1000 times each. A fixed seed makes the random edits the same on
  // every run.
  const std::string seeds[] = {
      R"({"ID":1,"FirstName":"Ada","ScriptID":"AQID","Stats":[{"Code":"hp","Value":3}],"Equipments":[{"ID":2,)"
      R"("EquipmentSlot":{"Code":"head"},"Conditions":["x\u001b"]}],"Location":{"Features":[{"Code":"bank"}]}})",
      R"({"Auctions":[{"ID":18446744073709551615,"Duration":48,"EndTimestamp":"2024-03-05T07:08:09.5+01:00"}],)"
      R"("Total":9223372036854775807})",
  };
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    // The low bits of this generator repeat with short periods, so they are shifted away.
    return state >> 8;
  };
  // Whatever the bytes, a document decodes or the failure says why.
  auto decodesOrSaysWhy = [](const auto& result) { return result.has_value() || !result.error().empty(); };
  for (const auto& seed : seeds) {
    for (int round = 0; round < 1000; ++round) {
      std::string text = seed;
      // Each round makes one to four edits, each one a byte replaced, inserted or removed at a
      // random position.
      for (int edits = 1 + static_cast<int>(next() % 4); edits > 0; --edits) {
        std::size_t at = next() % (text.size() + 1);
        auto byte = static_cast<char>(next() % 256);
        switch (next() % 3) {
          case 0:
            if (at < text.size()) text[at] = byte;
            break;
          case 1:
            text.insert(at, 1, byte);
            break;
          default:
            if (at < text.size()) text.erase(at, 1);
        }
      }
      EXPECT_TRUE(decodesOrSaysWhy(Decode<CharacterInfoResponse>(text))) << text;
      EXPECT_TRUE(decodesOrSaysWhy(Decode<AuctionListResponse>(text))) << text;
      EXPECT_TRUE(decodesOrSaysWhy(Decode<std::vector<ScriptResponse>>(text))) << text;
    }
  }
  // 100000 unclosed brackets must fail with an error. The same depth, closed and placed under an
  // unknown key, is skipped and the record still decodes.
  std::string deep(100000, '[');
  EXPECT_FALSE(Decode<TaskResponse>(deep).has_value());
  // Unknown keys are skipped however deep they go.
  EXPECT_TRUE(Decode<TaskResponse>(R"({"Extra":)" + deep + std::string(100000, ']') + "}").has_value());
}

}  // namespace
}  // namespace core::data::api
