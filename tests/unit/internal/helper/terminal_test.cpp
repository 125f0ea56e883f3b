/*
 * Tests terminal output. It covers picking a notification protocol from environment variables,
 * building notification and title sequences as raw-output commands, wrapping them for tmux, and
 * sanitising text. The fixture saves the variables listed in Vars, unsets them, and restores them
 * afterwards. set() then clears all of them again before applying a row's values, so no row
 * inherits another's environment.
 */
#include "internal/helper/terminal.h"
#include "platform/term/escape.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace internal::helper;
namespace rt = platform::runtime;

const std::vector<const char*> Vars = {"KESTRUNE_NOTIFY", "KITTY_WINDOW_ID",       "TERM", "TERM_PROGRAM",
                                       "WEZTERM_PANE",    "GHOSTTY_RESOURCES_DIR", "TMUX"};

// Each test starts from an environment without any of the variables that choose a sequence.
class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : Vars) {
      // A value is saved only if the variable was set, so TearDown can tell an unset variable from
      // an empty one.
      if (const char* old = std::getenv(v)) saved_[v] = old;
      ::unsetenv(v);
    }
  }
  void TearDown() override {
    for (const char* v : Vars) {
      auto it = saved_.find(v);
      if (it != saved_.end()) {
        ::setenv(v, it->second.c_str(), 1);
      } else {
        ::unsetenv(v);
      }
    }
  }
  static void set(const std::map<std::string, std::string>& env) {
    for (const char* v : Vars) ::unsetenv(v);
    for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
  }

 private:
  std::map<std::string, std::string> saved_;
};

// The bytes a command hands to the runtime; none for an empty command.
std::optional<std::string> bytes(const rt::Cmd& cmd) {
  // An empty command means nothing is sent, as for "off". Otherwise the command is run, and its
  // message must be raw output.
  if (!cmd) return std::nullopt;
  rt::Msg msg = cmd();
  const auto* raw = rt::As<rt::RawOutputMsg>(msg);
  EXPECT_NE(raw, nullptr);
  return raw != nullptr ? std::optional(raw->Bytes) : std::nullopt;
}

TEST_F(TerminalTest, NotificationProtocolFromTheEnvironment) {
  struct Row {
    const char* name;
    std::map<std::string, std::string> env;
    const char* want;
  };
  // KESTRUNE_NOTIFY wins when it is exactly "off", "osc9", "osc99" or "osc777", and other values
  // fall through. Next, a non-empty KITTY_WINDOW_ID or "kitty" anywhere in TERM gives osc99. After
  // that come the exact TERM_PROGRAM names, WEZTERM_PANE or a non-empty GHOSTTY_RESOURCES_DIR for
  // osc9. Last, TERM starting with "foot" or "rxvt-unicode" gives osc777, and anything else gives
  // "".
  const std::vector<Row> rows = {
      {"nothing set", {}, ""},
      {"plain xterm", {{"TERM", "xterm-256color"}}, ""},
      {"chosen off wins over kitty", {{"KESTRUNE_NOTIFY", "off"}, {"KITTY_WINDOW_ID", "1"}}, ""},
      {"chosen osc9", {{"KESTRUNE_NOTIFY", "osc9"}}, "osc9"},
      {"chosen osc99", {{"KESTRUNE_NOTIFY", "osc99"}, {"TERM", "foot"}}, "osc99"},
      {"chosen osc777", {{"KESTRUNE_NOTIFY", "osc777"}}, "osc777"},
      {"capitals are not a choice", {{"KESTRUNE_NOTIFY", "OSC9"}, {"TERM", "xterm-kitty"}}, "osc99"},
      {"unknown choice falls through", {{"KESTRUNE_NOTIFY", "yes"}}, ""},
      {"kitty window", {{"KITTY_WINDOW_ID", "3"}}, "osc99"},
      {"empty kitty window", {{"KITTY_WINDOW_ID", ""}}, ""},
      {"kitty anywhere in TERM", {{"TERM", "my-kitty-term"}}, "osc99"},
      {"WezTerm", {{"TERM_PROGRAM", "WezTerm"}}, "osc9"},
      {"ghostty", {{"TERM_PROGRAM", "ghostty"}}, "osc9"},
      {"iTerm", {{"TERM_PROGRAM", "iTerm.app"}}, "osc9"},
      {"program names are case-sensitive", {{"TERM_PROGRAM", "wezterm"}}, ""},
      {"wezterm pane", {{"WEZTERM_PANE", "0"}}, "osc9"},
      {"ghostty resources", {{"GHOSTTY_RESOURCES_DIR", "/usr/share/ghostty"}}, "osc9"},
      {"empty ghostty resources", {{"GHOSTTY_RESOURCES_DIR", ""}}, ""},
      {"foot", {{"TERM", "foot-extra"}}, "osc777"},
      {"urxvt", {{"TERM", "rxvt-unicode-256color"}}, "osc777"},
      {"plain rxvt", {{"TERM", "rxvt"}}, ""},
      {"foot not at the start", {{"TERM", "xfoot"}}, ""},
      {"kitty before the program", {{"TERM", "xterm-kitty"}, {"TERM_PROGRAM", "WezTerm"}}, "osc99"},
      {"program before foot", {{"TERM", "foot"}, {"WEZTERM_PANE", "1"}}, "osc9"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    set(r.env);
    EXPECT_EQ(platform::term::DetectNotifyProtocol(), r.want);
  }
}

TEST_F(TerminalTest, NotificationSequences) {
  struct Row {
    const char* protocol;
    std::optional<std::string> want;
  };
  // osc9 joins title and body with " - " and ends with BEL. osc99 sends them as two parts with the
  // same id, each ended by ESC \. osc777 separates its fields with ';'.
  const std::vector<Row> rows = {
      {"osc9", "\x1b]9;Kestrune - [Ready] Mining\x07"},
      {"osc99", "\x1b]99;i=1:d=0;Kestrune\x1b\\\x1b]99;i=1:p=body;[Ready] Mining\x1b\\"},
      {"osc777", "\x1b]777;notify;Kestrune;[Ready] Mining\x07"},
      {"off", std::nullopt},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.protocol);
    set({{"KESTRUNE_NOTIFY", r.protocol}});
    EXPECT_EQ(bytes(Notify("Kestrune", "[Ready] Mining")), r.want);
  }
  set({{"TERM", "xterm"}});
  // When no protocol is detected, Notify returns an empty command.
  EXPECT_FALSE(Notify("Kestrune", "done"));
}

