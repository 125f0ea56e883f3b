#pragma once
// The row of one skill group in a skill-grouped selection screen: the group's name in a frame.
#include <concepts>
#include <cstddef>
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
class Widget : public velko::widget::widgetlist::BaseItem<Data<T>> {
 public:
  using velko::widget::widgetlist::BaseItem<Data<T>>::BaseItem;

  std::string Render() override {
    const std::string name = velko::GetTheme()->Style(velko::theme::StyleTitle).Render(this->data.SkillName);
    platform::style::Style s = this->style;
    s.Width(this->contentSize.Width).Height(this->contentSize.Height);
    return s.Render(name);
  }
  // One line inside the frame, whatever height is offered.
  void Resize(velko::Size size) override { velko::BaseWidget::Resize(velko::Size{size.Width, 3}); }
  [[nodiscard]] std::string FilterValue() const override { return this->data.SkillName; }
};

template <typename T>
std::unique_ptr<velko::widget::widgetlist::ListItem<Data<T>>> Constructor(const Data<T>& data) {
  return std::make_unique<Widget<T>>(data);
}

// Runs of neighbouring records of one skill form a group, in the records' order, named by name(record);
// each row starts as a copy of its record.
template <typename T, typename Record, typename Name>
requires std::derived_from<T, Record> std::vector<Data<T>> GroupBySkill(const std::vector<Record>& records, Name name) {
  std::vector<Data<T>> groups;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Record& record = records[i];
    if (i == 0 || record.Skill.ID != records[i - 1].Skill.ID) groups.push_back(Data<T>{{}, name(record)});
    T row;
    static_cast<Record&>(row) = record;
    groups.back().Items.push_back(std::move(row));
  }
  return groups;
}

}  // namespace widget::skillgrouplistitem
