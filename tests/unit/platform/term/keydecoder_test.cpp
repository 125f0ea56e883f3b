/*
 * Checks that KeyDecoder turns raw terminal bytes into key texts, runes and pastes, whatever the
 * read boundaries. Each test calls Feed with bytes and a time point, which appends decoded Input
 * values to an output vector, then calls Expire with a later time so that held escape prefixes or
 * stalled pastes are flushed. Deadline reports when the next Expire would matter. The case table
 * runs twice, once as a single read and once byte by byte, so a sequence split anywhere must
 * decode alike. Further tests pin the 50 ms escape wait and the PasteStall limit, check cleaning
 * and capping of pasted text, and check recovery from random garbage.
 */
#include "platform/term/keydecoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace platform::term {
namespace {

using Clock = KeyDecoder::Clock;
using namespace std::chrono_literals;

// Key texts, with pastes as "paste:" + text.
std::vector<std::string> texts(const std::vector<Input>& ins) {
  std::vector<std::string> out;
  // The "paste:" prefix keeps a paste of "a" from comparing equal to a key "a" in the expected
  // lists.
  for (const auto& in : ins) out.push_back((in.Type == Input::Kind::Paste ? "paste:" : "") + in.Text);
  return out;
}

// Feeds the bytes in one go, then lets every wait run out.
std::vector<std::string> decodeAll(std::string_view bytes) {
  KeyDecoder d;
  std::vector<Input> out;
  // All bytes arrive at one instant, so only the later Expire can release a key that waits for its
  // successor, such as a lone ESC.
  Clock::time_point t0{};
  d.Feed(bytes, t0, out);
  // Five seconds lets both the escape wait and the paste stall run out, which the "paste cut off
  // at the end" case relies on.
  d.Expire(t0 + 5s, out);
  return texts(out);
}

// The same, one byte per read: sequences split anywhere must decode alike.
std::vector<std::string> decodeByteByByte(std::string_view bytes) {
  KeyDecoder d;
  std::vector<Input> out;
  Clock::time_point t0{};
  // Every byte is its own Feed at the same instant, so the decoder must carry partial sequences
  // and partial UTF-8 characters from one call to the next.
  for (char c : bytes) d.Feed(std::string_view(&c, 1), t0, out);
  d.Expire(t0 + 5s, out);
  return texts(out);
}

// One table row: a name for the trace, the raw bytes, and the key texts expected in order. An
// empty list means every byte is dropped.
struct Case {
  const char* Name;
  std::string Bytes;
  std::vector<std::string> Keys;
};

// The table is a function-local static returned by reference, so it is built on first use and
// shared by later calls.
const std::vector<Case>& cases() {
  static const std::vector<Case> kCases = {
      // Printable keys and control bytes.
      {"letter", "a", {"a"}},
      {"capital", "A", {"A"}},
      {"question mark", "?", {"?"}},
      {"space", " ", {" "}},
      {"several keys in one read", "ab?", {"a", "b", "?"}},
      {"carriage return", "\r", {"enter"}},
      {"line feed", "\n", {"enter"}},
      {"tab", "\t", {"tab"}},
      {"delete byte", "\x7f", {"backspace"}},
      {"ctrl+h byte", "\x08", {"backspace"}},
      {"ctrl+a", "\x01", {"ctrl+a"}},
      {"ctrl+c", "\x03", {"ctrl+c"}},
      {"ctrl+z", "\x1a", {"ctrl+z"}},
      {"ctrl+space", std::string("\0", 1), {"ctrl+@"}},
      {"ctrl+underscore", "\x1f", {"ctrl+_"}},
      // xterm CSI keys.
      {"xterm up", "\x1b[A", {"up"}},
      {"xterm down", "\x1b[B", {"down"}},
      {"xterm right", "\x1b[C", {"right"}},
      {"xterm left", "\x1b[D", {"left"}},
      {"xterm home", "\x1b[H", {"home"}},
      {"xterm end", "\x1b[F", {"end"}},
      {"shift+tab", "\x1b[Z", {"shift+tab"}},
      {"insert", "\x1b[2~", {"insert"}},
      {"delete", "\x1b[3~", {"delete"}},
      {"page up", "\x1b[5~", {"pgup"}},
      {"page down", "\x1b[6~", {"pgdown"}},
      {"f5", "\x1b[15~", {"f5"}},
      {"f6", "\x1b[17~", {"f6"}},
      {"f10", "\x1b[21~", {"f10"}},
      {"f11", "\x1b[23~", {"f11"}},
      {"f12", "\x1b[24~", {"f12"}},
      // SS3 (application cursor mode, xterm f1-f4).
      {"ss3 up", "\x1bOA", {"up"}},
      {"ss3 left", "\x1bOD", {"left"}},
      {"ss3 home", "\x1bOH", {"home"}},
      {"ss3 end", "\x1bOF", {"end"}},
      {"f1", "\x1bOP", {"f1"}},
      {"f4", "\x1bOS", {"f4"}},
      {"ss3 with modifier", "\x1bO5A", {"ctrl+up"}},
      // Modifier parameters.
      {"ctrl+left", "\x1b[1;5D", {"ctrl+left"}},
      {"ctrl+right", "\x1b[1;5C", {"ctrl+right"}},
      {"shift+up", "\x1b[1;2A", {"shift+up"}},
      {"shift+left", "\x1b[1;2D", {"shift+left"}},
      {"ctrl+home", "\x1b[1;5H", {"ctrl+home"}},
      {"ctrl+end", "\x1b[1;5F", {"ctrl+end"}},
      {"alt+right by parameter", "\x1b[1;3C", {"alt+right"}},
      {"ctrl+shift+down", "\x1b[1;6B", {"ctrl+shift+down"}},
      {"alt+ctrl+shift+up", "\x1b[1;8A", {"alt+ctrl+shift+up"}},
      {"meta counts as alt", "\x1b[1;9A", {"alt+up"}},
      {"ctrl+delete", "\x1b[3;5~", {"ctrl+delete"}},
      {"shift+pgdown", "\x1b[6;2~", {"shift+pgdown"}},
      {"shift+f1", "\x1b[1;2P", {"shift+f1"}},
      {"ctrl+f5", "\x1b[15;5~", {"ctrl+f5"}},
      // VT220 and the linux console.
      {"vt220 home", "\x1b[1~", {"home"}},
      {"vt220 end", "\x1b[4~", {"end"}},
      {"linux f1", "\x1b[[A", {"f1"}},
      {"linux f5", "\x1b[[E", {"f5"}},
      // rxvt.
      {"rxvt home", "\x1b[7~", {"home"}},
      {"rxvt end", "\x1b[8~", {"end"}},
      {"rxvt f1", "\x1b[11~", {"f1"}},
      {"rxvt f4", "\x1b[14~", {"f4"}},
      {"rxvt shift+up", "\x1b[a", {"shift+up"}},
      {"rxvt shift+right", "\x1b[c", {"shift+right"}},
      {"rxvt ctrl+left", "\x1bOd", {"ctrl+left"}},
      {"rxvt shift+delete", "\x1b[3$", {"shift+delete"}},
      {"rxvt ctrl+pgup", "\x1b[5^", {"ctrl+pgup"}},
      {"rxvt ctrl+shift+home", "\x1b[7@", {"ctrl+shift+home"}},
      {"rxvt alt+up", "\x1b\x1b[A", {"alt+up"}},
      // Alt as an ESC prefix.
      {"alt+b",
       "\x1b"
       "b",
       {"alt+b"}},
      {"alt+B",
       "\x1b"
       "B",
       {"alt+B"}},
      {"alt+enter", "\x1b\r", {"alt+enter"}},
      {"alt+<", "\x1b<", {"alt+<"}},
      {"alt+space", "\x1b ", {"alt+ "}},
      {"alt+backspace", "\x1b\x7f", {"alt+backspace"}},
      {"alt+ctrl+c", "\x1b\x03", {"alt+ctrl+c"}},
      {"alt+utf-8", "\x1b\xc3\xa9", {"alt+\xc3\xa9"}},
      {"alt+[ alone", "\x1b[", {"alt+["}},
      {"alt+O alone", "\x1bO", {"alt+O"}},
      {"lone esc", "\x1b", {"esc"}},
      {"two escapes", "\x1b\x1b", {"esc", "esc"}},
      {"esc then a sequence key", "\x1b\x1b[Z", {"alt+shift+tab"}},
      // UTF-8.
      {"two-byte character", "\xc3\xa9", {"\xc3\xa9"}},
      {"three-byte character", "\xe2\x82\xac", {"\xe2\x82\xac"}},
      {"four-byte character", "\xf0\x9f\x98\x80", {"\xf0\x9f\x98\x80"}},
      {"two characters", "\xe6\x97\xa5\xe6\x9c\xac", {"\xe6\x97\xa5", "\xe6\x9c\xac"}},
      // Garbage is dropped, never turned into keys or kept.
      {"invalid lead byte", "\xff", {}},
      {"lone continuation byte between keys",
       "a\x80"
       "b",
       {"a", "b"}},
      {"lead byte without continuation", "\xc3(", {"("}},
      {"overlong slash", "\xc0\xaf", {}},
      {"surrogate", "\xed\xa0\x80", {}},
      {"cut-off character", "\xe2\x82", {}},
      {"esc before an invalid byte", "\x1b\xff", {"esc"}},
      {"focus report", "\x1b[I", {}},
      {"mouse report", "\x1b[<0;10;5M", {}},
      {"unknown tilde key", "\x1b[99~", {}},
      {"private parameters", "\x1b[?1;2A", {}},
      {"stray paste end", "\x1b[201~", {}},
      {"control byte inside a sequence", "\x1b[1;\r", {"enter"}},
      {"keys around a sequence", "a\x1b[Ab", {"a", "up", "b"}},
      // Bracketed paste.
      {"paste", "\x1b[200~hello y\x1b[201~", {"paste:hello y"}},
      {"paste between keys", "x\x1b[200~a b\x1b[201~y", {"x", "paste:a b", "y"}},
      {"paste holding escape sequences", "\x1b[200~\x1b[A\x03q\x1b[201~", {"paste:[Aq"}},
      {"empty paste", "\x1b[200~\x1b[201~", {}},
      {"paste cut off at the end", "\x1b[200~abc", {"paste:abc"}},
  };
  return kCases;
}

TEST(KeyDecoderTest, SequencesToKeyTexts) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.Name);
    // Both feeding styles must give the same list, so each row also tests a split at every byte
    // boundary.
    EXPECT_EQ(decodeAll(c.Bytes), c.Keys);
    EXPECT_EQ(decodeByteByByte(c.Bytes), c.Keys);
  }
}

