/*
 * Draws travel rows. FeatureNames joins a location's features, and DrawFeatures styles that text
 * once per record. RenderDestination stacks four lines inside the row's frame at the content
 * width: the name with a right-hand cell, then biome, type and features. FilterText builds the
 * plain search string, and the direct-journey Widget supplies only the duration cell.
 */
#include "widget/travellistitem/widget.h"

#include "internal/helper/format.h"
#include "internal/style/style.h"
#include "platform/style/style.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::travellistitem {

namespace api = core::data::api;
namespace st = platform::style;
namespace th = velko::theme;

std::string FeatureNames(const api::LocationResponse& location) {
  std::string names;
  for (const auto& feature : location.Features) {
    if (!names.empty()) names += " • ";
    names += feature.Name;
  }
  return names;
}

std::string DrawFeatures(const std::string& featureNames) {
  return velko::GetTheme()->Style(th::StyleSecondary).Render(featureNames);
}

std::string RenderDestination(const api::LocationResponse& destination, const std::string& rightCell,
                              const std::string& featuresList, int contentWidth, st::Style frame) {
  const auto theme = velko::GetTheme();
  // The content width is split between the name and the right-hand cell; the cell is right-aligned
  // so its text ends at the row's right edge.
  const auto [nameWidth, cellWidth] = velko::DivideSizeFull(contentWidth);
  const std::string name = theme->Style(th::StyleName).Width(nameWidth).Render(destination.Name);
  const std::string right = theme->Style(th::StyleText).Width(cellWidth).AlignHorizontal(st::Right).Render(rightCell);
  const std::string lines[] = {
      st::JoinHorizontal(st::Center, {name, right}),
      internal::style::LocationBiomeStyle(destination.Biome.Code).Render(destination.Biome.Name),
      theme->Style(th::StyleMuted).Render(destination.Type.Name),
      featuresList,
  };
  // frame is taken by value, so setting its width here leaves the row's own style untouched.
  return frame.Width(contentWidth).Render(lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3]);
}

std::string FilterText(const api::LocationResponse& destination, const std::string& featureNames) {
  return destination.Name + "-" + destination.Continent.Name + "-" + destination.Biome.Name + "-" +
         destination.Type.Name + "-" + featureNames;
}

std::string Widget::rightCell() const {
  return internal::helper::HoursDecFormat(data.Duration);
}

std::unique_ptr<velko::widget::widgetlist::ListItem<api::TravelResponse>> Constructor(
    const api::TravelResponse& travel) {
  return std::make_unique<Widget>(travel);
}

}  // namespace widget::travellistitem
