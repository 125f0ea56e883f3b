#pragma once
// For tests: what the vertical layouts (and boxed fields drawn in one row) gave up in the frames they drew.
#include <string>
#include <typeinfo>
#include <vector>

namespace velko::layout::detail {

// What the vertical layouts gave up in the frames drawn while RecordShortfalls is on, one entry for each layout
// that kept rows blank (margin rows and spacers), drew an element shorter than it asked for or hid it, or kept
// decoration above its minimum. Tests read it
// to find rows left blank while content is cut or hidden; the layout itself knows which element got less, which a
// frame's text cannot tell. Off, it costs a test per layout drawn.
struct Shortfall {
  struct Element {
    std::string type;  // the element's type, as the compiler names it
    int min = 0;
    int preferred = 0;
    int given = 0;
    bool hidden = false;
    bool decoration = false;  // grows back whole: blank rows fewer than it lacks cannot serve it
    bool field = false;       // a boxed field drawn one row high, as the field notes itself (velko/boxedfield.h)
  };
  int blankRows = 0;
  int marginRows = 0;  // of blankRows, the stack's margin
  std::vector<Element> shortOnes;
  // With some short: the elements of the same layout that could shrink and sit at their preferred height while
  // content that gives way no sooner is short.
  std::vector<Element> roomy;
  // The rows its decoration holds beyond its minimum, short or not: they could serve content hidden in a stack
  // around it.
  int decorationExtra = 0;
  // Every element it kept has its minimum and no row of it is blank: what it hid would come in only below a
  // minimum, such as that of a row of columns as tall as its tallest (the others' decoration holds rows there
  // that no element of this stack could have).
  bool atMinimum = false;
  // The columns of side margin it kept beside its content (both sides together).
  int marginColumns = 0;
};
inline bool RecordShortfalls = false;
inline std::vector<Shortfall> Shortfalls;
// What a stack being drawn keeps beside its elements: its blank rows (margin and spacers, and unused rows where
// they are its own) and the rows its decoration holds beyond its minimum.
struct Kept {
  int blankRows = 0;
  int marginRows = 0;
  int decorationExtra = 0;
};
// The stacks being drawn while RecordShortfalls is on, the outermost first: an element drawn now is inside each.
inline std::vector<Kept> Drawing;
// A text viewer (a log, a mail's text, a message) drawn in fewer rows than its whole text takes, as it notes itself
// when drawn, with what the stacks around it kept meanwhile: rows that its text would have filled. A viewer judges
// by its text, not by what it asks for, so one that asks too little is seen too.
struct ShortText {
  std::string type;
  int rows = 0;      // the rows its text got
  int textRows = 0;  // the rows its whole text takes at the width it was drawn
  std::vector<Kept> around;
};
inline std::vector<ShortText> ShortTexts;
// Callers test RecordShortfalls first where the text's rows cost a measuring.
template <typename Viewer>
void NoteText(const Viewer& viewer, int rows, int textRows) {
  if (RecordShortfalls && rows < textRows) ShortTexts.push_back({typeid(viewer).name(), rows, textRows, Drawing});
}
// The rows status lines drew blank, having no message: theirs by the screen's rule, not rows kept from others.
inline int StatusBlankRows = 0;
// The messages status lines drew: a key clears them, which a test telling frames apart allows for.
inline std::vector<std::string> StatusShown;

}  // namespace velko::layout::detail
