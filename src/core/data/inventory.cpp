/*
 * Simulates stacking on the client. AddItem tops up the item's existing stacks to the stack limit,
 * then opens new ones while fewer than MaxSize stacks exist. RemoveItem drains the item's stacks,
 * dropping each one that empties, and removing a stack moves the last stack into its place. Both
 * report how much of the amount was left over, with an optional translated message, and both treat
 * a non-positive amount as nothing to do.
 */
#include "core/data/inventory.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "quaro/quaro.h"

namespace core::data {

namespace {

// A stack limit below 1 from the server would open empty stacks until the inventory is full.
std::int64_t stackLimit(const api::ItemResponse& item) {
  return std::max<std::int64_t>(item.MaxStackCount, 1);
}

// Order is not kept: the last stack takes the removed one's place, as the inventory always did.
void removeStack(std::vector<api::StackResponse>& stacks, std::size_t index) {
  if (index + 1 != stacks.size()) stacks[index] = std::move(stacks.back());
  stacks.pop_back();
}

}  // namespace

Inventory NewInventory(int maxSize) {
  Inventory inv;
  inv.MaxSize = maxSize;
  return inv;
}

InventoryResult Inventory::AddItem(const api::ItemResponse& item, std::int64_t amount) {
  return addItem(item, amount);
}

InventoryResult Inventory::RemoveItem(const api::ItemResponse& item, std::int64_t amount) {
  return removeItem(item, amount);
}

InventoryResult Inventory::addItem(const api::ItemResponse& item, std::int64_t amount) {
  if (amount <= 0) return {0, std::nullopt};
  const std::int64_t limit = stackLimit(item);
  bool hasStack = false;
  for (auto& stack : Stacks) {
    if (stack.ItemID != item.ID) continue;
    hasStack = true;
    if (stack.Count >= limit) continue;
    // A negative Count counts as 0. Example: with limit 10, stacks of 7 and 10, and amount 8, the
    // 7 takes 3, the full stack is skipped, and 5 goes on to a new stack.
    const std::int64_t take = std::min(amount, limit - std::max<std::int64_t>(stack.Count, 0));
    stack.Count = std::max<std::int64_t>(stack.Count, 0) + take;
    amount -= take;
    if (amount == 0) return {0, std::nullopt};
  }
  // A negative MaxSize counts as 0, so no new stack is opened.
  while (Stacks.size() < static_cast<std::size_t>(std::max(MaxSize, 0))) {
    // A unique item never gets a second stack: it may open one only when it had none, and after
    // that push, hasStack blocks the next one.
    if (item.IsUnique && hasStack) return {amount, quaro::L("Unique object stack is full")};
    const std::int64_t take = std::min(amount, limit);
    Stacks.push_back(api::StackResponse{.ID = 0, .ItemID = item.ID, .Item = item, .Count = take});
    hasStack = true;
    amount -= take;
    if (amount == 0) return {0, std::nullopt};
  }
  return {amount, quaro::L("Inventory is full")};
}

InventoryResult Inventory::removeItem(const api::ItemResponse& item, std::int64_t amount) {
  if (amount <= 0) return {0, std::nullopt};
  // Sorts every stack by Count, other items' stacks too, so find_if meets the item's smallest
  // stack first.
  std::stable_sort(Stacks.begin(), Stacks.end(), [](const auto& a, const auto& b) { return a.Count < b.Count; });
  for (bool first = true; amount != 0; first = false) {
    auto it = std::find_if(Stacks.begin(), Stacks.end(), [&](const auto& s) { return s.ItemID == item.ID; });
    if (it == Stacks.end()) {
      // Only a miss on the first pass is an error; a later miss returns what is still left with no
      // message.
      if (first) return {amount, quaro::L("Object does not exist in inventory")};
      return {amount, std::nullopt};
    }
    if (amount < it->Count) {
      it->Count -= amount;
      amount = 0;
    } else {
      amount -= std::max<std::int64_t>(it->Count, 0);
      removeStack(Stacks, static_cast<std::size_t>(it - Stacks.begin()));
    }
  }
  return {0, std::nullopt};
}

void Inventory::RemoveIndex(std::int64_t index) {
  if (index < 0 || index >= static_cast<std::int64_t>(Stacks.size())) return;
  removeStack(Stacks, static_cast<std::size_t>(index));
}

bool Inventory::ItemExists(const api::ItemResponse& item) const {
  return std::any_of(Stacks.begin(), Stacks.end(), [&](const auto& s) { return s.ItemID == item.ID; });
}

bool Inventory::ItemCountExists(std::uint64_t itemID, std::int64_t amount) const {
  std::int64_t sum = 0;
  for (const auto& s : Stacks) {
    if (s.ItemID != itemID) continue;
    if (s.Count >= amount) return true;
    // On overflow, a positive Count means the total has passed every int64 amount. With no stack
    // of the item at all, the answer is false even for amount 0.
    if (__builtin_add_overflow(sum, s.Count, &sum)) return s.Count > 0;  // beyond any amount
    if (sum >= amount) return true;
  }
  return false;
}

}  // namespace core::data
