#pragma once
// A multi-line text input with soft-wrapped lines, line numbers and a scrolling view.
//
// Lines are sequences of grapheme clusters, as in the single-line input. Pasted and typed text is
// cleaned of control characters (a tab becomes a space); line breaks split lines.
#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "platform/widget/cursor.h"

namespace platform::widget {

struct TextAreaKeyMap {
  key::Binding CharacterForward;
  key::Binding CharacterBackward;
  key::Binding WordForward;
  key::Binding WordBackward;
  key::Binding LineNext;
  key::Binding LinePrevious;
  key::Binding DeleteWordBackward;
  key::Binding DeleteWordForward;
  key::Binding DeleteAfterCursor;   // the rest of the line
  key::Binding DeleteBeforeCursor;  // the line before the cursor
  key::Binding InsertNewline;       // hosts replace it to leave "enter" to themselves
  key::Binding DeleteCharacterBackward;
  key::Binding DeleteCharacterForward;
  key::Binding LineStart;
  key::Binding LineEnd;
  key::Binding Paste;
  key::Binding InputBegin;
  key::Binding InputEnd;
  key::Binding CapitalizeWordForward;
  key::Binding LowercaseWordForward;
  key::Binding UppercaseWordForward;
  key::Binding TransposeCharacterBackward;
};

TextAreaKeyMap DefaultTextAreaKeyMap();

// One look of the text area; it has one for focused and one for blurred.
struct TextAreaStyle {
  style::Style Base;  // around the whole view
  style::Style CursorLine;
  style::Style CursorLineNumber;
  style::Style EndOfBuffer;
  style::Style LineNumber;
  style::Style Placeholder;
  style::Style Prompt;
  style::Style Text;
};

TextAreaStyle DefaultTextAreaFocusedStyle();
TextAreaStyle DefaultTextAreaBlurredStyle();

class TextArea {
 public:
  TextArea();

  std::string Prompt = "┃ ";
  std::string Placeholder;
  bool ShowLineNumbers = true;
  std::string EndOfBufferCharacter = " ";
  int CharLimit = 0;  // characters, a line break counting one; 0 means no limit
  int MaxHeight = 99;
  int MaxWidth = 500;
  TextAreaStyle FocusedStyle = DefaultTextAreaFocusedStyle();
  TextAreaStyle BlurredStyle = DefaultTextAreaBlurredStyle();
  Cursor Cur;
  TextAreaKeyMap KeyMap = DefaultTextAreaKeyMap();

  [[nodiscard]] std::string Value() const;  // lines joined by "\n"
  void SetValue(std::string_view value);    // replaces the text; the cursor goes to its end
  void InsertString(std::string_view text);
  void Reset();
  [[nodiscard]] int Length() const;  // characters, a line break counting one
  [[nodiscard]] int LineCount() const { return static_cast<int>(lines_.size()); }
  [[nodiscard]] int Line() const { return row_; }
  [[nodiscard]] int Column() const { return col_; }
  void SetCursor(int col);  // within the current line
  void CursorStart();
  void CursorEnd();
  void CursorUp();
  void CursorDown();
  void MoveToBegin();
  void MoveToEnd();

  [[nodiscard]] bool Focused() const { return focus_; }
  runtime::Cmd Focus();  // returns the cursor's blink command (callers may drop it)
  void Blur();

  // Total width: prompt, line numbers and at least one column of text, at most MaxWidth.
  void SetWidth(int width);
  [[nodiscard]] int Width() const { return width_; }
  // Rows shown, 1 .. MaxHeight.
  void SetHeight(int height);
  [[nodiscard]] int Height() const { return height_; }
  // Cells left for text on each row.
  [[nodiscard]] int TextWidth() const;
  [[nodiscard]] int ScrollYOffset() const { return yOffset_; }
  // The soft-wrapped rows, in order: the line and the clusters [start, end) of each (the last row of a
  // line also holds the cell after its end).
  [[nodiscard]] std::vector<std::array<int, 3>> WrappedRows() const;

  runtime::Cmd Update(const runtime::Msg& msg);
  [[nodiscard]] std::string View() const;

 private:
  struct Row {
    int line, start, end;  // clusters [start, end) of the line; the last row also holds the end cell
  };
  // A deque: typing at the start of a long line moves nothing.
  using LineCells = std::deque<std::string>;

  [[nodiscard]] const TextAreaStyle& look() const { return focus_ ? FocusedStyle : BlurredStyle; }
  // Where a row of a line begins: its first cluster, and how far the wrap had looked when it began.
  struct RowStart {
    int start, resume;
  };
  // A line's rows as last wrapped, and what has changed in the line since: the clusters before lo and
  // the last suffix clusters are as they were.
  struct Wrap {
    bool valid = false;
    bool complete = false;  // the rows reach the line's end
    int width = 0;
    int size = 0;
    int lo = 0;
    int suffix = 0;
    std::vector<RowStart> rows;
  };

  [[nodiscard]] int gutterWidth() const;
  // Brings a line's rows up to date, wrapping again only from the change on, until the rows meet the
  // old ones in the unchanged end or are enough for what is asked.
  void wrapLine(int line, int width, int want, int untilCol) const;
  // Notes a change of the line before it is made: removed clusters at at give way to added ones.
  void edited(int line, int at, int removed, int added);
  void lineInserted(int at);
  void lineErased(int at);
  // The rows from the first on: at least limit of them where there are that many, and with
  // throughCursor at least up to the cursor's row. Lines are wrapped only as far as that needs.
  [[nodiscard]] std::vector<Row> rows(int limit, bool throughCursor) const;
  [[nodiscard]] int cursorRow(const std::vector<Row>& rows) const;
  [[nodiscard]] int cellsBefore(const Row& r, int col) const;
  [[nodiscard]] int colAt(const Row& r, int x, bool lastOfLine) const;
  void keepCursorVisible();
  void insertLines(std::string_view text);
  void newline();
  void backspace();
  void deleteForward();
  void wordLeft();
  void wordRight();
  void deleteWordLeft();
  void deleteWordRight();
  void skipSpacesRight();
  enum class Case { Capital, Lower, Upper };
  void changeWordCase(Case c);
  void transpose();
  [[nodiscard]] std::string rowText(const Row& r, const style::Style& textStyle, int width) const;
  [[nodiscard]] std::string gutter(int line, bool first, bool cursorLine) const;
  [[nodiscard]] std::string placeholderView() const;

  std::vector<LineCells> lines_{LineCells{}};
  mutable std::vector<Wrap> wraps_{Wrap{}};  // one for each line
  int row_ = 0;
  int col_ = 0;
  int targetX_ = -1;  // cell column kept while moving up and down
  int width_ = 40;
  int height_ = 6;
  int yOffset_ = 0;
  bool focus_ = false;
};

}  // namespace platform::widget
