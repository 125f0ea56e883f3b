#pragma once

// The game endpoints of the fake server: each one reads and changes the in-memory world.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace fakeserver {

struct Answer {
  int status = 200;
  std::string contentType;  // empty: no body at all
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  int stallMs = 0;  // above 0: half the body, this pause, then the rest
};

// What a handler sees of one request. The world lock is held while it runs.
struct Ctx {
  const std::multimap<std::string, std::string>& query;
  const nlohmann::ordered_json& body;  // the parsed body; null when absent or not JSON
  nlohmann::ordered_json& world;
  nlohmann::ordered_json* account;    // the logged-in account, null on public endpoints without a session
  nlohmann::ordered_json* character;  // the account's active character, null when none
};

using Handler = Answer (*)(Ctx&);

enum class Access {
  Public,     // no session needed
  Session,    // the "jwt" cookie must name an account
  Character,  // and the account must have an active character
};

struct Route {
  Access access;
  Handler handler;
};

// Keyed by "METHOD /path".
const std::map<std::string, Route>& Routes();

// Answers of the web address: the release manifest and the downloads it names. False when `path` is neither.
bool ServeWeb(const nlohmann::ordered_json& world, const std::string& path, Answer& answer);

// Turns the seed's relative times into absolute ones; run after loading the world file.
void Seed(nlohmann::ordered_json& world);

// Builds the session token of an account and finds the account a token belongs to.
std::string MakeToken(unsigned long long accountID);
nlohmann::ordered_json* AccountOfToken(nlohmann::ordered_json& world, const std::string& token);
nlohmann::ordered_json* ActiveCharacter(nlohmann::ordered_json& world, nlohmann::ordered_json& account);

}  // namespace fakeserver
