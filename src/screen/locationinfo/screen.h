#pragma once
// A read-only page about where the active character stands: name, description, features and the
// continent, type and biome cards. It shows what the dashboard fetched last and asks for nothing.
#include <any>
#include <memory>

#include "core/data/api/world.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "widget/card/widget.h"
#include "widget/help/widget.h"
#include "widget/simplelogviewer/widget.h"

namespace screen::locationinfo {

inline const velko::ScreenID& ScreenID = internal::route::LocationInfo;

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }

  [[nodiscard]] const widget::simplelogviewer::Widget& Description() const { return *description; }
  [[nodiscard]] const widget::simplelogviewer::Widget& Features() const { return *featuresList; }

 private:
  void updateData(const core::data::api::LocationResponse& location);

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::simplelogviewer::Widget> description;
  std::shared_ptr<widget::simplelogviewer::Widget> featuresList;
  std::shared_ptr<widget::card::Widget> continentCard;
  std::shared_ptr<widget::card::Widget> typeCard;
  std::shared_ptr<widget::card::Widget> biomeCard;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::Layout> layout;
  velko::FocusManager focusManager;
};

std::shared_ptr<Screen> New();

}  // namespace screen::locationinfo
