/*
 * Builds terminal escape sequences for the window title and desktop notifications, and picks a
 * notification protocol from environment variables. Caller text always passes through
 * SanitizeEscape first. ForTerminal is applied last and wraps the finished sequence for tmux when
 * TMUX is set.
 */
#include "platform/term/escape.h"

#include <utf8proc.h>

#include <cstdlib>

namespace platform::term {

namespace {

constexpr char Esc = '\x1b';
constexpr char Bel = '\x07';
// The string terminator ESC backslash ends the title and osc99 sequences, while osc9 and osc777
// end with BEL.
const std::string St = std::string(1, Esc) + "\\";

// An unset and an empty variable both give an empty view, so callers test only with empty().
std::string_view env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string_view(v) : std::string_view();
}

}  // namespace

std::string SanitizeEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  auto left = static_cast<utf8proc_ssize_t>(text.size());
  while (left > 0) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
    // A malformed or cut-off byte is skipped by itself, and cp -1 makes the filter below drop it.
    if (n <= 0) {
      n = 1;
      cp = -1;
    }
    // Only printable code points are kept. ESC (0x1B) and U+0085 are dropped, for example, so the
    // text cannot close or extend the sequence.
    if (cp >= 32 && cp != 127 && !(cp >= 0x80 && cp <= 0x9F)) out.append(reinterpret_cast<const char*>(p), n);
    p += n;
    left -= n;
  }
  return out;
}

std::string DetectNotifyProtocol() {
  // An explicit setting wins, and any other value falls through to detection.
  const std::string_view chosen = env("KESTRUNE_NOTIFY");
  if (chosen == "off") return "";
  if (chosen == "osc9" || chosen == "osc99" || chosen == "osc777") return std::string(chosen);

  const std::string_view term = env("TERM");
  if (!env("KITTY_WINDOW_ID").empty() || term.find("kitty") != std::string_view::npos) return "osc99";
  const std::string_view program = env("TERM_PROGRAM");
  if (program == "WezTerm" || program == "ghostty" || program == "iTerm.app") return "osc9";
  if (!env("WEZTERM_PANE").empty() || !env("GHOSTTY_RESOURCES_DIR").empty()) return "osc9";
  if (term.starts_with("foot") || term.starts_with("rxvt-unicode")) return "osc777";
  return "";
}

std::string TitleSequence(std::string_view title) {
  return std::string(1, Esc) + "]2;" + SanitizeEscape(title) + St;
}

std::string NotifySequence(std::string_view protocol, std::string_view title, std::string_view body) {
  const std::string t = SanitizeEscape(title);
  const std::string b = SanitizeEscape(body);
  const std::string esc(1, Esc);
  if (protocol == "osc9") return esc + "]9;" + t + " - " + b + Bel;
  if (protocol == "osc99") return esc + "]99;i=1:d=0;" + t + St + esc + "]99;i=1:p=body;" + b + St;
  if (protocol == "osc777") return esc + "]777;notify;" + t + ";" + b + Bel;
  return "";
}

std::string ForTerminal(std::string_view sequence) {
  if (env("TMUX").empty()) return std::string(sequence);
  std::string wrapped = std::string(1, Esc) + "Ptmux;";
  for (char c : sequence) {
    if (c == Esc) wrapped += Esc;
    wrapped += c;
  }
  wrapped += St;
  return wrapped;
}

}  // namespace platform::term
