#pragma once
// The world screens on the harness: travel, the location page and the NPCs, as the player (Aldric
// Venn in Eldmoor, no task running) in a 120x40 window. The dashboard they return to is a recorder;
// the NPC screen reads a clock the test moves by hand.
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>

#include "screen/locationinfo/screen.h"
#include "screen/npc/screen.h"
#include "screen/travel/screen.h"
#include "support/fakeserver_process.h"
#include "support/harness.h"

namespace worldtest {

using nlohmann::json;

class WorldTest : public testsupport::Harness {
 public:
  void SetUp() override {
    Harness::SetUp();
    if (HasFatalFailure()) return;
    travel_ = Register(internal::route::Travel, screen::travel::New());
    locationInfo_ = Register(internal::route::LocationInfo, screen::locationinfo::New());
    npc_ = Register(internal::route::Npc, screen::npc::New([this] { return now_; }));
    Record({internal::route::Dashboard});
    LogIn();
  }

  // Opens a screen as the dashboard does, so that it has the dashboard to go back to.
  void Open(const velko::ScreenID& id) {
    SwitchTo(internal::route::Dashboard);
    SwitchTo(id);
  }

  void Advance(std::chrono::milliseconds ms) { now_ += ms; }

  // The request bodies sent to one endpoint, as JSON.
  std::vector<json> Bodies(const std::string& method, const std::string& path) const {
    std::vector<json> out;
    for (const auto& r : RequestsTo(method, path)) out.push_back(json::parse(r.body));
    return out;
  }

  json Character(std::uint64_t id) const {
    const json world = json::parse(World());
    for (const auto& c : world["characters"])
      if (c["ID"] == id) return c;
    return {};
  }

  // An answer whose bytes JSON text cannot carry.
  static bool NextRaw(const std::string& method, const std::string& path, const std::string& hexBody) {
    const json answer = {{"method", method}, {"path", path}, {"status", 200}, {"body_hex", hexBody}};
    auto res = Server().Post("/__test/next", answer.dump());
    return res && res->status == 204;
  }

  velko::ScreenPtr travel_;
  velko::ScreenPtr locationInfo_;
  velko::ScreenPtr npc_;
  std::chrono::steady_clock::time_point now_{};
};

}  // namespace worldtest
