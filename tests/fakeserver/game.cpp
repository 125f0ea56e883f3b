/*
 * Builds the table of game routes, turns seeded task times into end times, and issues and reads
 * session tokens. The route table is built once from each area's adders and is keyed by method and
 * path. A token has the form "fakejwt.<account id>.<random>", and an account is found from its
 * token alone. The active character counts only when it belongs to that account.
 */
#include "game.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>

#include <nlohmann/json.hpp>

#include "fakeserver/common.h"
#include "fakeserver/routes/routes.h"

namespace fakeserver {

using namespace util;

const std::map<std::string, Route>& Routes() {
  // The table is a function-local static, so it is built once on first use and shared by every
  // request afterwards.
  static const std::map<std::string, Route> routes = [] {
    std::map<std::string, Route> all;
    AddAccountRoutes(all);
    AddCharacterRoutes(all);
    AddWorldRoutes(all);
    AddWorkRoutes(all);
    AddItemsRoutes(all);
    AddAuctionRoutes(all);
    AddMailRoutes(all);
    AddScriptRoutes(all);
    return all;
  }();
  return routes;
}

void Seed(json& world) {
  // Seeded tasks give the hours left, so that they run (or have finished) relative to the start of the test.
  if (!world.contains("characters") || !world["characters"].is_array()) return;
  for (auto& ch : world["characters"]) {
    if (!ch.contains("Task") || !ch["Task"].is_object() || !ch["Task"].contains("HoursLeft")) continue;
    json& task = ch["Task"];
    // A `secondsPerHour` of zero or below becomes 1; for example, 1.5 hours left at 3600 gives
    // 5400 seconds, and at 1 gives llround(1.5) = 2 seconds.
    double perHour = static_cast<double>(std::max<I64>(1, Setting(world, "secondsPerHour", 3600)));
    double hours = task["HoursLeft"].is_number() ? task["HoursLeft"].get<double>() : 0.0;
    task["EndsAt"] = Rfc3339(Now() + static_cast<std::time_t>(std::llround(hours * perHour)));
    // Erasing `HoursLeft` makes a later `Seed`, which runs after every world patch, skip this task
    // instead of moving its end time again.
    task.erase("HoursLeft");
    if (!task.contains("Reward")) task["Reward"] = json::array();
  }
}

std::string MakeToken(unsigned long long accountID) {
  // The random suffix makes tokens differ from one login to the next; only the account id part is
  // read back.
  static std::mt19937_64 rng{std::random_device{}()};
  return "fakejwt." + std::to_string(accountID) + "." + std::to_string(rng() % 1000000000ULL);
}

json* AccountOfToken(json& world, const std::string& token) {
  // Tokens carry their account, so a session survives a reset of the world.
  const std::string prefix = "fakejwt.";
  // For example, "fakejwt.999.1" gives the id "999", which matches no account; "fakejwt.12" has no
  // second dot and is refused.
  if (token.rfind(prefix, 0) != 0) return nullptr;
  auto dot = token.find('.', prefix.size());
  if (dot == std::string::npos) return nullptr;
  std::string id = token.substr(prefix.size(), dot - prefix.size());
  // At most 19 digits always fits an unsigned 64-bit value, so `stoull` cannot overflow here.
  if (id.empty() || id.size() > 19 || !std::all_of(id.begin(), id.end(), ::isdigit)) return nullptr;
  return ById(world["accounts"], std::stoull(id));
}

json* ActiveCharacter(json& world, json& account) {
  U64 id = account.value("ActiveCharacterID", U64{0});
  // An id of 0 means the account has no active character.
  json* ch = id ? ById(world["characters"], id) : nullptr;
  // A character owned by another account is not returned, so a patched or stale id cannot act
  // through someone else's character.
  return ch && ch->value("AccountID", U64{0}) == account.value("ID", U64{0}) ? ch : nullptr;
}

}  // namespace fakeserver
