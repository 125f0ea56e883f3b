#pragma once
// The row of one skill group in a skill-grouped selection screen: the group's name in a frame.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/style/style.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"
#include "velko/widget/widgetlist/widget.h"

namespace widget::skillgrouplistitem {

// A group without a name cannot be opened.
template <typename T>
struct Data {
  std::vector<T> Items;
  std::string SkillName;
};

template <typename T>
class Widget : public velko::BaseWidget,
               public velko::BaseFocusable,
               public velko::widget::widgetlist::ListItem<Data<T>> {
 public:
  explicit Widget(Data<T> data) : velko::BaseFocusable(this), data(std::move(data)) { SetStyle(blurredStyle); }

  std::string Render() override {
    const std::string name = velko::GetTheme()->Style(velko::theme::StyleTitle).Render(data.SkillName);
    platform::style::Style s = style;
    s.Width(contentSize.Width).Height(contentSize.Height);
    return s.Render(name);
  }
  // One line inside the frame, whatever height is offered.
  void Resize(velko::Size size) override { velko::BaseWidget::Resize(velko::Size{size.Width, 3}); }
  [[nodiscard]] std::string FilterValue() const override { return data.SkillName; }
  [[nodiscard]] Data<T> GetData() const override { return data; }
  void UpdateData(Data<T> d) override { data = std::move(d); }

 private:
  Data<T> data;
};

template <typename T>
std::unique_ptr<velko::widget::widgetlist::ListItem<Data<T>>> Constructor(const Data<T>& data) {
  return std::make_unique<Widget<T>>(data);
}

}  // namespace widget::skillgrouplistitem
