/*
 * Gives the item, inventory and bank records their JSON key lists through Schema specializations,
 * and merges an inventory's stacks by item. Each Schema lists a record's fields once; nested
 * records, lists and the optional parts (EquipmentSlot, EquipmentStats, Conditions, Results) are
 * named like any other field. CreateGroupedStackResponseList reads only the decoded Stacks and
 * leaves the inventory unchanged.
 */
#include "core/data/api/items.h"

#include <algorithm>
#include <limits>

#include "core/data/api/codec.ipp"

namespace core::data::api {

namespace codec {

template <>
struct Schema<StatResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Code", r.Code);
    v("Name", r.Name);
    v("Description", r.Description);
  }
};

template <>
struct Schema<EquipmentSlotResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Code", r.Code);
    v("Name", r.Name);
  }
};

template <>
struct Schema<EquipmentStatResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Stat", r.Stat);
    v("Value", r.Value);
  }
};

template <>
struct Schema<ItemResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Name", r.Name);
    v("Description", r.Description);
    v("IsUnique", r.IsUnique);
    v("IsUsable", r.IsUsable);
    v("MaxStackCount", r.MaxStackCount);
    v("SellPrice", r.SellPrice);
    v("BuyPrice", r.BuyPrice);
    v("EquipmentSlot", r.EquipmentSlot);
    v("EquipmentStats", r.EquipmentStats);
    v("Conditions", r.Conditions);
    v("Results", r.Results);
  }
};

template <>
struct Schema<StackResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("ItemID", r.ItemID);
    v("Item", r.Item);
    v("Count", r.Count);
  }
};

template <>
struct Schema<InventoryResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("MaxStacks", r.MaxStacks);
    v("StacksCount", r.StacksCount);
    v("Stacks", r.Stacks);
  }
};

template <>
struct Schema<BankAccountResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Inventory", r.Inventory);
    v("Rank", r.Rank);
    v("MaxStackCount", r.MaxStackCount);
  }
};

}  // namespace codec

std::vector<StackResponse> InventoryResponse::CreateGroupedStackResponseList() const {
  std::vector<StackResponse> grouped;
  for (const auto& stack : Stacks) {
    // A linear search for each stack, so n stacks cost up to about n²/2 comparisons; the first
    // stack of each item becomes the entry and keeps its ID and Item.
    auto it = std::find_if(grouped.begin(), grouped.end(),
                           [&](const StackResponse& entry) { return entry.ItemID == stack.ItemID; });
    if (it != grouped.end()) {
      // Counts come from the server; a sum past the 64-bit range stops at its end instead of wrapping.
      if (__builtin_add_overflow(it->Count, stack.Count, &it->Count)) {
        // An overflow is only possible when both addends share a sign, so the sign of stack.Count
        // picks the end: INT64_MAX - 1 plus 5 gives INT64_MAX.
        it->Count =
            stack.Count > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
      }
    } else {
      // The first stack of an item is copied whole; later stacks of that item only add their Count
      // to it.
      grouped.push_back(stack);
    }
  }
  return grouped;
}

API_RECORD(StatResponse)
API_RECORD(EquipmentSlotResponse)
API_RECORD(EquipmentStatResponse)
API_RECORD(ItemResponse)
API_RECORD(StackResponse)
API_RECORD(InventoryResponse)
API_RECORD(BankAccountResponse)

}  // namespace core::data::api
