#pragma once
// A single-line text input.
//
// The value is a sequence of grapheme clusters, so the cursor steps over a user-perceived
// character and wide characters take their two cells. Tabs and line breaks in typed, pasted or set
// text become a single space; pasted text is cleaned of control characters first.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "platform/widget/cursor.h"

namespace platform::widget {

enum class EchoMode { Normal, Password };

struct TextInputKeyMap {
  key::Binding CharacterForward;
  key::Binding CharacterBackward;
  key::Binding WordForward;
  key::Binding WordBackward;
  key::Binding DeleteWordBackward;
  key::Binding DeleteWordForward;
  key::Binding DeleteAfterCursor;
  key::Binding DeleteBeforeCursor;
  key::Binding DeleteCharacterBackward;
  key::Binding DeleteCharacterForward;
  key::Binding LineStart;
  key::Binding LineEnd;
  key::Binding Paste;
};

TextInputKeyMap DefaultTextInputKeyMap();

// Checks a whole value; an error text, or none when the value is fine.
using ValidateFunc = std::function<std::optional<std::string>(const std::string&)>;

class TextInput {
 public:
  TextInput();

  std::string Prompt;
  std::string Placeholder;
  EchoMode Echo = EchoMode::Normal;
  std::string EchoCharacter = "•";
  int CharLimit = 0;  // clusters; 0 means no limit
  // Cells for the value; the cursor takes one more cell after it. 0 means no limit.
  int Width = 0;
  style::Style PromptStyle;
  style::Style TextStyle;
  style::Style PlaceholderStyle = style::Style().Foreground("240");
  Cursor Cur;
  TextInputKeyMap KeyMap = DefaultTextInputKeyMap();
  // Run on every change; its result is kept in Err and never stops the change.
  ValidateFunc Validate;
  std::optional<std::string> Err;

  void SetValue(std::string_view value);
  [[nodiscard]] std::string Value() const { return text_; }
  [[nodiscard]] std::size_t Length() const { return starts_.size() - 1; }  // clusters
  void Reset();                                                            // empties the value

  [[nodiscard]] int Position() const { return pos_; }
  void SetCursor(int pos);
  void CursorStart();
  void CursorEnd();

  [[nodiscard]] bool Focused() const { return focus_; }
  // Accepts keys and shows the cursor; returns the cursor's blink command (callers may drop it).
  runtime::Cmd Focus();
  void Blur();

  // Sets Width and recomputes the visible part of the value.
  void SetWidth(int width);

  runtime::Cmd Update(const runtime::Msg& msg);
  [[nodiscard]] std::string View() const;

  // The first shown cluster; the window scrolls so that the cursor stays visible.
  [[nodiscard]] int Offset() const { return offset_; }

 private:
  [[nodiscard]] int count() const { return static_cast<int>(starts_.size()) - 1; }
  [[nodiscard]] std::string_view cluster(int i) const;
  // Puts clusters in place of the clusters [from, to).
  void replace(int from, int to, const std::vector<std::string>& clusters);
  void insert(std::string_view text);
  void setValueInternal(std::vector<std::string> clusters);
  void changed();
  void deleteRange(int from, int to);
  void wordBackward();
  void wordForward();
  void deleteWordBackward();
  void deleteWordForward();
  void handleOverflow();
  [[nodiscard]] int cellWidth(int i) const;
  [[nodiscard]] std::string shown(int i) const;
  [[nodiscard]] std::string placeholderView() const;

  // The value as one string and where each of its clusters starts, the end last: a key costs what it
  // changes and what is shown, never the length of the value.
  std::string text_;
  std::vector<std::size_t> starts_{0};
  int pos_ = 0;
  int offset_ = 0;
  bool focus_ = false;
};

// Reads the clipboard off the update loop and yields its text as a PasteMsg (empty on failure).
runtime::Cmd PasteFromClipboard();

// The cursor-blink start command; hosts return it when their inputs are initialised.
inline runtime::Cmd Blink() {
  return Cursor::BlinkStart();
}

}  // namespace platform::widget
