#pragma once
// What an element is to the layout that shares rows among its elements (the solver in solver.h).

namespace velko::layout {

enum class Kind {
  Content,     // the screen's information; grows first
  Decoration,  // a header, bars, a rule, a field's frame: has shrunk forms (the least its minimum) and grows back
               // after the content
  Spacer,      // blank rows between elements: no minimum, served last
  Menu,        // content the player opened (a menu to choose from, the full help): it grows to its content before
               // the other elements of its rank and before an element that may go comes in, so what the player
               // asked for is not cut for what was there before
};

}  // namespace velko::layout
