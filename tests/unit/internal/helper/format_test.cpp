/*
 * Table tests for the text helpers. They cover hours shown as hours and minutes, stepping in tens,
 * digit validators, single mail addresses, dropping empty lines, wrapping that keeps an amount
 * with its sign, and splitting lines. Each row is traced with its input, so a failure names the
 * case.
 */
#include "internal/helper/format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/style/style.h"
#include "platform/widget/viewport.h"
#include "quaro/quaro.h"

namespace {

using namespace internal::helper;

TEST(HoursDecFormat, WholeMinutesInHoursAndMinutes) {
  struct Row {
    double hours;
    const char* want;
  };
  // Hours are rounded to whole minutes, and anything that rounds to zero still shows "1m". For
  // example, 0.005 h is 0.3 min and shows "1m", 1.999 h is 119.94 min and rounds to "2h", and
  // 0.025 h is 1.5 min and gives "2m". Negative values keep their sign on the part that carries
  // it: -0.5 shows "0h -30m" and -2 shows "-2h 0m".
  for (const Row& r : {Row{2.0, "2h"}, Row{0.75, "45m"}, Row{1.5, "1h 30m"}, Row{0, "1m"}, Row{0.005, "1m"},
                       Row{0.0125, "1m"}, Row{1.999, "2h"}, Row{25.25, "25h 15m"}, Row{1.0 / 120, "1m"},
                       Row{0.025, "2m"}, Row{-0.5, "0h -30m"}, Row{-2.0, "-2h 0m"}}) {
    SCOPED_TRACE(r.hours);
    EXPECT_EQ(HoursDecFormat(r.hours), r.want);
  }
  // Nonsense from outside shows something rather than overflowing.
  EXPECT_EQ(HoursDecFormat(std::numeric_limits<double>::quiet_NaN()), "1m");
  EXPECT_FALSE(HoursDecFormat(std::numeric_limits<double>::infinity()).empty());
}

TEST(TenSteps, NextAndPrevious) {
  struct Row {
    std::int64_t v, next, prev;
  };
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  // The expected values follow a base of v truncated toward zero to a multiple of ten. Next is
  // base + 10, and Prev is the base, or base - 10 when v is already on it. For example, -13 has
  // base -10, so next is 0 and prev is -10. Both saturate: max steps up to max, and min + 8 steps
  // down to min.
  for (const Row& r : {Row{13, 20, 10}, Row{10, 20, 0}, Row{0, 10, -10}, Row{1, 10, 0}, Row{19, 20, 10}, Row{-3, 10, 0},
                       Row{-10, 0, -20}, Row{-13, 0, -10}, Row{max, max, max - 7}, Row{min + 8, min + 18, min}}) {
    SCOPED_TRACE(r.v);
    EXPECT_EQ(Next10Inc(r.v), r.next);
    EXPECT_EQ(Prev10Inc(r.v), r.prev);
  }
}

TEST(Validators, DigitsWithAndWithoutSign) {
  struct Row {
    const char* text;
    bool unsignedOk, signedOk;
  };
  for (const Row& r :
       {Row{"", true, true}, Row{"0042", true, true}, Row{"4 2", false, false}, Row{"-5", false, true},
        Row{"4.2", false, false}, Row{"-", false, true}, Row{"5-", false, false}, Row{"--5", false, false},
        Row{"+5", false, false}, Row{"٣", false, false}, Row{"12\n", false, false}, Row{" 1", false, false}}) {
    SCOPED_TRACE(r.text);
    // Each validator returns an error text for bad input and none for good input. The empty string
    // passes both, and the signed one allows a single leading minus, even alone. Neither accepts
    // '+', spaces, a newline or non-ASCII digits.
    EXPECT_EQ(!NumericalValidate(r.text).has_value(), r.unsignedOk);
    EXPECT_EQ(!SignedNumericalValidate(r.text).has_value(), r.signedOk);
  }
  EXPECT_EQ(NumericalValidate("x"), "Only numbers are allowed");
}

TEST(EmailIsValid, OneAddressInMailSyntax) {
  struct Row {
    const char* text;
    bool valid;
  };
  // Valid input is exactly one address: it may carry a display name with angle brackets, quoted
  // local parts, comments around it, a bracketed domain literal or UTF-8 letters. Lists, groups,
  // stray or doubled dots, unbalanced brackets, quotes or comments, control characters, invalid
  // UTF-8 and a comment inside the local part are all rejected.
  for (const Row& r : {
           Row{"user@example.org", true},
           Row{"first.last+tag@sub.example.org", true},
           Row{"user@localhost", true},
           Row{"Jane Doe <user@example.org>", true},
           Row{"<user@example.org>", true},
           Row{"\"Doe, Jane\" <user@example.org>", true},
           Row{"John Q. Public <jqp@example.org>", true},
           Row{"  user@example.org  ", true},
           Row{"user@example.org (work)", true},
           Row{"(a (nested) comment) user@example.org", true},
           Row{"\"a b\"@example.org", true},
           Row{"\"a\\\"b\"@example.org", true},
           Row{"user@[192.168.0.1]", true},
           Row{"!#$%&'*+-/=?^_`{|}~@example.org", true},
           Row{"jöran@exämple.org", true},
           Row{"Jörg <j@example.org>", true},
           Row{"", false},
           Row{"   ", false},
           Row{"user", false},
           Row{"user@", false},
           Row{"@example.org", false},
           Row{"user@@example.org", false},
           Row{"a..b@example.org", false},
           Row{".a@example.org", false},
           Row{"a.@example.org", false},
           Row{"user@example.org.", false},
           Row{"user@.example.org", false},
           Row{"us er@example.org", false},
           Row{"user @example.org", false},
           Row{"user@ example.org", false},
           Row{"a@example.org, b@example.org", false},
           Row{"a@example.org b@example.org", false},
           Row{"Jane Doe user@example.org", false},
           Row{"Doe, Jane <user@example.org>", false},
           Row{"Jane <user@example.org", false},
           Row{"user@example.org>", false},
           Row{"Jane <user@example.org> x", false},
           Row{"<>", false},
           Row{"user@example.org (unclosed", false},
           Row{"\"unclosed@example.org", false},
           Row{"user@[1.2.3.4", false},
           Row{"group: a@example.org;", false},
           Row{"user@exa\nmple.org", false},
           Row{"us\x01r@example.org", false},
           Row{"user@example.org\r\n", false},
           Row{"\xff@example.org", false},
           Row{"user(x)@example.org", false},
       }) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(EmailIsValid(r.text), r.valid);
  }
  // Deep nesting is read without recursion.
  std::string deep = "a@example.org " + std::string(100000, '(') + std::string(100000, ')');
  EXPECT_TRUE(EmailIsValid(deep));
  EXPECT_FALSE(EmailIsValid("a@example.org " + std::string(100000, '(')));
}