TEST(KeyDecoderTest, RunesOnlyForPrintableKeys) {
  KeyDecoder d;
  std::vector<Input> out;
  d.Feed(
      "a \xc3\xa9\r\x1b"
      "b\x1b[A\x03",
      Clock::time_point{}, out);
  // The seven inputs are a, space, é, enter, alt+b, up and ctrl+c. The ESC before b is in the same
  // read, so it joins b as alt+b without any Expire.
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[0].Runes, "a");
  EXPECT_EQ(out[1].Runes, " ");
  EXPECT_EQ(out[2].Runes, "\xc3\xa9");
  EXPECT_EQ(out[3].Runes, "");  // enter
  EXPECT_EQ(out[4].Runes, "");  // alt+b
  // Alt is carried as a flag on the Input, while Runes stays empty even though the key is a
  // letter.
  EXPECT_TRUE(out[4].Alt);
  EXPECT_EQ(out[5].Runes, "");  // up
  // A plain sequence key such as up carries no Alt flag.
  EXPECT_FALSE(out[5].Alt);
  EXPECT_EQ(out[6].Runes, "");  // ctrl+c
}

TEST(KeyDecoderTest, LoneEscapeAfterFiftyMillisecondsOfSilence) {
  KeyDecoder d;
  std::vector<Input> out;
  Clock::time_point t0{};
  d.Feed("\x1b", t0, out);
  EXPECT_TRUE(out.empty());
  // A lone ESC is held back, because it may start a sequence. Deadline gives the time at which it
  // counts as a key of its own.
  ASSERT_TRUE(d.Deadline().has_value());
  EXPECT_EQ(*d.Deadline(), t0 + 50ms);
  // Nothing is released 1 ms early, and the ESC is released at exactly t0 + 50ms, so reaching the
  // deadline is enough.
  d.Expire(t0 + 49ms, out);
  EXPECT_TRUE(out.empty());
  d.Expire(t0 + 50ms, out);
  EXPECT_EQ(texts(out), std::vector<std::string>{"esc"});
  // With nothing pending, the decoder has no deadline.
  EXPECT_FALSE(d.Deadline().has_value());

  // A key after the timeout is a key of its own, not alt+key.
  out.clear();
  d.Feed("b", t0 + 60ms, out);
  EXPECT_EQ(texts(out), std::vector<std::string>{"b"});
}

