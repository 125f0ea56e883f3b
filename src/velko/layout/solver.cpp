#include "velko/layout/solver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace velko::layout {

namespace {

// The places of the elements of a kind, the most important first.
std::vector<std::size_t> byRank(const std::vector<Ask>& asks, auto&& wanted) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < asks.size(); ++i) {
    if (wanted(asks[i])) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&asks](std::size_t a, std::size_t b) { return asks[a].rank < asks[b].rank; });
  return order;
}

}  // namespace

Shares Solve(const std::vector<Ask>& asks, int height, int margin, bool stretch) {
  const std::size_t n = asks.size();
  Shares out;
  out.given.assign(n, 0);
  out.kept.assign(n, false);
  auto minOf = [&asks](std::size_t i) { return std::max(asks[i].min, 0); };
  auto preferredOf = [&asks, &minOf](std::size_t i) { return std::max(asks[i].preferred, minOf(i)); };

  // 1. Minimums: those that never go, then those that may, the most important first while their minimum fits.
  int used = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (asks[i].optional) continue;
    out.kept[i] = true;
    out.given[i] = minOf(i);
    used += minOf(i);
  }
  out.needed = used;
  for (const std::size_t i : byRank(asks, [](const Ask& a) { return a.optional; })) {
    if (asks[i].tooWide || used + minOf(i) > height) continue;
    out.kept[i] = true;
    out.given[i] = minOf(i);
    used += minOf(i);
  }
  int left = std::max(height - used, 0);

  // 2. Content toward its preferred size.
  for (const std::size_t i : byRank(asks, [](const Ask& a) { return a.kind == Kind::Content; })) {
    if (!out.kept[i]) continue;
    const int more = std::min(preferredOf(i) - out.given[i], left);
    out.given[i] += more;
    left -= more;
  }
  // 3. Decoration back to its whole form: a part of it would show blank rows inside it.
  for (const std::size_t i : byRank(asks, [](const Ask& a) { return a.kind == Kind::Decoration; })) {
    if (!out.kept[i]) continue;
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
      if (out.kept[i] && asks[i].kind == Kind::Content && preferredOf(i) > minOf(i)) {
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

}  // namespace velko::layout
