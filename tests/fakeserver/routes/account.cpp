// The version, account and language endpoints.

#include "fakeserver/common.h"
#include "fakeserver/routes/routes.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fakeserver {
namespace {

using namespace util;

// Sends back whatever the world holds under "version", unchanged; its route is public, so no
// session is needed.
Answer versionGet(Ctx& c) {
  return Js(c.world["version"]);
}

// Both fields are checked before any lookup, so a request missing both gets both messages at once;
// the accounts are then scanned in order and the first exact, case-sensitive match on the stored
// Email and Password wins.
Answer login(Ctx& c) {
  std::string email = Str(c.body, "Email");
  std::string password = Str(c.body, "Password");
  std::vector<std::string> errors;
  if (email.empty()) errors.emplace_back("Email is required");
  if (password.empty()) errors.emplace_back("Password is required");
  if (!errors.empty()) return Fail(errors);
  for (auto& a : c.world["accounts"]) {
    if (a.value("Email", "") == email && a.value("Password", "") == password) {
      // The login time is written into the world account itself, so a later auth/info call for
      // this account returns it.
      a["LastLoginAt"] = Rfc3339(Now());
      // The token is built from the account ID, with 0 used if the account has no ID.
      std::string token = MakeToken(a.value("ID", U64{0}));
      Answer ans = Js({{"Data", token}});
      // The same token goes out twice: in the Data field of the body and as an HttpOnly jwt cookie
      // for the whole path.
      ans.headers.emplace_back("Set-Cookie", "jwt=" + token + "; Path=/; HttpOnly");
      return ans;
    }
  }
  // An unknown email and a wrong password give the same message.
  return Fail({"Invalid email or password"});
}

// Every check runs and all messages go back together, so one request can fail for several reasons.
Answer signUp(Ctx& c) {
  std::string user = Str(c.body, "Username"), email = Str(c.body, "Email"), pw = Str(c.body, "Password"),
              confirm = Str(c.body, "PasswordConfirm");
  std::vector<std::string> errors;
  if (user.empty()) errors.emplace_back("Username is required");
  // Only the presence of an '@' is checked; "a@" passes.
  if (email.empty() || email.find('@') == std::string::npos) errors.emplace_back("Email is invalid");
  // size() counts bytes, so the eight-character minimum is a byte count.
  if (pw.size() < 8) errors.emplace_back("Password must be at least 8 characters long");
  if (pw != confirm) errors.emplace_back("Passwords do not match");
  // The scan does not stop at the first clash, so each matching account adds its own message.
  for (auto& a : c.world["accounts"]) {
    if (a.value("Email", "") == email) errors.emplace_back("Email is already in use");
    if (a.value("Username", "") == user) errors.emplace_back("Username is already taken");
  }
  if (!errors.empty()) return Fail(errors);
  // The language comes from the "lang" query value and falls back to "en" when it is absent or
  // empty; unlike setSettings, it is not checked against the world's languages.
  std::string lang = Param(c, "lang").value_or("en");
  std::string ts = Rfc3339(Now());
  // A new account has no login time yet (null), may hold 3 characters and has no active character
  // (0).
  c.world["accounts"].push_back({{"ID", NewId(c.world)},
                                 {"Username", user},
                                 {"Email", email},
                                 {"Password", pw},
                                 {"FirstName", ""},
                                 {"LastName", ""},
                                 {"LanguageCode", lang.empty() ? "en" : lang},
                                 {"WantsNewsletter", false},
                                 {"IsAdmin", false},
                                 {"CreatedAt", ts},
                                 {"UpdatedAt", ts},
                                 {"LastLoginAt", nullptr},
                                 {"AllowedCharacterCount", 3},
                                 {"ActiveCharacterID", 0}});
  // No token is returned here, so the client must log in after registering.
  return Created();
}

// Only the listed fields are copied, so Password and ActiveCharacterID never leave the server; a
// field the account lacks is sent as null.
Answer authInfo(Ctx& c) {
  json& a = *c.account;
  json r = json::object();
  for (const char* k : {"ID", "Username", "Email", "FirstName", "LastName", "LanguageCode", "WantsNewsletter",
                        "IsAdmin", "CreatedAt", "UpdatedAt", "LastLoginAt", "AllowedCharacterCount"})
    r[k] = a.contains(k) ? a[k] : json();
  return Js(r);
}

// The language code must equal the Code of some entry in the world's languages; otherwise nothing
// on the account changes, including the newsletter flag.
Answer authSetSettings(Ctx& c) {
  std::string code = Str(c.body, "LanguageCode");
  bool known = false;
  // After the first match, || skips the remaining comparisons, though the loop still runs to the
  // end.
  for (auto& l : c.world["languages"]) known = known || l.value("Code", "") == code;
  if (!known) return Fail({"Unknown language code"});
  (*c.account)["LanguageCode"] = code;
  (*c.account)["WantsNewsletter"] = Flag(c.body, "WantsNewsletter");
  (*c.account)["UpdatedAt"] = Rfc3339(Now());
  return Ok();
}

// Kind must be exactly one of three strings; Platform may be left empty, but if given it must be
// one of the three names.
Answer authSendFeedback(Ctx& c) {
  std::string subject = Str(c.body, "Subject"), message = Str(c.body, "Message"), kind = Str(c.body, "Kind"),
              platform = Str(c.body, "Platform");
  std::vector<std::string> errors;
  if (subject.empty()) errors.emplace_back("Subject is required");
  if (message.empty()) errors.emplace_back("Message is required");
  if (kind != "Feedback" && kind != "Question" && kind != "Bug report") errors.emplace_back("Kind is invalid");
  if (!platform.empty() && platform != "Windows" && platform != "Linux" && platform != "MacOS")
    errors.emplace_back("Platform is invalid");
  if (!errors.empty()) return Fail(errors);
  // Each accepted message is appended to the world's feedback list together with the sender's
  // account ID.
  c.world["feedback"].push_back({{"AccountID", AccountId(c)},
                                 {"Subject", subject},
                                 {"Message", message},
                                 {"Kind", kind},
                                 {"Platform", platform}});
  return Ok();
}

Answer languages(Ctx& c) {
  return Js(c.world["languages"]);
}

}  // namespace

// Keys are the HTTP method and path joined by a space; map insert keeps an existing entry with the
// same key rather than replacing it.
void AddAccountRoutes(std::map<std::string, Route>& routes) {
  using A = Access;
  routes.insert({
      {"GET /version", {A::Public, versionGet}},
      {"POST /auth/login", {A::Public, login}},
      {"POST /auth/register", {A::Public, signUp}},
      {"GET /auth/info", {A::Session, authInfo}},
      {"POST /auth/setSettings", {A::Session, authSetSettings}},
      {"POST /auth/sendFeedback", {A::Session, authSendFeedback}},
      {"GET /languages", {A::Public, languages}},
  });
}

}  // namespace fakeserver