TEST_F(TerminalTest, NotificationTextsAreSanitised) {
  set({{"KESTRUNE_NOTIFY", "osc9"}});
  // ESC, BEL, newline and DEL are removed from both texts while the printable rest stays, so
  // nothing inside them can end the sequence early.
  EXPECT_EQ(bytes(Notify("Kes\x1b]0;evil\x07trune", "a\nb\x1b\\c\x7f")), "\x1b]9;Kes]0;eviltrune - ab\\c\x07");
}

TEST_F(TerminalTest, TitleIsSanitised) {
  EXPECT_EQ(bytes(SetTerminalTitle("Kestrune")), "\x1b]2;Kestrune\x1b\\");
  EXPECT_EQ(bytes(SetTerminalTitle("Kes\x1btrune\n")), "\x1b]2;Kestrune\x1b\\");
}

TEST_F(TerminalTest, TmuxWrapsSequencesButNotTheBell) {
  set({{"TMUX", "/tmp/tmux-1000/default,1,0"}, {"KESTRUNE_NOTIFY", "osc9"}});
  // Inside tmux, each ESC is doubled and the sequence is wrapped in a "tmux;" passthrough ended by
  // ESC \. A bare BEL is sent as is, and an empty TMUX counts as no tmux.
  EXPECT_EQ(bytes(SetTerminalTitle("K")), "\x1bPtmux;\x1b\x1b]2;K\x1b\x1b\\\x1b\\");
  auto notify = bytes(Notify("T", "B"));
  ASSERT_TRUE(notify);
  EXPECT_TRUE(notify->starts_with("\x1bPtmux;\x1b\x1b]9;"));
  EXPECT_EQ(*notify, "\x1bPtmux;\x1b\x1b]9;T - B\x07\x1b\\");
  EXPECT_EQ(bytes(Bell()), "\x07");

  set({{"TMUX", ""}});
  EXPECT_EQ(bytes(SetTerminalTitle("K")), "\x1b]2;K\x1b\\");
}

TEST(SanitizeEscape, DropsControlsAndMalformedBytes) {
  struct Row {
    const char* name;
    std::string in;
    std::string want;
  };
  // Printable ASCII and valid UTF-8 are kept. C0 controls (tab included), DEL, C1 controls written
  // in UTF-8, stray bytes, overlong encodings and a sequence cut off at the end are all dropped.
  const std::vector<Row> rows = {
      {"plain", "Kestrune", "Kestrune"},
      {"C0 controls", std::string("a\x00\x01\tb\r\n\x1f", 8), "ab"},
      {"ESC and DEL", "a\x1b[31mb\x7f", "a[31mb"},
      {"non-ASCII kept", "Grüße ǤKaar 日本", "Grüße ǤKaar 日本"},
      {"C1 string terminator and CSI",
       "a\xc2\x9c"
       "b\xc2\x9b"
       "c",
       "abc"},
      {"stray bytes",
       "a\x9c\xff\xc3"
       "b",
       "ab"},
      {"overlong encoding of ESC",
       "a\xc0\x9b"
       "b",
       "ab"},
      {"truncated sequence at the end", "ab\xe6\x97", "ab"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(platform::term::SanitizeEscape(r.in), r.want);
  }
}

}  // namespace
