/*
 * Wraps the given elements in a GiveWay layout whose short-window sentence comes from
 * velko::TooSmallView.
 */
#include "widget/widget.h"

#include <utility>

#include "velko/toosmall.h"

namespace widget {

velko::layout::GiveWay GiveWay(std::vector<velko::RenderablePtr> order) {
  return velko::layout::GiveWay{std::move(order), [](velko::Size needed) {
                                  // When the hook is unset, the sentence is empty.
                                  return velko::TooSmallView ? velko::TooSmallView(needed) : std::string();
                                }};
}

}  // namespace widget
