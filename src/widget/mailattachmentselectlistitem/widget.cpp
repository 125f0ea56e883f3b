#include "widget/mailattachmentselectlistitem/widget.h"

#include <algorithm>
#include <string>
#include <utility>

#include "internal/helper/format.h"
#include "internal/keybind/keybind.h"
#include "platform/key/key.h"
#include "platform/style/style.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::mailattachmentselectlistitem {

namespace rt = platform::runtime;
namespace kb = internal::keybind;
namespace st = platform::style;
namespace vt = velko::theme;
using platform::key::Matches;

Widget::Widget(Data d) : BaseFocusable(this), data(std::move(d)) {
  SetStyle(blurredStyle);
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  const auto* key = rt::As<rt::KeyMsg>(msg);
  if (key == nullptr) return {};
  const std::int64_t count = std::max<std::int64_t>(data.Count, 0);
  if (Matches(*key, kb::Left)) {
    data.Amount = std::max<std::int64_t>(data.Amount - 1, 0);
  } else if (Matches(*key, kb::ShiftLeft)) {
    data.Amount = std::max<std::int64_t>(internal::helper::Prev10Inc(data.Amount), 0);
  } else if (Matches(*key, kb::Right)) {
    data.Amount = data.Amount < count ? data.Amount + 1 : count;
  } else if (Matches(*key, kb::ShiftRight)) {
    data.Amount = std::min(internal::helper::Next10Inc(data.Amount), count);
  }
  return {};
}

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(velko::Size{size.Width, 4});
}

std::string Widget::Render() {
  const auto theme = velko::GetTheme();
  const int w = contentSize.Width;
  const auto [leftWidth, rightWidth] = velko::DivideSizeFull(w);
  const std::string amount = theme->Style(vt::StyleName).Render("< ") +
                             theme->Style(vt::StyleHighlight).Render(std::to_string(data.Amount)) +
                             theme->Style(vt::StyleName).Render(" >");
  const std::string right = theme->Style(vt::StyleSecondary).Render(std::to_string(data.Count)) + "\n" + amount;
  // A width of 0 would mean "no width" to the style: such a half stays empty.
  auto half = [](int width, st::Position align, const std::string& text) {
    return width > 0 ? st::Style().Width(width).AlignHorizontal(align).Render(text) : std::string{};
  };
  const std::string block =
      st::JoinHorizontal(st::Top, {half(leftWidth, st::Left, data.Name), half(rightWidth, st::Right, right)});
  st::Style s = style;
  s.Width(w).Height(contentSize.Height);
  return s.Render(block);
}

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::mailattachmentselectlistitem
