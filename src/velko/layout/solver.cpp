#include "velko/layout/solver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <tuple>
#include <utility>

namespace velko::layout {

namespace {

bool isContent(Kind kind) {
  return kind == Kind::Content || kind == Kind::Menu;
}

// The places of the elements of a kind, the most important first; among equals, a menu the player opened first,
// then the one that asks for fewer rows past its minimum (a wrapped help line before a text area that would take
// every row), then by place.
std::vector<std::size_t> byRank(const std::vector<Ask>& asks, auto&& wanted) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < asks.size(); ++i) {
    if (wanted(asks[i])) order.push_back(i);
  }
  auto growth = [&asks](std::size_t i) { return std::max(asks[i].preferred, asks[i].min) - std::max(asks[i].min, 0); };
  std::stable_sort(order.begin(), order.end(), [&asks, &growth](std::size_t a, std::size_t b) {
    if (asks[a].rank != asks[b].rank) return asks[a].rank < asks[b].rank;
    const bool menuA = asks[a].kind == Kind::Menu;
    if (menuA != (asks[b].kind == Kind::Menu)) return menuA;
    return growth(a) < growth(b);
  });
  return order;
}

// Whether an element that is not the one that fills went or got fewer rows than it asks for.
bool shortOfRows(const std::vector<Ask>& asks, const Shares& shares) {
  for (std::size_t i = 0; i < asks.size(); ++i) {
    const Ask& a = asks[i];
    if (a.kind == Kind::Spacer || a.fills) continue;
    if (!shares.kept[i] || shares.given[i] < a.preferred) return true;
  }
  return false;
}

// The rows an element's content asks for: its preferred size but the decoration it holds.
int contentRows(const Ask& a) {
  const int min = std::max(a.min, 0);
  const int preferred = std::max(a.preferred, min);
  return a.content < 0 ? preferred : std::clamp(a.content, min, preferred);
}

// The rows a stack lacks: those its minimums need past the height, then those its elements' content (but the one
// that fills) asks for past what they got, then the rest of what they ask for; the ones that went included.
std::tuple<int, int, int> lack(const std::vector<Ask>& asks, const Shares& shares, int height) {
  int content = 0;
  int asked = 0;
  for (std::size_t i = 0; i < asks.size(); ++i) {
    const Ask& a = asks[i];
    if (a.kind == Kind::Spacer || a.fills) continue;
    const int given = shares.kept[i] ? shares.given[i] : 0;
    content += std::max(contentRows(a) - given, 0);
    asked += a.preferred - given;
  }
  return {std::max(shares.needed - height, 0), content, asked};
}

}  // namespace

Widened SolveWidth(const std::vector<Ask>& narrow, const std::function<std::vector<Ask>()>& wideAsks, int height,
                   int margin, bool stretch, bool enterFirst) {
  Widened out{false, Solve(narrow, height, margin, stretch, enterFirst)};
  if (!wideAsks || (out.shares.Fits(height) && !shortOfRows(narrow, out.shares))) return out;
  const std::vector<Ask> wide = wideAsks();
  Shares wider = Solve(wide, height, margin, stretch, enterFirst);
  if (lack(wide, wider, height) < lack(narrow, out.shares, height)) out = Widened{true, std::move(wider)};
  return out;
}

