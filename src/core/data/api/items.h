#pragma once
// Items, inventories and the bank.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core::data::api {

// A stat definition.
struct StatResponse {
  std::string Code;
  std::string Name;
  std::string Description;
};

struct EquipmentSlotResponse {
  std::string Code;
  std::string Name;
};

// A stat bonus of an equipment item.
struct EquipmentStatResponse {
  StatResponse Stat;
  std::int64_t Value = 0;
};

// An item definition.
struct ItemResponse {
  std::uint64_t ID = 0;
  std::string Name;
  std::string Description;
  bool IsUnique = false;  // at most one stack of it may be held
  bool IsUsable = false;
  std::int64_t MaxStackCount = 0;
  std::int64_t SellPrice = 0;
  std::int64_t BuyPrice = 0;
  std::optional<EquipmentSlotResponse> EquipmentSlot;  // absent: not equipment
  std::optional<std::vector<EquipmentStatResponse>> EquipmentStats;
  std::optional<std::vector<std::string>> Conditions;  // equip conditions as display lines
  std::optional<std::vector<std::string>> Results;     // effects as display lines
};

// One inventory stack.
struct StackResponse {
  std::uint64_t ID = 0;  // the stack's own ID
  std::uint64_t ItemID = 0;
  ItemResponse Item;
  std::int64_t Count = 0;
};

struct InventoryResponse {
  std::int64_t MaxStacks = 0;
  std::int64_t StacksCount = 0;
  std::vector<StackResponse> Stacks;

  // One entry per item, in the order of the item's first stack, keeping that stack's ID and Item
  // with the counts of all the item's stacks summed.
  [[nodiscard]] std::vector<StackResponse> CreateGroupedStackResponseList() const;
};

struct BankAccountResponse {
  InventoryResponse Inventory;  // the bank's content
  std::int64_t Rank = 0;
  std::int64_t MaxStackCount = 0;
};

std::optional<std::string> FromJson(const nlohmann::json& j, StatResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, EquipmentSlotResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, EquipmentStatResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, ItemResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, StackResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, InventoryResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, BankAccountResponse& out);

nlohmann::json ToJson(const StatResponse& in);
nlohmann::json ToJson(const EquipmentSlotResponse& in);
nlohmann::json ToJson(const EquipmentStatResponse& in);
nlohmann::json ToJson(const ItemResponse& in);
nlohmann::json ToJson(const StackResponse& in);
nlohmann::json ToJson(const InventoryResponse& in);
nlohmann::json ToJson(const BankAccountResponse& in);

}  // namespace core::data::api
