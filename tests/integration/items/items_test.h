#pragma once
// The inventory, the item picker, the shop and the bank on the harness, logged in as the player
// (Aldric Venn, in Eldmoor), in a 120x40 window. The screens they open are recorders; "host" stands
// for a screen that opens the picker and keeps every dialog answer it gets.
#include <nlohmann/json.hpp>

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/msg.h"
#include "support/harness.h"
#include "velko/screen.h"

namespace itemstest {

using nlohmann::json;

class Host : public velko::Screen {
 public:
  platform::runtime::Cmd OnEnter(const std::any& /*param*/) override { return {}; }
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return nullptr; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override {
    if (const auto* exit = platform::runtime::As<velko::DialogExitMsg>(msg)) exits.push_back(*exit);
    return {};
  }
  std::vector<velko::DialogExitMsg> exits;
};

class ItemsTest : public testsupport::Harness {
 public:
  void SetUp() override {
    Harness::SetUp();
    if (HasFatalFailure()) return;
    host_ = Register(testsupport::testroute::Host, std::make_shared<Host>());
    Record({internal::route::Dashboard, internal::route::CharacterSheet});
    LogIn();
  }

 protected:
  // Replaces the player's inventory stacks: {item ID, count} in order, stack IDs from 501.
  void giveStacks(const std::vector<std::pair<std::uint64_t, std::int64_t>>& stacks) {
    json list = json::array();
    std::uint64_t id = 501;
    for (const auto& [item, count] : stacks) list.push_back({{"ID", id++}, {"ItemID", item}, {"Count", count}});
    PatchCharacter(1, {{"Inventory", {{"MaxStacks", 20}, {"Stacks", list}}}});
  }

  void giveTask(double hoursLeft) {
    PatchCharacter(1, {{"Task", {{"Title", "Mine copper"}, {"HoursLeft", hoursLeft}, {"Reward", json::array()}}}});
  }

  [[nodiscard]] json lastBody(const std::string& method, const std::string& path) const {
    auto requests = RequestsTo(method, path);
    if (requests.empty()) return nullptr;
    return json::parse(requests.back().body);
  }

 public:
  std::shared_ptr<Host> host_;
};

}  // namespace itemstest
