#include "platform/term/keydecoder.h"

#include <algorithm>
#include <cstdint>

namespace platform::term {

namespace {

constexpr unsigned Shift = 1;
constexpr unsigned Alt = 2;
constexpr unsigned Ctrl = 4;

constexpr std::string_view PasteEnd = "\x1b[201~";
// Longer sequences are not keys; dropping them keeps garbage from piling up.
constexpr std::size_t MaxSequence = 32;

struct KeySeq {
  std::string_view Seq;  // after ESC, in canonical form: parameters other than the key number removed
  std::string_view Name;
  unsigned Mods;
};

// xterm, VT220, rxvt and the linux console. Modifier parameters ("[1;5A", "[3;2~", "O5P") are
// taken off before the lookup and added to the entry's own modifiers.
constexpr KeySeq Sequences[] = {
    {"[A", "up", 0},       {"[B", "down", 0},    {"[C", "right", 0},   {"[D", "left", 0},     {"[H", "home", 0},
    {"[F", "end", 0},      {"[Z", "tab", Shift}, {"[P", "f1", 0},      {"[Q", "f2", 0},       {"[R", "f3", 0},
    {"[S", "f4", 0},       {"OA", "up", 0},      {"OB", "down", 0},    {"OC", "right", 0},    {"OD", "left", 0},
    {"OH", "home", 0},     {"OF", "end", 0},     {"OP", "f1", 0},      {"OQ", "f2", 0},       {"OR", "f3", 0},
    {"OS", "f4", 0},       {"OM", "enter", 0},   {"[1~", "home", 0},   {"[2~", "insert", 0},  {"[3~", "delete", 0},
    {"[4~", "end", 0},     {"[5~", "pgup", 0},   {"[6~", "pgdown", 0}, {"[7~", "home", 0},    {"[8~", "end", 0},
    {"[11~", "f1", 0},     {"[12~", "f2", 0},    {"[13~", "f3", 0},    {"[14~", "f4", 0},     {"[15~", "f5", 0},
    {"[17~", "f6", 0},     {"[18~", "f7", 0},    {"[19~", "f8", 0},    {"[20~", "f9", 0},     {"[21~", "f10", 0},
    {"[23~", "f11", 0},    {"[24~", "f12", 0},   {"[[A", "f1", 0},     {"[[B", "f2", 0},      {"[[C", "f3", 0},
    {"[[D", "f4", 0},      {"[[E", "f5", 0},     {"[a", "up", Shift},  {"[b", "down", Shift}, {"[c", "right", Shift},
    {"[d", "left", Shift}, {"Oa", "up", Ctrl},   {"Ob", "down", Ctrl}, {"Oc", "right", Ctrl}, {"Od", "left", Ctrl},
};

const KeySeq* lookup(std::string_view seq) {
  for (const KeySeq& k : Sequences) {
    if (k.Seq == seq) return &k;
  }
  return nullptr;
}

Input named(std::string_view base, unsigned mods) {
  Input in;
  if ((mods & Alt) != 0) in.Text += "alt+";
  if ((mods & Ctrl) != 0) in.Text += "ctrl+";
  if ((mods & Shift) != 0) in.Text += "shift+";
  in.Text += base;
  in.Alt = (mods & Alt) != 0;
  return in;
}

// The xterm modifier parameter is 1 + a bit set (shift 1, alt 2, ctrl 4, meta 8); meta counts as alt.
unsigned modsFromParam(unsigned long p) {
  if (p < 2 || p > 16) return 0;
  unsigned bits = static_cast<unsigned>(p - 1);
  unsigned mods = bits & (Shift | Alt | Ctrl);
  if ((bits & 8) != 0) mods |= Alt;
  return mods;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Splits "a;b" into numbers; false when the parameters hold anything but digits and ';'.
bool parseParams(std::string_view p, std::vector<unsigned long>& out) {
  out.clear();
  if (p.empty()) return true;
  unsigned long cur = 0;
  bool any = false;
  for (char c : p) {
    if (c == ';') {
      out.push_back(any ? cur : 1);
      cur = 0;
      any = false;
    } else if (isDigit(c)) {
      if (cur < 100000) cur = cur * 10 + static_cast<unsigned long>(c - '0');
      any = true;
    } else {
      return false;
    }
  }
  out.push_back(any ? cur : 1);
  return true;
}

enum class SeqStatus { Incomplete, Invalid, Complete };

struct SeqResult {
  SeqStatus Status = SeqStatus::Invalid;
  std::size_t Len = 0;  // bytes after ESC: consumed for Complete, the valid prefix for Invalid
  bool HasKey = false;
  bool PasteStart = false;
  Input Key;
};

// s starts right after an ESC with '[' or 'O'.
SeqResult parseSequence(std::string_view s) {
  SeqResult r;
  if (s[0] == 'O') {
    std::size_t j = 1;
    while (j < s.size() && isDigit(s[j]) && j < 4) ++j;
    if (j >= s.size()) {
      r.Status = j < 4 ? SeqStatus::Incomplete : SeqStatus::Invalid;
      r.Len = j;
      return r;
    }
    char fin = s[j];
    if (fin < 0x40 || fin > 0x7e) {
      r.Len = j;
      return r;
    }
    r.Status = SeqStatus::Complete;
    r.Len = j + 1;
    unsigned long mod = 1;
    if (j > 1) {
      std::vector<unsigned long> ps;
      if (parseParams(s.substr(1, j - 1), ps)) mod = ps.back();
    }
    std::string canon = "O";
    canon += fin;
    if (const KeySeq* k = lookup(canon)) {
      r.HasKey = true;
      r.Key = named(k->Name, k->Mods | modsFromParam(mod));
    }
    return r;
  }

  // CSI. The linux console's function keys are "[[" and one letter.
  if (s.size() >= 2 && s[1] == '[') {
    if (s.size() < 3) {
      r.Status = SeqStatus::Incomplete;
      r.Len = 2;
      return r;
    }
    r.Status = SeqStatus::Complete;
    r.Len = 3;
    if (const KeySeq* k = lookup(s.substr(0, 3))) {
      r.HasKey = true;
      r.Key = named(k->Name, k->Mods);
    }
    return r;
  }
  std::size_t j = 1;
  while (j < s.size() && s[j] >= 0x30 && s[j] <= 0x3f) ++j;
  std::size_t paramEnd = j;
  // rxvt ends its modified keys with '$' (shift), which is an intermediate byte elsewhere.
  bool rxvtShift = j < s.size() && s[j] == '$';
  if (!rxvtShift) {
    while (j < s.size() && s[j] >= 0x20 && s[j] <= 0x2f) ++j;
  }
  if (j >= s.size()) {
    r.Status = j < MaxSequence ? SeqStatus::Incomplete : SeqStatus::Invalid;
    r.Len = j;
    return r;
  }
  char fin = s[j];
  if (!rxvtShift && (fin < 0x40 || fin > 0x7e)) {
    r.Len = j;
    return r;
  }
  r.Status = SeqStatus::Complete;
  r.Len = j + 1;
  if (j != paramEnd && !rxvtShift) return r;  // intermediates: not a key

  std::vector<unsigned long> ps;
  if (!parseParams(s.substr(1, paramEnd - 1), ps)) return r;
  std::string canon = "[";
  unsigned extra = 0;
  unsigned long mod = 1;
  if (fin == '~' || rxvtShift || fin == '^' || fin == '@') {
    if (ps.empty()) return r;
    if (ps[0] == 200 && fin == '~' && ps.size() == 1) {
      r.PasteStart = true;
      return r;
    }
    canon += std::to_string(ps[0]);
    canon += '~';
    if (ps.size() >= 2) mod = ps[1];
    if (rxvtShift) extra = Shift;
    if (fin == '^') extra = Ctrl;
    if (fin == '@') extra = Ctrl | Shift;
  } else {
    canon += fin;
    if (ps.size() >= 2) mod = ps.back();
  }
  if (const KeySeq* k = lookup(canon)) {
    r.HasKey = true;
    r.Key = named(k->Name, k->Mods | extra | modsFromParam(mod));
  }
  return r;
}

// Length of the UTF-8 character at the start of s: >0 valid, 0 cut off, -1 invalid first byte.
int utf8Len(std::string_view s) {
  auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  std::uint8_t c = b(0);
  int n = 0;
  std::uint32_t cp = 0;
  if (c < 0x80) return 1;
  if (c >= 0xc2 && c <= 0xdf) {
    n = 2;
    cp = c & 0x1f;
  } else if (c >= 0xe0 && c <= 0xef) {
    n = 3;
    cp = c & 0x0f;
  } else if (c >= 0xf0 && c <= 0xf4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return -1;
  }
  for (int i = 1; i < n; ++i) {
    if (static_cast<std::size_t>(i) >= s.size()) return 0;
    if ((b(i) & 0xc0) != 0x80) return -1;
    cp = (cp << 6) | (b(i) & 0x3f);
    // Reject overlong forms and surrogates as soon as the second byte shows them.
    if (i == 1) {
      if (n == 3 && (cp < 0x20 || (cp >= 0x360 && cp <= 0x37f))) return -1;
      if (n == 4 && (cp < 0x10 || cp > 0x10f)) return -1;
    }
  }
  return n;
}

// Keys of single control bytes, as a player names them.
std::string_view controlName(std::uint8_t c) {
  static const char* const names[32] = {
      "ctrl+@", "ctrl+a", "ctrl+b", "ctrl+c", "ctrl+d", "ctrl+e", "ctrl+f",  "ctrl+g", "backspace", "tab",    "enter",
      "ctrl+k", "ctrl+l", "enter",  "ctrl+n", "ctrl+o", "ctrl+p", "ctrl+q",  "ctrl+r", "ctrl+s",    "ctrl+t", "ctrl+u",
      "ctrl+v", "ctrl+w", "ctrl+x", "ctrl+y", "ctrl+z", "esc",    "ctrl+\\", "ctrl+]", "ctrl+^",    "ctrl+_",
  };
  if (c < 32) return names[c];
  return "backspace";  // 0x7f
}

// One key that is neither ESC nor starts with it. Returns bytes used; 0 when cut off; the key's
// Text stays empty for a dropped invalid byte.
std::size_t plainKey(std::string_view s, bool settle, Input& key) {
  auto c = static_cast<std::uint8_t>(s[0]);
  if (c < 0x20 || c == 0x7f) {
    key.Text = controlName(c);
    return 1;
  }
  int n = utf8Len(s);
  if (n == 0) return settle ? 1 : 0;
  if (n < 0) return 1;
  key.Text = std::string(s.substr(0, static_cast<std::size_t>(n)));
  key.Runes = key.Text;
  return static_cast<std::size_t>(n);
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, Clock::time_point now, std::vector<Input>& out) {
  if (bytes.empty()) return;
  buf_.append(bytes);
  last_ = now;
  decode(false, out);
}

void KeyDecoder::Expire(Clock::time_point now, std::vector<Input>& out) {
  auto deadline = Deadline();
  if (deadline && now >= *deadline) decode(true, out);
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::Deadline() const {
  if (inPaste_) return last_ + PasteStall;
  if (buf_.empty()) return std::nullopt;
  return last_ + EscTimeout;
}

void KeyDecoder::finishPaste(std::vector<Input>& out) {
  inPaste_ = false;
  std::string text = CleanPastedText(paste_);
  paste_.clear();
  if (text.empty()) return;
  Input in;
  in.Type = Input::Kind::Paste;
  in.Text = std::move(text);
  out.push_back(std::move(in));
}

void KeyDecoder::decode(bool settle, std::vector<Input>& out) {
  std::size_t i = 0;
  while (i < buf_.size()) {
    if (inPaste_) {
      std::string_view rest = std::string_view(buf_).substr(i);
      std::size_t end = rest.find(PasteEnd);
      std::size_t take = end;
      if (end == std::string_view::npos) {
        // Hold back what may be the start of the end marker.
        take = rest.size();
        std::size_t esc = rest.rfind('\x1b');
        if (!settle && esc != std::string_view::npos && rest.size() - esc < PasteEnd.size() &&
            PasteEnd.substr(0, rest.size() - esc) == rest.substr(esc)) {
          take = esc;
        }
      }
      if (paste_.size() < MaxPaste) paste_.append(rest.substr(0, std::min(take, MaxPaste - paste_.size())));
      if (end != std::string_view::npos) {
        i += end + PasteEnd.size();
        finishPaste(out);
        continue;
      }
      i += take;
      if (settle) finishPaste(out);
      break;
    }
    std::size_t n = decodeOne(std::string_view(buf_).substr(i), settle, out);
    if (n == 0) break;
    i += n;
  }
  buf_.erase(0, i);
  if (settle && inPaste_ && buf_.empty()) {
    // A stalled paste: what arrived so far is all there is.
    finishPaste(out);
  }
}

std::size_t KeyDecoder::decodeOne(std::string_view s, bool settle, std::vector<Input>& out) {
  if (s[0] == '\x1b') return decodeEsc(s, settle, out);
  Input key;
  std::size_t n = plainKey(s, settle, key);
  if (!key.Text.empty()) out.push_back(std::move(key));
  return n;
}

std::size_t KeyDecoder::decodeEsc(std::string_view s, bool settle, std::vector<Input>& out) {
  auto escKey = [&] {
    Input in;
    in.Text = "esc";
    out.push_back(std::move(in));
    return std::size_t{1};
  };
  if (s.size() == 1) return settle ? escKey() : 0;

  if (s[1] == '[' || s[1] == 'O') {
    SeqResult r = parseSequence(s.substr(1));
    switch (r.Status) {
      case SeqStatus::Complete:
        if (r.PasteStart) {
          inPaste_ = true;
          paste_.clear();
        } else if (r.HasKey) {
          out.push_back(std::move(r.Key));
        }
        return 1 + r.Len;
      case SeqStatus::Incomplete:
        if (!settle) return 0;
        if (s.size() == 2) {
          // Nothing followed: the player typed alt+[ or alt+O.
          Input in;
          in.Text = std::string("alt+") + s[1];
          in.Alt = true;
          out.push_back(std::move(in));
          return 2;
        }
        return s.size();
      case SeqStatus::Invalid:
        return 1 + r.Len;
    }
  }

  if (s[1] == '\x1b') {
    // ESC ESC [ ... is how rxvt sends alt with a named key.
    if (s.size() == 2) return settle ? escKey() : 0;
    if (s[2] != '[' && s[2] != 'O') return escKey();
    SeqResult r = parseSequence(s.substr(2));
    if (r.Status == SeqStatus::Incomplete && !settle) return 0;
    if (r.Status != SeqStatus::Complete || r.PasteStart) return escKey();
    if (r.HasKey) {
      if (!r.Key.Alt) r.Key.Text = "alt+" + r.Key.Text;
      r.Key.Alt = true;
      out.push_back(std::move(r.Key));
    }
    return 2 + r.Len;
  }

  Input key;
  std::size_t n = plainKey(s.substr(1), settle, key);
  if (n == 0) return 0;
  if (key.Text.empty()) return escKey();
  key.Text = "alt+" + key.Text;
  key.Runes.clear();
  key.Alt = true;
  out.push_back(std::move(key));
  return 1 + n;
}

std::string CleanPastedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<std::uint8_t>(text[i]);
    if (c < 0x80) {
      if (c == '\r') {
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else if (c == '\n') {
        out += '\n';
      } else if (c == '\t') {
        out += ' ';
      } else if (c >= 0x20 && c != 0x7f) {
        out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    int n = utf8Len(text.substr(i));
    if (n <= 0) {
      ++i;
      continue;
    }
    // C1 controls are U+0080..U+009F, encoded C2 80..C2 9F.
    bool c1 = c == 0xc2 && static_cast<std::uint8_t>(text[i + 1]) < 0xa0;
    if (!c1) out.append(text.substr(i, static_cast<std::size_t>(n)));
    i += static_cast<std::size_t>(n);
  }
  return out;
}

}  // namespace platform::term
