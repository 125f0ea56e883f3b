#pragma once
// Decoding of whole answers: lists of records, and records from JSON text.
#include <nlohmann/json_fwd.hpp>

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/api/account.h"
#include "core/data/api/activities.h"
#include "core/data/api/auctions.h"
#include "core/data/api/chat.h"
#include "core/data/api/common.h"
#include "core/data/api/fights.h"
#include "core/data/api/items.h"
#include "core/data/api/mail.h"
#include "core/data/api/scripts.h"
#include "core/data/api/world.h"

namespace core::data::api {

namespace detail {
using ElementFn = std::function<std::optional<std::string>(const nlohmann::json& element)>;
// Null gives no elements; an array calls `each` per element; anything else is an error.
std::optional<std::string> ForEachElement(const nlohmann::json& j, const ElementFn& each);
// Parses text and hands the value to `decode`; a parse failure is an error.
std::optional<std::string> ParseThen(std::string_view text,
                                     const std::function<std::optional<std::string>(const nlohmann::json&)>& decode);
}  // namespace detail

// A list of records; null decodes as an empty list.
template <class T>
std::optional<std::string> FromJson(const nlohmann::json& j, std::vector<T>& out) {
  out.clear();
  return detail::ForEachElement(j, [&out](const nlohmann::json& element) {
    T item{};
    if (auto err = FromJson(element, item)) return err;
    out.push_back(std::move(item));
    return std::optional<std::string>{};
  });
}

// Parses JSON text and decodes it into a T (a record or a list of records).
template <class T>
std::expected<T, std::string> Decode(std::string_view text) {
  T out{};
  auto err = detail::ParseThen(text, [&out](const nlohmann::json& j) { return FromJson(j, out); });
  if (err) return std::unexpected(std::move(*err));
  return out;
}

}  // namespace core::data::api
