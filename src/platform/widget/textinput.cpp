/*
 * Implements a single-line text input that keeps its value as one byte string `text_`, with
 * `starts_` holding the byte offset where each grapheme cluster begins. Every edit goes through
 * `replace`, which keeps both in step. `insert` and `deleteRange` move the cursor `pos_` and call
 * `changed` to re-run validation. `Update` turns keys and pastes into these edits, then calls
 * `handleOverflow` to move the scroll start `offset_` so the cursor stays in view. `View` draws
 * only from `offset_` and relies on `handleOverflow` having already run.
 */
#include "platform/widget/textinput.h"

#include <algorithm>

#include "platform/clipboard/clipboard.h"
#include "platform/text/text.h"

namespace platform::widget {
namespace {

using key::Keys;

// Cleans typed, pasted or set text and turns line breaks into single spaces.
std::vector<std::string> SingleLine(std::string_view in) {
  // Each element is one cluster and so one cursor step; a line break left after cleaning is its
  // own cluster, so "a\nb" becomes ["a", " ", "b"].
  auto clusters = text::Graphemes(text::Clean(in));
  for (auto& c : clusters) {
    if (c == "\n") c = " ";
  }
  return clusters;
}

// Only a single space cluster separates words; every other cluster counts as part of a word.
bool IsSpace(std::string_view c) {
  return c == " ";
}

}  // namespace

TextInputKeyMap DefaultTextInputKeyMap() {
  return {
      .CharacterForward = Keys({"right", "ctrl+f"}),
      .CharacterBackward = Keys({"left", "ctrl+b"}),
      .WordForward = Keys({"alt+right", "ctrl+right", "alt+f"}),
      .WordBackward = Keys({"alt+left", "ctrl+left", "alt+b"}),
      .DeleteWordBackward = Keys({"alt+backspace", "ctrl+w"}),
      .DeleteWordForward = Keys({"alt+delete", "alt+d"}),
      .DeleteAfterCursor = Keys({"ctrl+k"}),
      .DeleteBeforeCursor = Keys({"ctrl+u"}),
      .DeleteCharacterBackward = Keys({"backspace", "ctrl+h"}),
      .DeleteCharacterForward = Keys({"delete", "ctrl+d"}),
      .LineStart = Keys({"home", "ctrl+a"}),
      .LineEnd = Keys({"end", "ctrl+e"}),
      .Paste = Keys({"ctrl+v"}),
  };
}

// The clipboard is read when the command runs, not when it is made; a failed read becomes an empty
// paste, and `insert` makes no change for that.
runtime::Cmd PasteFromClipboard() {
  return []() -> runtime::Msg { return runtime::PasteMsg{clipboard::Read().value_or("")}; };
}

TextInput::TextInput() = default;

// Cluster i spans bytes `starts_[i]` up to `starts_[i+1]`, so `starts_` keeps one more entry than
// there are clusters, and i must be below `count()`.
std::string_view TextInput::cluster(int i) const {
  const auto at = static_cast<std::size_t>(i);
  return std::string_view(text_).substr(starts_[at], starts_[at + 1] - starts_[at]);
}

// Replaces clusters [from, to) with the given ones. For "abc" with `starts_` [0,1,2,3], replace(1,
// 2, {"xy"}) gives "axyc", and the shift of 1 moves the later starts to [0,1,3,4].
void TextInput::replace(int from, int to, const std::vector<std::string>& clusters) {
  const auto f = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
  const std::size_t a = starts_[f], b = starts_[t];
  std::string bytes;
  std::vector<std::size_t> starts;
  starts.reserve(clusters.size());
  for (const auto& c : clusters) {
    starts.push_back(a + bytes.size());
    bytes += c;
  }
  text_.replace(a, b - a, bytes);
  starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(f), starts_.begin() + static_cast<std::ptrdiff_t>(t));
  starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(f), starts.begin(), starts.end());
  // Everything after moves by what the bytes grew or shrank (unsigned arithmetic wraps back correctly).
  const std::size_t shift = bytes.size() - (b - a);
  for (std::size_t i = f + starts.size(); i < starts_.size(); ++i) starts_[i] += shift;
}

