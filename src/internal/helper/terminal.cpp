#include "internal/helper/terminal.h"

#include <cstdlib>
#include <string>

namespace internal::helper {

namespace {

constexpr char ESC = '\x1b';
constexpr char BEL = '\x07';
const std::string ST = std::string(1, ESC) + "\\";

std::string_view env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string_view(v) : std::string_view();
}

// Length of the UTF-8 sequence starting at s[i] and its code point, or 0 when it is malformed.
std::size_t decode(std::string_view s, std::size_t i, char32_t& cp) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = 0;
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  if ((c & 0xE0) == 0xC0) {
    n = 2;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string sanitizeEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t n = decode(text, i, cp);
    if (n == 0) {
      ++i;
      continue;
    }
    if (cp >= 32 && cp != 127 && !(cp >= 0x80 && cp <= 0x9F)) out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

std::string detectNotifyProtocol() {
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

platform::runtime::Cmd writeSequence(std::string_view sequence) {
  if (env("TMUX").empty()) return platform::runtime::WriteRaw(std::string(sequence));
  // tmux passes a sequence through to the outer terminal only inside its own wrapper.
  std::string wrapped = std::string(1, ESC) + "Ptmux;";
  for (char c : sequence) {
    if (c == ESC) wrapped += ESC;
    wrapped += c;
  }
  wrapped += ST;
  return platform::runtime::WriteRaw(std::move(wrapped));
}

platform::runtime::Cmd SetTerminalTitle(std::string_view title) {
  return writeSequence(std::string(1, ESC) + "]2;" + sanitizeEscape(title) + ST);
}

platform::runtime::Cmd Notify(std::string_view title, std::string_view body) {
  const std::string t = sanitizeEscape(title);
  const std::string b = sanitizeEscape(body);
  const std::string protocol = detectNotifyProtocol();
  const std::string esc(1, ESC);
  if (protocol == "osc9") return writeSequence(esc + "]9;" + t + " - " + b + BEL);
  if (protocol == "osc99") {
    return writeSequence(esc + "]99;i=1:d=0;" + t + ST + esc + "]99;i=1:p=body;" + b + ST);
  }
  if (protocol == "osc777") return writeSequence(esc + "]777;notify;" + t + ";" + b + BEL);
  return {};
}

platform::runtime::Cmd Bell() {
  return platform::runtime::WriteRaw(std::string(1, BEL));
}

}  // namespace internal::helper
