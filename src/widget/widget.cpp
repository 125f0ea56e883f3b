#include "widget/widget.h"

#include <utility>

#include "quaro/quaro.h"

namespace widget {

velko::layout::GiveWay GiveWay(std::vector<velko::RenderablePtr> order) {
  return velko::layout::GiveWay{std::move(order), [](velko::Size needed) {
                                  return quaro::Lf(
                                      "The window is too small: this screen needs at least %d columns and %d rows.",
                                      {needed.Width, needed.Height});
                                }};
}

}  // namespace widget