TEST(KeyDecoderTest, SequenceSplitAcrossReadsWithinTheTimeout) {
  KeyDecoder d;
  std::vector<Input> out;
  Clock::time_point t0{};
  d.Feed("\x1b", t0, out);
  // This read 30 ms later restarts the wait, which puts the deadline at 80 ms rather than 50 ms,
  // so Expire at 60 ms releases nothing.
  d.Feed("[1;", t0 + 30ms, out);
  d.Expire(t0 + 60ms, out);  // 30 ms after the last byte: still waiting
  EXPECT_TRUE(out.empty());
  d.Feed("5D", t0 + 70ms, out);
  EXPECT_EQ(texts(out), std::vector<std::string>{"ctrl+left"});
}

TEST(KeyDecoderTest, PasteWaitsForItsEndAcrossReads) {
  KeyDecoder d;
  std::vector<Input> out;
  Clock::time_point t0{};
  d.Feed("\x1b[200~hel", t0, out);
  // The end marker is itself split here, so the decoder must hold the partial marker rather than
  // count it as pasted text.
  d.Feed("lo\x1b[20", t0 + 10ms, out);
  d.Expire(t0 + 200ms, out);  // the escape timeout does not cut a paste short
  EXPECT_TRUE(out.empty());
  // Completing the marker closes the paste, and the y after it is an ordinary key.
  d.Feed("1~y", t0 + 300ms, out);
  EXPECT_EQ(texts(out), (std::vector<std::string>{"paste:hello", "y"}));
}