// Resetting `starts_` to [0] makes the empty value that `replace(0, 0, …)` builds on; a value over
// `CharLimit` keeps only its first clusters.
void TextInput::setValueInternal(std::vector<std::string> clusters) {
  if (CharLimit > 0 && clusters.size() > static_cast<std::size_t>(CharLimit)) clusters.resize(CharLimit);
  text_.clear();
  starts_.assign(1, 0);
  replace(0, 0, clusters);
  pos_ = std::clamp(pos_, 0, count());
  changed();
}

void TextInput::SetValue(std::string_view value) {
  setValueInternal(SingleLine(value));
  // `setValueInternal` only clamps the cursor, so `SetValue` moves it to the end itself and then
  // scrolls.
  pos_ = count();
  handleOverflow();
}

void TextInput::Reset() {
  text_.clear();
  starts_.assign(1, 0);
  pos_ = 0;
  changed();
  handleOverflow();
}

void TextInput::changed() {
  // The whole byte value is checked after each change, and `Err` keeps whatever `Validate`
  // returns.
  if (Validate) Err = Validate(text_);
}

void TextInput::SetCursor(int pos) {
  pos_ = std::clamp(pos, 0, count());
  handleOverflow();
}

void TextInput::CursorStart() {
  SetCursor(0);
}

void TextInput::CursorEnd() {
  SetCursor(count());
}

runtime::Cmd TextInput::Focus() {
  focus_ = true;
  return Cur.Focus();
}

void TextInput::Blur() {
  focus_ = false;
  Cur.Blur();
}

void TextInput::SetWidth(int width) {
  Width = width;
  handleOverflow();
}

// Joining comes before the limit check, so a combining mark is accepted even at `CharLimit`,
// because it adds no cluster.
void TextInput::insert(std::string_view in) {
  auto add = SingleLine(in);
  // A combining mark typed on its own completes the character before the cursor.
  if (pos_ > 0 && !add.empty()) {
    if (auto joined = text::JoinCluster(cluster(pos_ - 1), add.front())) {
      replace(pos_ - 1, pos_, {std::move(*joined)});
      add.erase(add.begin());
      if (add.empty()) {
        changed();
        return;
      }
    }
  }
  if (CharLimit > 0) {
    // With `CharLimit` 5, a count of 3 and 4 clusters to add, room is 2 and only the first 2 are
    // inserted.
    auto room = static_cast<std::size_t>(std::max(0, CharLimit - count()));
    if (add.size() > room) add.resize(room);
  }
  if (add.empty()) return;
  replace(pos_, pos_, add);
  pos_ += static_cast<int>(add.size());
  changed();
}

// Clamping lets callers pass a range past the end; for example, deleting forward at the end
// becomes an empty range and changes nothing.
void TextInput::deleteRange(int from, int to) {
  from = std::clamp(from, 0, count());
  to = std::clamp(to, from, count());
  if (from == to) return;
  replace(from, to, {});
  // A cursor after the range moves left by the range's length; a cursor inside it goes to the
  // range's start.
  if (pos_ > to) {
    pos_ -= to - from;
  } else if (pos_ > from) {
    pos_ = from;
  }
  changed();
}

void TextInput::wordBackward() {
  // Steps back over spaces and then over the word, so for "ab cd  |" the cursor lands on "c" at
  // index 3.
  int i = pos_;
  while (i > 0 && IsSpace(cluster(i - 1))) --i;
  while (i > 0 && !IsSpace(cluster(i - 1))) --i;
  pos_ = i;
}

void TextInput::wordForward() {
  int n = count();
  int i = pos_;
  while (i < n && IsSpace(cluster(i))) ++i;
  while (i < n && !IsSpace(cluster(i))) ++i;
  pos_ = i;
}

void TextInput::deleteWordBackward() {
  int end = pos_;
  wordBackward();
  deleteRange(pos_, end);
}

