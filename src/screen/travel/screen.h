#pragma once
// Where the player picks a destination: the direct journeys and the relays, one list at a time,
// "tab" between them. A journey the server accepts sends the player back to the screen before.
#include <any>
#include <memory>

#include "core/data/api/world.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "screen/generic/selectionlist/screen.h"
#include "velko/screen.h"

namespace screen::travel {

inline const velko::ScreenID& ScreenID = internal::route::Travel;

enum class Mode { Travels, Relays };

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Always starts on the direct journeys and reloads both lists.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::shared_ptr<velko::Layout> Render() override;

  [[nodiscard]] Mode CurrentMode() const { return currentMode; }

 private:
  [[nodiscard]] velko::Screen& getCurrentScreen() const;
  void loadTravels();
  void loadTravelRelays();
  bool submit();
  bool submitRelay();

  std::shared_ptr<generic::selectionlist::Screen<core::data::api::TravelResponse>> travelSelectionScreen;
  std::shared_ptr<generic::selectionlist::Screen<core::data::api::TravelRelayResponse>> travelRelaySelectionScreen;
  Mode currentMode = Mode::Travels;
};

std::shared_ptr<Screen> New();

}  // namespace screen::travel
