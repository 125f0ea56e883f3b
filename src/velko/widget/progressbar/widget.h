#pragma once
// The framework's progress bar: a title line above the platform's animated bar. It embeds the
// platform bar, so hosts set its target and spring on the widget. It is not focusable.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "platform/widget/progress.h"
#include "velko/renderable.h"

namespace velko::widget::progressbar {

class Widget : public BaseWidget, public platform::widget::Progress {
 public:
  explicit Widget(std::string title);
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Advances the animation on the bar's own frame messages; every other message gives no command.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::string Render() override;
  // The bar and the title take the whole width, whatever the style's frame.
  void Resize(Size s) override;
  // Width 10 / 30; the height is the title's lines plus the bar's, or the bar's alone.
  [[nodiscard]] Size GetMinSize() const override;
  [[nodiscard]] Size GetPreferredSize() const override;

  // The bar's fill, a colour in the theme's "#RRGGBB" form.
  void SetColor(platform::style::Color color) { FullColor = std::move(color); }
  void SetTitleVisibility(bool v) { showTitle = v; }
  void SetTitleProgressVisibility(bool v) { showCurrentMaxValueInTitle = v; }
  void SetPercentageVisibility(bool v);
  void SetPercentageStyle(platform::style::Style s) { PercentageStyle = std::move(s); }

  platform::style::Style TitleStyle;
  std::int64_t MaxValue = 0;
  std::int64_t CurrentValue = 0;

 private:
  [[nodiscard]] int height() const;
  [[nodiscard]] std::string titleLine() const;

  std::string title;
  bool showTitle = true;
  bool showCurrentMaxValueInTitle = true;
  bool showPercentage = false;
};

std::shared_ptr<Widget> New(std::string title);

}  // namespace velko::widget::progressbar
