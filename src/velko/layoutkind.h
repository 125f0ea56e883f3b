#pragma once
// What an element is to the layout that shares rows among its elements (the solver in solver.h).

namespace velko::layout {

enum class Kind {
  Content,     // the screen's information; grows first
  Decoration,  // a header, bars, a rule, a field's frame: has shrunk forms (the least its minimum) and grows back
               // after the content
  Spacer,      // blank rows between elements: no minimum, served last
  Menu,        // content the player opened to choose from: it grows to its whole size before an element that may go
               // comes in, so what the player asked for is not cut for what was there before
};

}  // namespace velko::layout
