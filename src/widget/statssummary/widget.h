#pragma once
// A character's eight combat stats as a titled, scrollable list with names left and values right.
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/account.h"
#include "core/data/stat.h"
#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "platform/widget/viewport.h"
#include "velko/renderable.h"

namespace widget::statssummary {

// Always these rows, in this order; other codes (hp, mp) belong to the character header.
inline const std::vector<std::string> StatCodes = {"ini", "str", "int", "luk", "agi", "def", "mde", "atk"};

class Widget : public velko::BaseWidget, public velko::BaseFocusable {
 public:
  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Takes effect at the next Render.
  void UpdateData(const std::vector<core::data::api::CharacterStatResponse>& stats);
  void GotoTop();

  // Scrolls one line on the up and down keys; nothing else.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  void OnFocus() override;
  void OnBlur() override;
  void Resize(velko::Size s) override;
  std::string Render() override;
  // Fixed sizes: what SetMinSize and SetPreferredSize store is not reported.
  [[nodiscard]] velko::Size GetMinSize() const override { return velko::Size{15, 5}; }
  [[nodiscard]] velko::Size GetPreferredSize() const override { return velko::Size{30, 17}; }

  [[nodiscard]] const platform::widget::Viewport& GetViewport() const { return viewport; }

 private:
  void refresh();
  [[nodiscard]] std::string renderViewport() const;

  std::string title;
  platform::widget::Viewport viewport{0, 0};
  platform::style::Style arrowStyle;
  core::data::StatMap statMap;
};

std::shared_ptr<Widget> New();

}  // namespace widget::statssummary