Shares Solve(const std::vector<Ask>& asks, int height, int margin, bool stretch, bool enterFirst) {
  const std::size_t n = asks.size();
  Shares out;
  out.given.assign(n, 0);
  out.kept.assign(n, false);
  auto minOf = [&asks](std::size_t i) { return std::max(asks[i].min, 0); };
  auto preferredOf = [&asks, &minOf](std::size_t i) { return std::max(asks[i].preferred, minOf(i)); };
  auto contentOf = [&asks](std::size_t i) { return contentRows(asks[i]); };

  // 1. The minimums of the elements that never go.
  int used = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (asks[i].optional) continue;
    out.kept[i] = true;
    out.given[i] = minOf(i);
    used += minOf(i);
  }
  out.needed = used;
  int left = std::max(height - used, 0);

  // 2. The most important first: one that may go comes in at its minimum where that fits (else it goes), and
  //    content grows toward its preferred size. A lesser element comes in only on rows the greater ones leave, or,
  //    with enterFirst, every one that may go comes in before any content grows.
  bool hidden = false;
  const std::vector<std::size_t> ranked = byRank(asks, [](const Ask& a) { return a.kind != Kind::Spacer; });
  auto enter = [&](std::size_t i) {
    if (!asks[i].optional) return;
    if (asks[i].tooWide || minOf(i) > left) {
      // One too wide for the stack would not come in on any number of rows.
      hidden = hidden || !asks[i].tooWide;
      return;
    }
    out.kept[i] = true;
    out.given[i] = minOf(i);
    left -= minOf(i);
  };
  auto grow = [&](std::size_t i) {
    if (!out.kept[i] || !isContent(asks[i].kind)) return;
    // Toward its content alone: the decoration it holds waits until every element had its turn.
    const int more = std::min(contentOf(i) - out.given[i], left);
    out.given[i] += more;
    left -= more;
  };
  for (const std::size_t i : ranked) {
    enter(i);
    // A menu the player opened keeps its rows even from what enters first: it is what the player came for.
    if (!enterFirst || asks[i].kind == Kind::Menu) grow(i);
  }
  if (enterFirst) {
    for (const std::size_t i : ranked) grow(i);
  }
  // 3. Content by the decoration it holds (a field's frame inside it), which its own layout shares, the most
  //    important first and what fills last: what is left is less than any hidden element's minimum, so it cannot
  //    bring one in. Then decoration back to its whole form where that fits, what shrank last first: between its
  //    forms it would draw blank rows or more rows than it has (a header's bars are as tall as they are). Never
  //    while an element is hidden: the rows it would take are rows the hidden one lacks.
  for (const std::size_t i : ranked) {
    if (!out.kept[i] || !isContent(asks[i].kind)) continue;
    const int more = std::min(preferredOf(i) - out.given[i], left);
    out.given[i] += more;
    left -= more;
  }
  std::vector<std::size_t> decoration = byRank(asks, [](const Ask& a) { return a.kind == Kind::Decoration; });
  std::stable_sort(decoration.begin(), decoration.end(),
                   [&asks](std::size_t a, std::size_t b) { return asks[a].regrow < asks[b].regrow; });
  for (const std::size_t i : decoration) {
    if (hidden || !out.kept[i]) continue;
    const int more = preferredOf(i) - out.given[i];
    if (more > left) continue;
    out.given[i] += more;
    left -= more;
  }
  // 4. Spacers in their order, then the margin.
  for (std::size_t i = 0; i < n; ++i) {
    if (!out.kept[i] || asks[i].kind != Kind::Spacer) continue;
    const int more = std::min(preferredOf(i) - out.given[i], left);
    out.given[i] += more;
    left -= more;
  }
  out.margin = std::clamp(margin, 0, left);
  left -= out.margin;

  // 5. The rest to the element that fills, or to the flexible content by its preferred size; the last of them
  //    takes what rounding leaves.
  const auto fill = std::find_if(asks.begin(), asks.end(),
                                 [&out, &asks](const Ask& a) { return a.fills && out.kept[&a - &asks[0]]; });
  if (fill != asks.end()) {
    out.given[static_cast<std::size_t>(fill - asks.begin())] += left;
    left = 0;
  } else if (stretch && left > 0) {
    std::vector<std::size_t> flexible;
    int weights = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (out.kept[i] && isContent(asks[i].kind) && preferredOf(i) > minOf(i)) {
        flexible.push_back(i);
        weights += preferredOf(i);
      }
    }
    const int pool = left;
    for (std::size_t k = 0; k < flexible.size(); ++k) {
      const std::size_t i = flexible[k];
      const int more = k + 1 == flexible.size()
                           ? left
                           : static_cast<int>(std::lround(static_cast<double>(pool) * preferredOf(i) / weights));
      out.given[i] += std::min(more, left);
      left -= std::min(more, left);
    }
  }
  out.unused = left;
  return out;
}

int ContentWidth(int width, int margin, int minWidth, int preferredWidth) {
  Ask content;
  content.min = minWidth;
  content.preferred = preferredWidth;
  content.fills = true;
  return Solve({content}, width, margin).given.front();
}

}  // namespace velko::layout
