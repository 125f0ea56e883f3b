// Combat scripts and their abilities and rule types.

#include <openssl/evp.h>

#include "fakeserver/common.h"
#include "fakeserver/routes/routes.h"

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fakeserver {
namespace {

using namespace util;

// EVP_EncodeBlock writes 4 characters for each 3-byte group plus a terminating NUL, hence the
// extra byte; the returned length excludes the NUL, so 16 bytes give 24 characters.
std::string base64(const std::vector<unsigned char>& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

// Only padded input whose length is a multiple of 4 is accepted; the empty string decodes to an
// empty vector.
std::optional<std::vector<unsigned char>> unbase64(const std::string& text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<unsigned char> out(text.size() / 4 * 3 + 1);
  int n =
      EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as output bytes, so each trailing '=' is subtracted: 24
  // characters ending in "==" decode to 18 - 2 = 16 bytes.
  size_t pad = text.size() >= 2 ? (text.end()[-1] == '=') + (text.end()[-2] == '=') : 0;
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

// Script IDs are stored as base64 text and compared directly.
json* scriptByBase64(json& world, const std::string& id) {
  for (auto& s : world["scripts"])
    if (s.value("ID", "") == id) return &s;
  return nullptr;
}

// The detail route names scripts by a hex form of their ID, so each stored ID is decoded and
// converted; IDs that do not decode are skipped.
json* scriptByHex(json& world, const std::string& hexID) {
  for (auto& s : world["scripts"]) {
    auto bytes = unbase64(s.value("ID", ""));
    if (bytes && Hex(*bytes) == hexID) return &s;
  }
  return nullptr;
}

// IsEditable is true only for the owning account; IsDuplicated defaults to false.
json scriptBasic(const json& s, U64 accountID) {
  bool own = s.value("OwnerAccountID", U64{0}) == accountID;
  return {{"ID", s["ID"]},
          {"Name", s["Name"]},
          {"Description", s["Description"]},
          {"AuthorName", s["AuthorName"]},
          {"IsPrivate", s["IsPrivate"]},
          {"IsEditable", own},
          {"IsDuplicated", s.value("IsDuplicated", false)}};
}

Answer abilities(Ctx& c) {
  return Js(c.world["abilities"]);
}

// Abilities are filtered by the world's list of available codes and keep the order of the full
// ability list.
Answer abilitiesAvailable(Ctx& c) {
  json out = json::array();
  auto& codes = c.world["availableAbilityCodes"];
  for (auto& a : c.world["abilities"])
    if (std::find(codes.begin(), codes.end(), a["Code"]) != codes.end()) out.push_back(a);
  return Js(out);
}

Answer ability(Ctx& c) {
  std::string code = Param(c, "Code").value_or("");
  for (auto& a : c.world["abilities"])
    if (a.value("Code", "") == code) return Js(a);
  return NotFound("Ability not found");
}

Answer ruleTypes(Ctx& c) {
  return Js(c.world["ruleTypes"]);
}

Answer ruleType(Ctx& c) {
  std::string code = Param(c, "Code").value_or("");
  for (auto& r : c.world["ruleTypes"])
    if (r.value("Code", "") == code) return Js(r);
  return NotFound("Rule type not found");
}

// Parameter layouts are held in an object keyed by rule type code, not in an array.
Answer ruleTypeParams(Ctx& c) {
  std::string code = Param(c, "Code").value_or("");
  auto& params = c.world["ruleTypeParams"];
  if (!params.contains(code)) return NotFound("Rule type not found");
  return Js(params[code]);
}

// Counts the scripts owned by the session's account, checked against the "scriptMax" setting
// (default 5).
I64 ownScripts(Ctx& c) {
  I64 n = 0;
  for (auto& s : c.world["scripts"]) n += s.value("OwnerAccountID", U64{0}) == AccountId(c);
  return n;
}

Answer scriptCount(Ctx& c) {
  return Js({{"Current", ownScripts(c)}, {"Max", Setting(c.world, "scriptMax", 5)}});
}

// A script is visible when it is public or owned by the caller, so private scripts of other
// accounts act as missing.
bool visible(Ctx& c, const json& s) {
  return !s.value("IsPrivate", false) || s.value("OwnerAccountID", U64{0}) == AccountId(c);
}

// A null or non-string ScriptID means no active script, as does an ID that no longer matches any
// script.
Answer scriptActive(Ctx& c) {
  json& id = (*c.character)["ScriptID"];
  json* s = id.is_string() ? scriptByBase64(c.world, id.get<std::string>()) : nullptr;
  if (!s) return NotFound("No active script");
  return Js(scriptBasic(*s, AccountId(c)));
}

// Any visible script can be activated, including another account's public one.
Answer scriptSetActive(Ctx& c) {
  std::string id = Str(c.body, "ID");
  json* s = id.empty() ? nullptr : scriptByBase64(c.world, id);
  if (!s || !visible(c, *s)) return Fail({"Script not found"});
  (*c.character)["ScriptID"] = id;
  std::string warning;
  auto& codes = c.world["availableAbilityCodes"];
  // Abilities the character cannot use do not block activation; they only set the warning, which
  // stays empty when all are available.
  for (auto& r : (*s)["Rules"])
    if (std::find(codes.begin(), codes.end(), r["AbilityCode"]) == codes.end())
      warning = "Some abilities of this script are not available to your character";
  return Js({{"ScriptActivated", true}, {"WarningMessage", warning}});
}

Answer scriptOwn(Ctx& c) {
  json out = json::array();
  for (auto& s : c.world["scripts"])
    if (s.value("OwnerAccountID", U64{0}) == AccountId(c)) out.push_back(scriptBasic(s, AccountId(c)));
  return Js(out);
}

Answer scriptPublic(Ctx& c) {
  json out = json::array();
  for (auto& s : c.world["scripts"])
    if (!s.value("IsPrivate", false)) out.push_back(scriptBasic(s, AccountId(c)));
  return Js(out);
}

Answer scriptDetail(Ctx& c) {
  // Unlike setActive and save, which take the base64 ID, this lookup takes the hex form from the
  // query.
  json* s = scriptByHex(c.world, Param(c, "scriptID").value_or(""));
  if (!s || !visible(c, *s)) return NotFound("Script not found");
  json r = scriptBasic(*s, AccountId(c));
  r["Rules"] = (*s)["Rules"];
  return Js(r);
}

// Rules are checked in order and checking stops after the first rule that has errors, but every
// error of that rule is reported.
std::vector<std::string> checkRules(Ctx& c, const json& rules) {
  std::vector<std::string> errors;
  // A non-array value reports no errors; scriptSave has already replaced such a value with an
  // empty array.
  if (!rules.is_array()) return errors;
  for (auto& r : rules) {
    std::string type = Str(r, "RuleTypeCode"), ability = Str(r, "AbilityCode");
    bool typeKnown = false, abilityKnown = false;
    for (auto& t : c.world["ruleTypes"]) typeKnown = typeKnown || t.value("Code", "") == type;
    for (auto& a : c.world["abilities"]) abilityKnown = abilityKnown || a.value("Code", "") == ability;
    if (IntOr0(r, "Order") < 1) errors.emplace_back("Rule order must be at least 1");
    if (!typeKnown) errors.push_back("Unknown rule type: " + type);
    if (!abilityKnown) errors.push_back("Unknown ability: " + ability);
    I64 target = IntOr0(r, "AbilityTarget");
    // AbilityTarget must be 0, 1 or 2; a missing value reads as 0 and passes.
    if (target < 0 || target > 2) errors.emplace_back("Ability target is invalid");
    if (!errors.empty()) break;
  }
  return errors;
}

Answer scriptSave(Ctx& c) {
  std::string name = Str(c.body, "Name");
  const json* rulesField = Field(c.body, "Rules");
  // A missing or non-array Rules field saves the script with no rules rather than failing.
  json rules = rulesField && rulesField->is_array() ? *rulesField : json::array();
  std::vector<std::string> errors;
  if (name.empty()) errors.emplace_back("Name is required");
  auto ruleErrors = checkRules(c, rules);
  errors.insert(errors.end(), ruleErrors.begin(), ruleErrors.end());
  if (!errors.empty()) return Fail(errors);
  // Stored in the exact field order the client reads them in.
  json stored = json::array();
  for (auto& r : rules) {
    const json* rt = Field(r, "RuleTypeTarget");
    // A missing or non-array Parameters becomes an empty array, and a missing RuleTypeTarget
    // becomes null.
    const json* ps = Field(r, "Parameters");
    stored.push_back({{"Order", IntOr0(r, "Order")},
                      {"RuleTypeCode", Str(r, "RuleTypeCode")},
                      {"RuleTypeTarget", rt ? *rt : json()},
                      {"AbilityCode", Str(r, "AbilityCode")},
                      {"AbilityTarget", IntOr0(r, "AbilityTarget")},
                      {"Parameters", ps && ps->is_array() ? *ps : json::array()}});
  }
  std::string id = Str(c.body, "ID");
  // A non-empty ID edits an existing script: only its owner may do so, its ID stays the same, and
  // the script limit is not checked.
  if (!id.empty()) {
    json* s = scriptByBase64(c.world, id);
    if (!s) return Fail({"Script not found"});
    if (s->value("OwnerAccountID", U64{0}) != AccountId(c)) return Fail({"You cannot edit this script"});
    (*s)["Name"] = name;
    (*s)["Description"] = Str(c.body, "Description");
    (*s)["IsPrivate"] = Flag(c.body, "IsPrivate");
    (*s)["Rules"] = stored;
    return Js({{"ID", id}});
  }
  // Only new scripts count against the limit: with the default of 5, a sixth is refused.
  if (ownScripts(c) >= Setting(c.world, "scriptMax", 5))
    return Fail({"You have reached the maximum number of scripts"});
  // The generator is seeded once per process, and each of the 16 ID bytes keeps only the low 8
  // bits of one draw.
  static std::mt19937_64 rng{std::random_device{}()};
  std::vector<unsigned char> bytes(16);
  for (auto& b : bytes) b = static_cast<unsigned char>(rng());
  // The new ID is the 24-character base64 form of those bytes, the same form scriptByBase64
  // matches against.
  std::string newId = base64(bytes);
  c.world["scripts"].push_back({{"ID", newId},
                                {"OwnerAccountID", AccountId(c)},
                                {"Name", name},
                                {"Description", Str(c.body, "Description")},
                                {"AuthorName", c.account->value("Username", "")},
                                {"IsPrivate", Flag(c.body, "IsPrivate")},
                                {"IsDuplicated", false},
                                {"Rules", stored}});
  return Js({{"ID", newId}});
}

Answer scriptDelete(Ctx& c) {
  std::string id = Str(c.body, "ID");
  json& list = c.world["scripts"];
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].value("ID", "") != id) continue;
    // A script with the given ID owned by another account is refused, not skipped.
    if (list[i].value("OwnerAccountID", U64{0}) != AccountId(c)) return Fail({"You cannot delete this script"});
    // After the script is removed, any character still pointing at it has its ScriptID reset to
    // null, so scriptActive then reports no script.
    list.erase(i);
    for (auto& ch : c.world["characters"])
      if (ch["ScriptID"] == id) ch["ScriptID"] = nullptr;
    return Ok();
  }
  return Fail({"Script not found"});
}

}  // namespace

// Script browsing and editing need only a session, while the routes that read or set a character's
// active script or available abilities need a character.
void AddScriptRoutes(std::map<std::string, Route>& routes) {
  using A = Access;
  routes.insert({
      {"GET /script/abilities", {A::Session, abilities}},
      {"GET /script/availableAbilities", {A::Character, abilitiesAvailable}},
      {"GET /script/ability", {A::Session, ability}},
      {"GET /script/ruletypes", {A::Session, ruleTypes}},
      {"GET /script/ruleType", {A::Session, ruleType}},
      {"GET /script/ruleTypeParamStruct", {A::Session, ruleTypeParams}},
      {"GET /script/count", {A::Session, scriptCount}},
      {"GET /script/active", {A::Character, scriptActive}},
      {"POST /script/setActive", {A::Character, scriptSetActive}},
      {"GET /script/own", {A::Session, scriptOwn}},
      {"GET /script/public", {A::Session, scriptPublic}},
      {"GET /script/detail", {A::Session, scriptDetail}},
      {"POST /script/save", {A::Session, scriptSave}},
      {"POST /script/delete", {A::Session, scriptDelete}},
  });
}

}  // namespace fakeserver
