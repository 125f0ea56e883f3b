#pragma once
// The mailbox, the reader and the editor on the harness, logged in as the player (Aldric Venn, in
// Eldmoor) in a 120x40 window. Aldric's mail in the fake world, newest first: 1 from Brann Oakheart
// against a payment of 200 with an Iron Sword, unread; 2 from Sela Quill with 100 money, read; 3 the
// welcome mail with 5 Bread, read.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/harness.h"

namespace mailtest {

using nlohmann::json;

class MailTest : public testsupport::Harness {
 protected:
  void SetUp() override {
    Harness::SetUp();
    if (HasFatalFailure()) return;
    Record({internal::route::Dashboard});
    SwitchTo(internal::route::Dashboard);
    LogIn();
  }

  // The character's field in the fake world as it stands now.
  [[nodiscard]] json character(std::uint64_t id, const std::string& field) const {
    const json world = json::parse(World());
    for (const auto& c : world["characters"])
      if (c["ID"] == id) return c[field];
    return nullptr;
  }
  // The pieces of an item the character holds, over all stacks.
  [[nodiscard]] std::int64_t held(std::uint64_t characterID, std::uint64_t itemID) const {
    std::int64_t n = 0;
    const json inventory = character(characterID, "Inventory");
    for (const auto& s : inventory["Stacks"])
      if (s["ItemID"] == itemID) n += s["Count"].get<std::int64_t>();
    return n;
  }
  // The mail of the fake world received by the character.
  [[nodiscard]] std::vector<json> mailOf(std::uint64_t characterID) const {
    std::vector<json> out;
    const json world = json::parse(World());
    for (const auto& m : world["mail"])
      if (m["ReceiverID"] == characterID) out.push_back(m);
    return out;
  }
  // Replaces the player's inventory stacks: {item ID, count} in order, stack IDs from 501.
  void giveStacks(const std::vector<std::pair<std::uint64_t, std::int64_t>>& stacks) {
    json list = json::array();
    std::uint64_t id = 501;
    for (const auto& [item, count] : stacks) list.push_back({{"ID", id++}, {"ItemID", item}, {"Count", count}});
    PatchCharacter(1, {{"Inventory", {{"MaxStacks", 20}, {"Stacks", list}}}});
  }
};

}  // namespace mailtest
