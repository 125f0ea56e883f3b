#pragma once
// The fight screens on the harness: the fights screen, its inspector dialog and the fight history are
// real, the dashboard is a recorder; logged in as the player, in a 120x40 window.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "screen/fight/screen.h"
#include "screen/fighthistory/screen.h"
#include "support/harness.h"

namespace fightstest {

using nlohmann::json;

class FightsTest : public testsupport::Harness {
 public:
  void SetUp() override {
    Harness::SetUp();
    if (HasFatalFailure()) return;
    fight_ = Register(internal::route::Fight, screen::fight::New());
    history_ = Register(internal::route::FightHistory, screen::fighthistory::New());
    Record({internal::route::Dashboard});
    LogIn();
  }

 protected:
  // The fights screen entered from the dashboard, as the player reaches it.
  void openFights() {
    SwitchTo(internal::route::Dashboard);
    SwitchTo(internal::route::Fight);
  }

  // The frame's first line holding text, without its trailing blanks; "" when none does.
  [[nodiscard]] std::string lineWith(const std::string& text) const {
    const std::string frame = Frame();
    const auto at = frame.find(text);
    if (at == std::string::npos) return {};
    const auto begin = frame.rfind('\n', at) + 1;  // npos + 1 is 0: the first line
    std::string line = frame.substr(begin, frame.find('\n', at) - begin);
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
  }

  // The body of every start request, in order.
  [[nodiscard]] std::vector<json> starts() const {
    std::vector<json> out;
    for (const auto& r : RequestsTo("POST", "/fight/start")) out.push_back(json::parse(r.body));
    return out;
  }

 public:
  velko::ScreenPtr fight_;
  velko::ScreenPtr history_;
};

}  // namespace fightstest