TEST(RemoveEmptyLines, DropsEmptyKeepsBlankAndCaps) {
  struct Row {
    const char* text;
    int max;
    const char* want;
  };
  // Only lines with no characters are dropped; a line holding a space stays. max caps the lines
  // kept after dropping, so "a\n\n\nb\nc" with 2 gives "a\nb", and 0 or a negative value means no
  // cap.
  for (const Row& r : {Row{"a\n\nb", 0, "a\nb"}, Row{"1\n2\n3\n4\n5\n6\n7", 5, "1\n2\n3\n4\n5"},
                       Row{"\n\na\n \n", 0, "a\n "}, Row{"", 0, ""}, Row{"\n\n", 3, ""}, Row{"a\nb\nc", -1, "a\nb\nc"},
                       Row{"a\n\n\nb\nc", 2, "a\nb"}, Row{"a\nb", 1, "a"}}) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(RemoveEmptyLines(r.text, r.max), r.want);
  }
}

// A mail's "sold for 50 Ǥ." in a narrow box: the amount moves to the next line with its sign.
TEST(WrapKeepingAmounts, AnAmountAndItsSignShareALine) {
  struct Row {
    const char* text;
    int width;
    const char* want;
  };
  for (const Row& r : {
           // At width 12 the whole text does not fit, so the break goes before "50" and the amount
           // keeps its sign and full stop. A width of 0 means no wrapping.
           Row{"sold for 50 \u01E4.", 12, "sold for\n50 \u01E4."},
           Row{"sold for 50 \u01E4.", 20, "sold for 50 \u01E4."},
           Row{"pay 5 \u01E4 or 7 \u01E4 now", 6, "pay\n5 \u01E4 or\n7 \u01E4\nnow"},
           Row{"a lone \u01E4 sign", 7, "a lone\n\u01E4 sign"},  // no amount before it: an ordinary word
           Row{"sold for 50 \u01E4.", 0, "sold for 50 \u01E4."},
       }) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(WrapKeepingAmounts(r.text, r.width), r.want);
  }
}

TEST(SplitLines, KeepsEmptyLinesAtEveryPlace) {
  using Lines = std::vector<std::string>;
  // SplitLines never returns an empty vector. A leading or trailing newline gives an empty first
  // or last line.
  EXPECT_EQ(SplitLines(""), Lines{""});
  EXPECT_EQ(SplitLines("a"), Lines{"a"});
  EXPECT_EQ(SplitLines("\na\n\nb\n"), (Lines{"", "a", "", "b", ""}));
}

}  // namespace
