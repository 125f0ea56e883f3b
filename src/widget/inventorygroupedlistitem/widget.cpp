/*
 * Draws one bank row with all its stacks merged, as two lines fitted to the content width: the
 * name with the total pieces on the first, and the localized stack count with the amount control
 * on the second. Render builds both lines itself with FitLine and overrides the base amount row's
 * drawing. leftText and rightText give the same content as two plain blocks for the base class's
 * halves. The amount is capped by maxAmount at Count.
 */
#include "widget/inventorygroupedlistitem/widget.h"

#include <string>
#include <vector>

#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::inventorygroupedlistitem {

namespace vt = velko::theme;

// Name over the localized stack line, not fitted to any width as Render's lines are.
std::string Widget::leftText() const {
  return data.Name + "\n" +
         velko::GetTheme()->Style(vt::StyleSecondary).Render(quaro::Lf("Stack count : %d", {data.StackCount}));
}

std::string Widget::Render() {
  // The number of stacks stays whole beside the amount control; its label gives way first ("Stack coun… 3").
  const platform::style::Style secondary = velko::GetTheme()->Style(vt::StyleSecondary);
  const std::string stacks = quaro::Format("%d", {data.StackCount});
  const std::string text = quaro::Lf("Stack count : %d", {data.StackCount});
  std::vector<platform::style::Piece> second;
  // The count is searched from the end, because the translated label may hold the same digits.
  // When it is found past the start, the label with its trailing blanks dropped becomes the
  // cuttable piece, and a blank plus everything from the count on stays whole. For example, "Stack
  // count : 3" gives at=14 and end=12, so the pieces are "Stack count :" and " 3".
  if (const std::size_t at = text.rfind(stacks); at != std::string::npos && at > 0) {
    const std::size_t end = text.find_last_not_of(' ', at - 1);
    second.push_back({.text = secondary.Render(text.substr(0, end == std::string::npos ? 0 : end + 1)), .cut = true});
    std::string count(1, ' ');
    count.append(text, at);
    second.push_back({.text = secondary.Render(count)});
  } else {
    // The count is missing or opens the line, so the whole line is one piece that may be cut.
    second.push_back({.text = secondary.Render(text), .cut = true});
  }
  second.push_back({.text = amountlistitem::Control(data.Amount), .right = true});
  const std::string first = platform::style::FitLine(
      {{.text = data.Name, .cut = true}, {.text = secondary.Render(quaro::Format("%d", {data.Count})), .right = true}},
      contentSize.Width);
  // A copy of the row's style, sized to the content, so the stored style is left unchanged.
  platform::style::Style frame = style;
  frame.Width(contentSize.Width).Height(contentSize.Height);
  return frame.Render(first + "\n" + platform::style::FitLine(second, contentSize.Width));
}

std::string Widget::rightText() const {
  return velko::GetTheme()->Style(vt::StyleSecondary).Render(quaro::Format("%d", {data.Count})) + "\n" +
         amountlistitem::Control(data.Amount);
}

// The item constructor the generic list calls for each Data.
std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::inventorygroupedlistitem
