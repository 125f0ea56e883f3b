#pragma once
// A direct journey in the travel list: the destination's name with the duration, its biome, its
// type and its features, in a frame. The relay row shares everything here but the duration cell.
#include <memory>
#include <string>
#include <utility>

#include "core/data/api/world.h"
#include "platform/style/style.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"

namespace widget::travellistitem {

// The feature names joined with " • ", skipping the separator while nothing stands before it.
std::string FeatureNames(const core::data::api::LocationResponse& location);
// The feature names as the row draws them.
std::string DrawFeatures(const std::string& featureNames);
// The four framed lines of a destination; rightCell goes opposite the name on the first line.
std::string RenderDestination(const core::data::api::LocationResponse& destination, const std::string& rightCell,
                              const std::string& featuresList, int contentWidth, platform::style::Style frame);
// What the filter searches: the plain names, the continent included though it is not drawn.
std::string FilterText(const core::data::api::LocationResponse& destination, const std::string& featureNames);

template <typename T>
class Row : public velko::widget::widgetlist::BaseItem<T> {
 public:
  explicit Row(T record) : velko::widget::widgetlist::BaseItem<T>(std::move(record)) { describe(); }

  void UpdateData(T record) override {
    velko::widget::widgetlist::BaseItem<T>::UpdateData(std::move(record));
    describe();
  }
  // Keeps the width; the height follows the features line, whatever height is offered.
  void Resize(velko::Size size) override;
  std::string Render() override {
    return RenderDestination(this->data.DestLocation, rightCell(), featuresList, this->contentSize.Width, this->style);
  }
  // Plain text: styling codes in it would let a typed "3" or "m" match every row.
  [[nodiscard]] std::string FilterValue() const override { return FilterText(this->data.DestLocation, featureNames); }

 protected:
  [[nodiscard]] virtual std::string rightCell() const = 0;

 private:
  void describe() {
    featureNames = FeatureNames(this->data.DestLocation);
    featuresList = DrawFeatures(featureNames);
  }

  std::string featureNames;
  // featureNames drawn, built once per record.
  std::string featuresList;
};

template <typename T>
void Row<T>::Resize(velko::Size size) {
  int breaks = 0;
  for (char c : featuresList) breaks += c == '\n' ? 1 : 0;
  velko::BaseWidget::Resize(velko::Size{size.Width, breaks + 6});
}

class Widget : public Row<core::data::api::TravelResponse> {
 public:
  using Row::Row;

 private:
  [[nodiscard]] std::string rightCell() const override;
};

// The item constructor handed to the travel list.
std::unique_ptr<velko::widget::widgetlist::ListItem<core::data::api::TravelResponse>> Constructor(
    const core::data::api::TravelResponse& travel);

}  // namespace widget::travellistitem
