#pragma once
// The client's own stack bookkeeping, for items gathered before they are sent (a mail's
// attachments): each item fills stacks up to its stack limit, in at most MaxSize stacks.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/api/items.h"

namespace core::data {

// The amount not placed or removed, and the translated error, if any.
using InventoryResult = std::pair<std::int64_t, std::optional<std::string>>;

class Inventory {
 public:
  int MaxSize = 0;
  std::vector<api::StackResponse> Stacks;  // in insertion order; stacks made here have ID 0

  // Fills the item's stacks that have room, then opens new ones. Stacks filled before an error stay.
  InventoryResult AddItem(const api::ItemResponse& item, std::int64_t amount);
  // Takes from the item's smallest stacks first.
  InventoryResult RemoveItem(const api::ItemResponse& item, std::int64_t amount);
  // An index out of range changes nothing.
  void RemoveIndex(std::int64_t index);
  [[nodiscard]] bool ItemExists(const api::ItemResponse& item) const;
  // Whether the item's stacks hold at least amount together.
  [[nodiscard]] bool ItemCountExists(std::uint64_t itemID, std::int64_t amount) const;

 private:
  InventoryResult addItem(const api::ItemResponse& item, std::int64_t amount);
  InventoryResult removeItem(const api::ItemResponse& item, std::int64_t amount);
};

Inventory NewInventory(int maxSize);

}  // namespace core::data
