/*
 * Draws the location header in one of three forms and picks the fullest one that fits the height.
 * UpdateData fills the title lines into two renderables (with and without the rule) and the
 * description, then bumps version. Render tries Whole, then WithoutRule, measuring each through
 * height, and falls back to TitleOnly. height keeps each form's line count in measured until the
 * version, the size or the style changes.
 */
#include "widget/locationinfo/widget.h"

#include "internal/style/style.h"
#include "internal/theme/theme.h"
#include "platform/style/lines.h"
#include "quaro/quaro.h"
#include "velko/layout/vertical.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::locationinfo {

namespace st = platform::style;
namespace th = velko::theme;

Widget::Widget()
    : title(velko::NewSimpleRenderable("")),
      titleAlone(velko::NewSimpleRenderable("")),
      description(velko::NewSimpleRenderable("")) {
  const auto theme = velko::GetTheme();
  // Only title carries the rule. titleAlone copies its style and drops the bottom border, so
  // WithoutRule draws the same lines minus the rule.
  title->Style = theme->Style(internal::theme::StyleSubtitleRule).AlignHorizontal(st::Center);
  title->SizeConstraint = true;
  titleAlone->Style = title->Style;
  titleAlone->Style.BorderBottom(false);
  titleAlone->SizeConstraint = true;
  description->Style = theme->Style(th::StyleText).AlignHorizontal(st::Center);
  description->SizeConstraint = true;
}

void Widget::UpdateData(const core::data::api::LocationResponse& location) {
  constructTitle(location);
  description->SetValue(location.Description);
  // Makes cached heights stale, because height compares this value with the one they were measured
  // at.
  ++version;
}

void Widget::constructTitle(const core::data::api::LocationResponse& location) {
  const auto theme = velko::GetTheme();
  std::string text = theme->Style(th::StyleHighlight).Bold().Render(location.Name);
  text.append("\n").append(theme->Style(th::StyleMuted).Render(location.Continent.Name));
  text.append("\n").append(
      quaro::Format("%s | %s", {theme->Style(th::StyleMuted).Render(location.Type.Name),
                                internal::style::LocationBiomeStyle(location.Biome.Code).Render(location.Biome.Name)}));
  if (!location.Features.empty()) {
    std::string features;
    for (const auto& feature : location.Features) {
      // Separators go only after a name already written.
      if (!features.empty()) features += " • ";
      features += feature.Name;
    }
    text.append("\n").append(theme->Style(th::StyleSecondary).Render(features));
  }
  // Both get the same text; titleAlone is set first, because the text is then moved into title.
  titleAlone->SetValue(text);
  title->SetValue(std::move(text));
}

std::string Widget::Render() {
  for (const Form form : {Form::Whole, Form::WithoutRule}) {
    // The widget's full height is compared with each form's framed height, and the first form that
    // fits is drawn.
    if (size.Height >= height(form)) return draw(form, contentSize);
  }
  return draw(Form::TitleOnly, contentSize);
}

std::string Widget::draw(Form form, velko::Size content) const {
  // A fresh layout is built on every call, so draw keeps no layout state between calls.
  auto stack = form == Form::Whole         ? velko::layout::NewMaxWidthVBoxLayout(0, title, description)
               : form == Form::WithoutRule ? velko::layout::NewMaxWidthVBoxLayout(0, titleAlone, description)
                                           : velko::layout::NewMaxWidthVBoxLayout(0, titleAlone);
  stack->Resize(content);
  // The title lines alone go from the bottom, down to the name, where the rows are short.
  if (form == Form::TitleOnly) return style.Render(st::FirstLines(stack->Render(), content.Height));
  return style.Render(stack->Render());
}

int Widget::height(Form form) const {
  Measured& m = measured;
  // Any change of data, size or frame clears all three heights; -1 marks a form not yet measured.
  if (m.version != version || m.size != size || !(m.style == style)) {
    m = Measured{version, size, style, {-1, -1, -1}};
  }
  int& h = m.heights.at(static_cast<std::size_t>(form));
  // Each form is drawn at most once per cache state. For example, after Render has measured Whole,
  // GetPreferredSize reuses that height.
  if (h < 0) h = st::Height(draw(form, contentSize));
  return h;
}

velko::Size Widget::GetMinSize() const {
  return {30, style.GetVerticalFrameSize() + 1};
}

velko::Size Widget::GetPreferredSize() const {
  return {45, height(Form::Whole)};
}

velko::Heights Widget::HeightsAt(int width) const {
  // At its own width the base answer applies; at any other width the whole box is drawn at that
  // width minus the frame.
  if (width == size.Width) return Renderable::HeightsAt(width);
  // Drawn whole at that width; its parts are resized back when it is drawn at its own.
  const int h =
      st::Height(draw(Form::Whole, {std::max(width - style.GetHorizontalFrameSize(), 0), contentSize.Height}));
  // The minimum stays GetMinSize's one-line frame, and the measured whole box is the other height.
  return heightsOf(GetMinSize().Height, h);
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::locationinfo
