#pragma once
// The one rule by which a stack of elements shares its rows (or a row of panels its columns). Layouts describe
// their elements to it and hand out what it answers; no layout decides sizes by cases of its own.
//
// Every element has a minimum (what the screen needs of it to work, never read from its data), a preferred size
// (what its data fills at the width it is given), a kind and a rank. One pass shares the rows:
//   1. every element that never goes gets its minimum;
//   2. the most important first, an element that may go comes in at its minimum where that fits, else it goes
//      whole; content grows toward its preferred size (so a lesser element comes in only on the rows the greater
//      ones leave, and one that went comes back as soon as they leave its minimum), toward its content alone; a
//      menu the player opened grows there even where the elements that may go enter before any content grows;
//   3. content grows by the decoration it holds (a field's frame inside it) as far as the rows go, what fills last;
//      then decoration grows back to its whole form where that fits, in the reverse of the order it shrinks in, and
//      only while no element is hidden;
//   4. spacers, then margins, get what is left, up to their own size;
//   5. what is left after that goes to the element that fills (a list takes the rest of the screen), or, with
//      stretch, to the flexible content by its preferred size.
// The size below which the stack cannot work is the sum of the minimums of the elements that never go.
#include <functional>
#include <vector>

#include "velko/layoutkind.h"

namespace velko::layout {

struct Ask {
  int min = 0;
  int preferred = 0;
  // Content: the rows of its preferred size its content asks for (below 0, all of them); the rest is decoration it
  // holds (a field's frame), grown after every element's content and before the decoration.
  int content = -1;
  Kind kind = Kind::Content;
  // Importance among the elements of its stack, 0 the most important; ties go by place.
  int rank = 0;
  // Decoration: its turn to grow back, 0 first (what shrank last grows back first); ties go by rank.
  int regrow = 0;
  // It may go whole when its minimum cannot be had; an element that never goes is part of the stack's minimum.
  bool optional = false;
  // It takes the rows left once everything else has what it asks for.
  bool fills = false;
  // Its minimum width is more than the stack has: one that may go does.
  bool tooWide = false;
};

struct Shares {
  std::vector<int> given;  // per element; 0 for one that went
  std::vector<bool> kept;
  int margin = 0;  // of the margin asked, the rows it got
  int needed = 0;  // the sum of the minimums of the elements that never go
  // Rows given to no element nor margin: the stack is shorter than its area.
  int unused = 0;
  [[nodiscard]] bool Fits(int height) const { return needed <= height; }
};

// Shares height among the elements; margin is the most the margin around them may take. Without stretch, rows
// past every preferred size and the margin stay unused (the stack is as tall as its parts).
// With enterFirst, step 2 brings in every element that may go at its minimum before any content grows, but for a
// menu ranked above it.
[[nodiscard]] Shares Solve(const std::vector<Ask>& asks, int height, int margin = 0, bool stretch = false,
                           bool enterFirst = false);

// The width a stack is drawn at and its shares there.
struct Widened {
  bool wide = false;
  Shares shares;
};

// Shares height at the narrow width, or at the wide one where the stack cannot work or an element (but the one that
// fills) is short of rows at the narrow width and it lacks fewer rows at the wide one: first the rows its minimums
// need past the height, then the rows its elements' content asks for past those they get (a long key help wraps
// into fewer lines there, a full help shows every key in more columns), then the rest of what they ask for. wideAsks
// gives the same elements' asks at the wide width; it is called only then, and an empty one keeps the narrow width.
[[nodiscard]] Widened SolveWidth(const std::vector<Ask>& narrow, const std::function<std::vector<Ask>()>& wideAsks,
                                 int height, int margin = 0, bool stretch = false, bool enterFirst = false);

// The columns a stack's content gets of width beside a side margin of at most margin columns, shared the way rows
// are: its minimum first, then toward its preferred width, the margin last; the content takes what the margin
// leaves. Below the minimum it is the minimum.
[[nodiscard]] int ContentWidth(int width, int margin, int minWidth, int preferredWidth);

}  // namespace velko::layout