TEST(KeyDecoderTest, StalledPasteIsDeliveredAndKeysFollow) {
  KeyDecoder d;
  std::vector<Input> out;
  Clock::time_point t0{};
  d.Feed("\x1b[200~abc", t0, out);
  // One millisecond short of PasteStall after the last byte, the paste is still open.
  d.Expire(t0 + KeyDecoder::PasteStall - 1ms, out);
  EXPECT_TRUE(out.empty());
  d.Expire(t0 + KeyDecoder::PasteStall, out);
  // At PasteStall the partial paste is delivered, and the later y decodes as a key, which shows
  // the decoder has left paste mode.
  d.Feed("y", t0 + 2s, out);
  EXPECT_EQ(texts(out), (std::vector<std::string>{"paste:abc", "y"}));
}

TEST(KeyDecoderTest, PastedTextIsCleaned) {
  // CR LF and a lone CR both become LF.
  EXPECT_EQ(CleanPastedText("a\r\nb\rc\nd"), "a\nb\nc\nd");
  // A tab becomes a space.
  EXPECT_EQ(CleanPastedText("a\tb"), "a b");
  // ESC, BEL and DEL are removed, while the printable bytes of the sequence stay.
  EXPECT_EQ(CleanPastedText("x\x1b]0;title\x07y\x7f"), "x]0;titley");
  EXPECT_EQ(CleanPastedText("\xc2\x9b"
                            "31m\xc2\xa0"),
            "31m\xc2\xa0");  // C1 CSI goes, no-break space stays
  // Invalid bytes at the end are dropped rather than replaced.
  EXPECT_EQ(CleanPastedText("ok\xff\xc3"), "ok");
}

TEST(KeyDecoderTest, OversizedPasteIsCutToTheLimit) {
  KeyDecoder d;
  std::vector<Input> out;
  // The text is 1000 bytes over MaxPaste and is fed in 4096-byte reads, so the cap must hold
  // across reads.
  std::string big(KeyDecoder::MaxPaste + 1000, 'x');
  d.Feed("\x1b[200~", Clock::time_point{}, out);
  for (std::size_t i = 0; i < big.size(); i += 4096) d.Feed(std::string_view(big).substr(i, 4096), {}, out);
  d.Feed("\x1b[201~q", Clock::time_point{}, out);
  // The paste is cut to exactly MaxPaste bytes, and the q after the end marker still decodes as a
  // key.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].Text.size(), KeyDecoder::MaxPaste);
  EXPECT_EQ(out[1].Text, "q");
}

TEST(KeyDecoderTest, GarbageNeverHangsAndDecodingRecovers) {
  // A fixed seed makes the garbage the same on every run.
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int> byte(0, 255);
  KeyDecoder d;
  std::vector<Input> out;
  Clock::time_point t{};
  for (int round = 0; round < 200; ++round) {
    std::string chunk;
    // Chunk lengths run from 1 to 64 bytes.
    int len = 1 + byte(rng) % 64;
    for (int i = 0; i < len; ++i) {
      // Lean on ESC and '[' so that many pieces look like sequences.
      int b = byte(rng);
      // Draws below 40 become ESC and draws from 40 to 79 become '[', about 16% of draws each; the
      // others pass through as raw bytes.
      chunk += static_cast<char>(b < 40 ? 0x1b : b < 80 ? '[' : b);
    }
    t += 1ms;
    d.Feed(chunk, t, out);
  }
  t += 5s;
  d.Expire(t, out);
  // The first Expire lets any held escape prefix time out, and the second lets any open paste
  // stall out.
  d.Expire(t + 5s, out);  // a paste the garbage may have opened ends by stalling
  // Only what follows the recovery is checked.
  out.clear();
  d.Feed("z", t + 6s, out);
  d.Expire(t + 12s, out);
  EXPECT_EQ(texts(out), std::vector<std::string>{"z"});
  // No deadline remains after z, so no state from the garbage survived.
  EXPECT_FALSE(d.Deadline().has_value());
}

TEST(KeyDecoderTest, OverlongSequenceIsDroppedWithoutWaiting) {
  KeyDecoder d;
  std::vector<Input> out;
  // A CSI with 200 parameter digits is dropped at once. The following a, fed at the same instant,
  // must come out without any Expire.
  d.Feed("\x1b[" + std::string(200, '1'), Clock::time_point{}, out);
  d.Feed("a", Clock::time_point{}, out);
  EXPECT_EQ(texts(out), std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace platform::term
