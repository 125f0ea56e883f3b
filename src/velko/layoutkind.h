#pragma once
// What an element is to the layout that shares rows among its elements (the solver in solver.h).

namespace velko::layout {

enum class Kind {
  Content,     // the screen's information; grows first
  Decoration,  // a header, bars, a rule, a field's frame: has shrunk forms (the least its minimum) and grows back
               // after the content
  Spacer,      // blank rows between elements: no minimum, served last
};

}  // namespace velko::layout