void TextInput::deleteWordForward() {
  int start = pos_;
  wordForward();
  int end = pos_;
  // `wordForward` moved the cursor only to find the end; it goes back so a forward delete leaves
  // the cursor where it was.
  pos_ = start;
  deleteRange(start, end);
}

runtime::Cmd TextInput::Update(const runtime::Msg& msg) {
  // An unfocused input ignores every message, including blink ticks.
  if (!focus_) return {};
  if (const auto* paste = runtime::As<runtime::PasteMsg>(msg)) {
    insert(paste->Text);
    handleOverflow();
    return Cur.Reset();
  }
  const auto* k = runtime::As<runtime::KeyMsg>(msg);
  // Messages that are neither pastes nor keys go to the cursor, which handles its blink.
  if (k == nullptr) return Cur.Update(msg);

  const auto& km = KeyMap;
  int n = count();
  runtime::Cmd cmd;
  // The first binding that matches wins, so a key bound in two entries acts as the earlier one.
  if (k->Paste) {  // NOLINT(bugprone-branch-clone): a paste inserts before any binding is looked at
    insert(k->Runes);
  } else if (key::Matches(*k, km.DeleteWordBackward)) {
    deleteWordBackward();
  } else if (key::Matches(*k, km.DeleteCharacterBackward)) {
    if (pos_ > 0) deleteRange(pos_ - 1, pos_);
  } else if (key::Matches(*k, km.WordBackward)) {
    wordBackward();
  } else if (key::Matches(*k, km.CharacterBackward)) {
    pos_ = std::max(0, pos_ - 1);
  } else if (key::Matches(*k, km.WordForward)) {
    wordForward();
  } else if (key::Matches(*k, km.CharacterForward)) {
    pos_ = std::min(n, pos_ + 1);
  } else if (key::Matches(*k, km.LineStart)) {
    pos_ = 0;
  } else if (key::Matches(*k, km.LineEnd)) {
    pos_ = n;
  } else if (key::Matches(*k, km.DeleteCharacterForward)) {
    deleteRange(pos_, pos_ + 1);
  } else if (key::Matches(*k, km.DeleteWordForward)) {
    deleteWordForward();
  } else if (key::Matches(*k, km.DeleteAfterCursor)) {
    deleteRange(pos_, n);
  } else if (key::Matches(*k, km.DeleteBeforeCursor)) {
    deleteRange(0, pos_);
  } else if (key::Matches(*k, km.Paste)) {
    cmd = PasteFromClipboard();
  } else if (!k->Runes.empty() && !k->Alt) {
    insert(k->Runes);
  } else {
    return {};
  }
  handleOverflow();
  // `cmd` is empty unless the clipboard was asked for; the blink reset runs for every handled key.
  return runtime::Batch({cmd, Cur.Reset()});
}

int TextInput::cellWidth(int i) const {
  // Every cluster takes at least one cell; in password mode each cluster is as wide as the echo
  // character.
  if (i >= count()) return 1;  // the cell of a cursor at the end
  const std::string_view c = Echo == EchoMode::Password ? std::string_view(EchoCharacter) : cluster(i);
  return std::max(1, text::StringWidth(c));
}

std::string TextInput::shown(int i) const {
  if (i >= count()) return " ";
  std::string c(Echo == EchoMode::Password ? std::string_view(EchoCharacter) : cluster(i));
  // A cluster of only combining marks still gets the cell we counted for it.
  return text::StringWidth(c) == 0 ? c + " " : c;
}

void TextInput::handleOverflow() {
  int n = count();
  pos_ = std::clamp(pos_, 0, n);
  if (Width <= 0) {
    offset_ = 0;
    return;
  }
  // The window spans `Width + 1` cells, cursor cell included. With all cells 1 wide, `Width` 4,
  // three clusters, the cursor at the end and `offset_` 2, the pull-left loop goes back to 0,
  // since 4 cells fit in 5.
  const int avail = Width + 1;
  // Every cell is at least one wide, so no window holds more than avail clusters: a long value costs
  // no more than a short one.
  offset_ = std::clamp(offset_, std::max(0, pos_ + 1 - avail), pos_);
  // Cells from `offset_` through the cursor are summed, and cells are dropped from the left until
  // they fit.
  int used = 0;
  for (int i = offset_; i <= pos_; ++i) used += cellWidth(i);
  while (used > avail && offset_ < pos_) used -= cellWidth(offset_++);
  // Pull the window left while everything up to the end still fits, so no cells go to waste.
  int total = used;
  for (int i = pos_ + 1; i <= n && total <= avail; ++i) total += cellWidth(i);
  while (offset_ > 0 && total + cellWidth(offset_ - 1) <= avail) total += cellWidth(--offset_);
}

