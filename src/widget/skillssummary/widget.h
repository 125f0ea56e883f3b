#pragma once
// A character's skills as a titled, scrollable list: fighting skills first, then craftsmanship, each
// with its experience and level.
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/account.h"
#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "platform/widget/viewport.h"
#include "velko/renderable.h"

namespace widget::skillssummary {

class Widget : public velko::BaseWidget, public velko::BaseFocusable {
 public:
  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Kept in the server's order, which decides where each skill stands; takes effect at the next Render.
  void UpdateData(const std::vector<core::data::api::CharacterSkillResponse>& skills);
  void GotoTop();

  // Scrolls one line on the up and down keys; nothing else.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  void OnFocus() override;
  void OnBlur() override;
  void Resize(velko::Size s) override;
  std::string Render() override;
  // Fixed sizes: what SetMinSize and SetPreferredSize store is not reported.
  [[nodiscard]] velko::Size GetMinSize() const override { return velko::Size{15, 5}; }
  [[nodiscard]] velko::Size GetPreferredSize() const override { return velko::Size{30, 30}; }

  [[nodiscard]] const platform::widget::Viewport& GetViewport() const { return viewport; }

 private:
  void refresh();
  [[nodiscard]] std::string renderViewport() const;

  std::string title;
  platform::widget::Viewport viewport{0, 0};
  platform::style::Style arrowStyle;
  std::vector<core::data::api::CharacterSkillResponse> skills;
};

std::shared_ptr<Widget> New();

}  // namespace widget::skillssummary
