#pragma once
// Locations, travel and non-player characters.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core::data::api {

// A location's biome, type or continent.
struct LocationInfoResponse {
  std::string Code;
  std::string Name;
  std::string Description;
};

// A service of a location; the client acts on the codes "bank", "tavern", "merchant", "mailbox"
// and "auction_house".
struct LocationFeatureResponse : LocationInfoResponse {
  bool IsAction = false;
};

struct LocationResponse {
  std::uint64_t ID = 0;
  std::string Name;
  std::string Description;
  std::string LongDescription;
  LocationInfoResponse Biome;
  LocationInfoResponse Type;
  LocationInfoResponse Continent;
  std::vector<LocationFeatureResponse> Features;

  // True when a feature has exactly this code (case-sensitive).
  [[nodiscard]] bool HaveFeature(std::string_view code) const;
};

// A direct route.
struct TravelResponse {
  std::uint64_t ID = 0;
  LocationResponse FromLocation;
  LocationResponse ToLocation;
  LocationResponse DestLocation;
  double Duration = 0;  // hours
  std::int64_t Price = 0;
  LocationFeatureResponse RequiredLocationFeature;
};

// A destination reached by relay.
struct TravelRelayResponse {
  LocationResponse DestLocation;
  double Duration = 0;  // hours
  std::int64_t Price = 0;
};

struct TravelStartBody {
  std::uint64_t TravelID = 0;
};

struct TravelRelayStartBody {
  std::uint64_t DestLocationID = 0;  // the ID of the relay's DestLocation
};

struct NpcResponse {
  std::uint64_t ID = 0;
  std::string FirstName;
  std::string LastName;
  std::string Name;
  std::string RaceName;
  std::string Description;
};

struct NpcDialogResponse {
  std::string Dialog;
};

std::optional<std::string> FromJson(const nlohmann::json& j, LocationInfoResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, LocationFeatureResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, LocationResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, TravelResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, TravelRelayResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, TravelStartBody& out);
std::optional<std::string> FromJson(const nlohmann::json& j, TravelRelayStartBody& out);
std::optional<std::string> FromJson(const nlohmann::json& j, NpcResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, NpcDialogResponse& out);

nlohmann::json ToJson(const LocationInfoResponse& in);
nlohmann::json ToJson(const LocationFeatureResponse& in);
nlohmann::json ToJson(const LocationResponse& in);
nlohmann::json ToJson(const TravelResponse& in);
nlohmann::json ToJson(const TravelRelayResponse& in);
nlohmann::json ToJson(const TravelStartBody& in);
nlohmann::json ToJson(const TravelRelayStartBody& in);
nlohmann::json ToJson(const NpcResponse& in);
nlohmann::json ToJson(const NpcDialogResponse& in);

}  // namespace core::data::api