std::string TextInput::placeholderView() const {
  auto clusters = text::Graphemes(Placeholder);
  // The text gets the width left after the rendered prompt, at least 1; -1 means no limit.
  int avail = Width > 0 ? std::max(1, Width - style::Width(PromptStyle.Render(Prompt))) : -1;
  int total = 0;
  for (const auto& c : clusters) total += std::max(1, text::StringWidth(c));
  bool cut = avail >= 0 && total > avail;
  std::string first;
  std::string rest;
  int used = 0;
  for (std::size_t i = 0; i < clusters.size(); ++i) {
    int w = std::max(1, text::StringWidth(clusters[i]));
    // The first cluster is always kept because the cursor sits on it. When cut, one cell is kept
    // for "…": with avail 5, "abcdefg" shows "abcd…".
    if (i > 0 && avail >= 0 && used + w > (cut ? avail - 1 : avail)) break;
    (i == 0 ? first : rest) += clusters[i];
    used += w;
  }
  if (cut && used < avail) {
    rest += "…";
    ++used;
  }
  if (avail > used) rest.append(static_cast<std::size_t>(avail - used), ' ');

  std::string head;
  // A visible cursor draws the first placeholder cluster under itself; otherwise that cluster is
  // styled like the rest.
  if (Cur.Visible()) {
    Cursor c = Cur;
    c.SetChar(first);
    head = c.View();
  } else {
    head = PlaceholderStyle.Render(first);
  }
  return PromptStyle.Render(Prompt) + head + (rest.empty() ? "" : PlaceholderStyle.Render(rest));
}

std::string TextInput::View() const {
  if (text_.empty() && !Placeholder.empty()) return placeholderView();
  int n = count();
  // `avail` matches the `Width + 1` cells used by `handleOverflow`; -1 means everything after the
  // cursor is drawn.
  int avail = Width > 0 ? Width + 1 : -1;
  std::string before;
  std::string after;
  int used = 0;
  for (int i = offset_; i < pos_; ++i) {
    // A text scrolled out at the start shows "…" in its first cell, so the player knows there is more.
    const bool cutStart = i == offset_ && offset_ > 0;
    before += cutStart ? (cellWidth(i) > 1 ? "\u2026 " : "\u2026") : shown(i);
    used += cellWidth(i);
  }
  used += cellWidth(pos_);
  int end = pos_ + 1;
  while (end < n && (avail < 0 || used + cellWidth(end) <= avail)) used += cellWidth(end++);
  // A value cut at its end shows "…" in its last cell, unless it is being edited: then the cells round the
  // cursor matter more.
  const bool cutEnd = end < n && !focus_;
  while (cutEnd && end > pos_ + 1 && used + 1 > avail) used -= cellWidth(--end);
  for (int i = pos_ + 1; i < end; ++i) after += shown(i);
  // With no cell left past the cursor's, the "…" takes the cursor's own.
  const bool cutAtCursor = cutEnd && used + 1 > avail;
  if (cutEnd && !cutAtCursor) {
    after += "\u2026";
    ++used;
  }
  if (avail > used) after.append(static_cast<std::size_t>(avail - used), ' ');

  Cursor c = Cur;
  c.SetChar(cutAtCursor ? "\u2026" : shown(pos_));
  std::string out = PromptStyle.Render(Prompt);
  if (!before.empty()) out += TextStyle.Render(before);
  out += c.View();
  if (!after.empty()) out += TextStyle.Render(after);
  return out;
}

}  // namespace platform::widget
