/*
 * Wraps two generic selection-list screens, one for direct journeys and one for relays, and shows
 * one at a time. Update and Render forward to whichever screen currentMode picks, except that the
 * tab key is kept here to flip the mode. Each inner screen gets a load callback that fetches its
 * list and a submit callback that starts the chosen journey and reports errors on that inner
 * screen's status line. When a start request's answer is lost, the error is wrapped for the
 * dashboard and held in exitParam until OnExit hands it over.
 */
#include "screen/travel/screen.h"

#include <any>
#include <memory>
#include <utility>
#include <vector>

#include "core/data/api/world.h"
#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "screen/generic/selectionlist/screen.h"
#include "tipwell/tipwell.h"
#include "widget/travellistitem/widget.h"
#include "widget/travelrelaylistitem/widget.h"

namespace screen::travel {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace helper = internal::helper;
namespace selectionlist = generic::selectionlist;

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Always starts on the direct journeys and reloads both lists.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // The news a journey whose answer was lost leaves with, handed over once.
  std::any OnExit() override { return std::exchange(exitParam, std::any()); }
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
  // Decides which inner screen receives messages and renders; reset to Travels on each entry.
  Mode currentMode = Mode::Travels;
  // Empty unless a journey's answer was lost; OnExit empties it again.
  std::any exitParam;
};

Screen::Screen()
    : travelSelectionScreen(std::make_shared<selectionlist::Screen<api::TravelResponse>>(
          quaro::L("Travels"), widget::travellistitem::Constructor)),
      travelRelaySelectionScreen(std::make_shared<selectionlist::Screen<api::TravelRelayResponse>>(
          quaro::L("Relays"), widget::travelrelaylistitem::Constructor)) {
  // The callbacks capture this; each load callback fills its list, and each submit callback
  // returns true on a 200 or a lost answer.
  travelSelectionScreen->SetLoadDataCallback([this] { loadTravels(); });
  travelSelectionScreen->SetSubmitCallback([this] { return submit(); });
  travelRelaySelectionScreen->SetLoadDataCallback([this] { loadTravelRelays(); });
  travelRelaySelectionScreen->SetSubmitCallback([this] { return submitRelay(); });
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  currentMode = Mode::Travels;
  (void)travelSelectionScreen->OnEnter(param);
  travelSelectionScreen->SetTitle(quaro::L("Travels"));
  (void)travelRelaySelectionScreen->OnEnter(param);
  travelRelaySelectionScreen->SetTitle(quaro::L("Relays"));
  tipwell::SwitchContext(internal::route::help::Travel);
  return {};
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  // Tab is handled here and never forwarded, so neither inner screen sees it.
  if (platform::key::MatchesMsg(msg, internal::keybind::NextFocus)) {
    // The tab key's help names the list it leads to.
    if (currentMode == Mode::Travels) {
      currentMode = Mode::Relays;
      tipwell::UpdateKeybindHelpDesc(internal::keybind::NextFocus, quaro::L("travels"));
    } else {
      currentMode = Mode::Travels;
      tipwell::UpdateKeybindHelpDesc(internal::keybind::NextFocus, "");
    }
    return {};
  }
  // Every other message, dialog exits included, goes only to the list being shown.
  return getCurrentScreen().Update(msg);
}

std::shared_ptr<velko::Layout> Screen::Render() {
  return getCurrentScreen().Render();
}

// Relays picks the relay screen; any other mode gives the direct one.
velko::Screen& Screen::getCurrentScreen() const {
  if (currentMode == Mode::Relays) return *travelRelaySelectionScreen;
  return *travelSelectionScreen;
}

void Screen::loadTravels() {
  auto travels = helper::FetchSuccess(core::request::TravelGetAvailable());
  // On failure the list keeps what it had and shows the error.
  if (!travels) {
    travelSelectionScreen->SetStatusError(travels.error());
    return;
  }
  travelSelectionScreen->SetItems(*travels);
}

void Screen::loadTravelRelays() {
  auto relays = helper::FetchSuccess(core::request::TravelRelayGetAvailable());
  if (!relays) {
    travelRelaySelectionScreen->SetStatusError(relays.error());
    return;
  }
  travelRelaySelectionScreen->SetItems(*relays);
}

// A journey counts as started on 200 alone; anything else keeps the player here with a message.
bool Screen::submit() {
  // The selected journey's own ID is what the server is asked to start.
  const api::TravelStartBody body{travelSelectionScreen->GetSelectedItem().ID};
  auto answer = helper::SendExpecting(core::request::TravelStart(body), {200});
  if (!answer) {
    // A journey whose answer was lost leaves as a started one does: the dashboard reads the task again.
    return helper::ReportChangeFailure([this](const helper::Error& err) { travelSelectionScreen->SetStatusError(err); },
                                       answer.error(),
                                       [this, &answer] {
                                         exitParam = internal::route::Dashboard.Carry(answer.error());
                                         return true;
                                       });
  }
  return true;
}

bool Screen::submitRelay() {
  // A relay is started by the ID of its destination location, not by an ID of its own.
  const api::TravelRelayStartBody body{travelRelaySelectionScreen->GetSelectedItem().DestLocation.ID};
  auto answer = helper::SendExpecting(core::request::TravelRelayStart(body), {200});
  if (!answer) {
    // A journey whose answer was lost leaves as a started one does: the dashboard reads the task again.
    return helper::ReportChangeFailure(
        [this](const helper::Error& err) { travelRelaySelectionScreen->SetStatusError(err); }, answer.error(),
        [this, &answer] {
          exitParam = internal::route::Dashboard.Carry(answer.error());
          return true;
        });
  }
  return true;
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

namespace detail {

// Requires a screen made by this file's New; the cast is not checked.
Mode CurrentMode(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).CurrentMode();
}

}  // namespace detail

}  // namespace screen::travel
