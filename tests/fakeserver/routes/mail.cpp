// Mail between characters.

#include "fakeserver/common.h"
#include "fakeserver/routes/routes.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <numeric>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fakeserver {
namespace {

using namespace util;

// HaveAttachments is true only when Attachments is a non-empty array; the attachment list itself
// is served by a separate route.
json mailResponse(const json& m) {
  return {{"ID", m["ID"]},
          {"DeliveredAt", m["DeliveredAt"]},
          {"SenderName", m["SenderName"]},
          {"Subject", m["Subject"]},
          {"Content", m["Content"]},
          {"IsAgainstPayment", m["IsAgainstPayment"]},
          {"IsRead", m["IsRead"]},
          {"MoneyAmount", m["MoneyAmount"]},
          {"PaymentAmount", m["PaymentAmount"]},
          {"HaveAttachments", Get(m, "Attachments").is_array() && !Get(m, "Attachments").empty()}};
}

// Mail addressed to another character is reported as missing, the same as an ID that does not
// exist.
json* ownMail(Ctx& c, U64 id) {
  json* m = ById(c.world["mail"], id);
  return m && (*m)["ReceiverID"] == (*c.character)["ID"] ? m : nullptr;
}

Answer mailHaveUnread(Ctx& c) {
  for (auto& m : c.world["mail"])
    if (m["ReceiverID"] == (*c.character)["ID"] && !m.value("IsRead", false)) return Ok();
  // The client reads any error as "no unread mail", so the game says why.
  return NotFound("No unread mail");
}

// Only mail received by the active character is listed, not mail it sent.
Answer mailAll(Ctx& c) {
  json out = json::array();
  for (auto& m : c.world["mail"])
    if (m["ReceiverID"] == (*c.character)["ID"]) out.push_back(mailResponse(m));
  // Newest first; mail delivered at the same moment keeps the world's order. Sorted by position rather than
  // with std::stable_sort, whose buffer call libstdc++ 12 marks deprecated under C++23 for clang's checks.
  std::vector<std::size_t> order(out.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&out](std::size_t a, std::size_t b) {
    // DeliveredAt values are compared as strings, and a missing one reads as an empty string,
    // which sorts last.
    const std::string da = out[a].value("DeliveredAt", ""), db = out[b].value("DeliveredAt", "");
    return da != db ? da > db : a < b;
  });
  json newestFirst = json::array();
  // Moving out of out is fine because out is not read again.
  for (std::size_t i : order) newestFirst.push_back(std::move(out[i]));
  return Js(newestFirst);
}

Answer mailOne(Ctx& c) {
  auto id = UintParam(c, "mailID");
  json* m = id ? ownMail(c, *id) : nullptr;
  if (!m) return NotFound("Mail not found");
  return Js(mailResponse(*m));
}

// Each attachment gives only its item's name and amount; an unknown item ID gives whatever name
// ItemResponse returns for it.
Answer mailAttachments(Ctx& c) {
  auto id = UintParam(c, "mailID");
  json* m = id ? ownMail(c, *id) : nullptr;
  if (!m) return NotFound("Mail not found");
  json out = json::array();
  for (auto& a : (*m)["Attachments"])
    out.push_back(
        {{"ItemName", ItemResponse(c.world, a.value("ItemID", U64{0})).value("Name", "")}, {"Amount", a["Amount"]}});
  return Js(out);
}

Answer mailSetRead(Ctx& c) {
  json* m = ownMail(c, static_cast<U64>(IntOr0(c.body, "ID")));
  if (!m) return Fail({"Mail not found"});
  (*m)["IsRead"] = Flag(c.body, "IsRead");
  return Ok();
}

Answer mailPay(Ctx& c) {
  json* m = ownMail(c, static_cast<U64>(IntOr0(c.body, "ID")));
  if (!m) return Fail({"Mail not found"});
  if (!m->value("IsAgainstPayment", false)) return Fail({"This mail asks for no payment"});
  I64 amount = m->value("PaymentAmount", I64{0});
  // The receiver pays first; the sender is credited only if it still exists, so money paid for a
  // deleted sender's mail is lost.
  if (!Pay(*c.character, amount)) return Fail({"Not enough money"});
  if (json* sender = ById(c.world["characters"], m->value("SenderID", U64{0}))) Earn(*sender, amount);
  (*m)["IsAgainstPayment"] = false;
  (*m)["PaymentAmount"] = 0;
  return Ok();
}

// Attachments are locked until any payment the mail asks for has been made.
Answer mailTransfer(Ctx& c) {
  json* m = ownMail(c, static_cast<U64>(IntOr0(c.body, "ID")));
  if (!m) return Fail({"Mail not found"});
  if (m->value("IsAgainstPayment", false)) return Fail({"Pay for this mail first"});
  json& inv = (*c.character)["Inventory"];
  // All attachments are given into a copy first, so one that does not fit leaves the real
  // inventory and the mail unchanged.
  json trial = inv;
  for (auto& a : (*m)["Attachments"])
    if (!Give(c.world, trial, a.value("ItemID", U64{0}), a.value("Amount", I64{0})))
      return Fail({"Your inventory is full"});
  inv = trial;
  // The mail's money and items are handed over together, then cleared so a second transfer yields
  // nothing.
  Earn(*c.character, m->value("MoneyAmount", I64{0}));
  (*m)["Attachments"] = json::array();
  (*m)["MoneyAmount"] = 0;
  return Ok();
}

// Matching is case-insensitive on either the full name or the first name alone, and the first
// match in world order wins.
json* characterByName(json& world, const std::string& name) {
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), ::tolower);
    return s;
  };
  for (auto& ch : world["characters"])
    if (lower(FullName(ch)) == lower(name) || lower(ch.value("FirstName", "")) == lower(name)) return &ch;
  return nullptr;
}

// Shared by both send routes; the basic one ignores money, payment and items in the body.
Answer sendMail(Ctx& c, bool withAttachments) {
  std::string receiver = Str(c.body, "Receiver"), subject = Str(c.body, "Subject"), content = Str(c.body, "Content");
  std::vector<std::string> errors;
  if (receiver.empty()) errors.emplace_back("Receiver is required");
  if (subject.empty()) errors.emplace_back("Subject is required");
  if (content.empty()) errors.emplace_back("Content is required");
  // The required text fields are checked before the receiver lookup, so an empty Receiver never
  // reports "Receiver not found".
  if (!errors.empty()) return Fail(errors);
  json* to = characterByName(c.world, receiver);
  if (!to) return Fail({"Receiver not found"});
  json& me = *c.character;
  // The ID stays 0 until every check passes, so a failed send never takes a new ID.
  json mail = {{"ID", 0},
               {"ReceiverID", (*to)["ID"]},
               {"SenderID", me["ID"]},
               {"DeliveredAt", Rfc3339(Now())},
               {"SenderName", FullName(me)},
               {"Subject", subject},
               {"Content", content},
               {"IsAgainstPayment", false},
               {"IsRead", false},
               {"MoneyAmount", 0},
               {"PaymentAmount", 0},
               {"Attachments", json::array()}};
  if (withAttachments) {
    I64 money = IntOr0(c.body, "MoneyAmount"), payment = IntOr0(c.body, "PaymentAmount");
    bool against = Flag(c.body, "IsAgainstPayment");
    if (money < 0) errors.emplace_back("MoneyAmount must not be negative");
    if (payment < 0) errors.emplace_back("PaymentAmount must not be negative");
    if (against && payment <= 0) errors.emplace_back("PaymentAmount is required for a mail against payment");
    const json* items = Field(c.body, "Items");
    // Items are taken from a copy of the inventory and written back only when the whole mail is
    // accepted.
    json inv = me["Inventory"];
    json attachments = json::array();
    if (items && items->is_array()) {
      // Too many attachments adds an error, but the loop still checks the items, so the answer can
      // also name a missing one.
      if (items->size() > 5) errors.emplace_back("At most 5 attachments");
      for (auto& it : *items) {
        U64 id = static_cast<U64>(IntOr0(it, "ItemID"));
        I64 amount = IntOr0(it, "Amount");
        // Held reads the copy that earlier attachments already reduced: holding 3 of an item and
        // attaching 2 twice fails on the second.
        if (id == 0 || amount < 1 || Held(inv, id) < amount) {
          errors.emplace_back("You do not have enough of an attached item");
          break;
        }
        Take(inv, id, amount);
        attachments.push_back({{"ItemID", id}, {"Amount", amount}});
      }
    }
    // A mail against payment must carry items, so an empty attachment list is refused.
    if (against && attachments.empty()) errors.emplace_back("A mail against payment needs attachments");
    // The money sent is checked against Money here and only taken at Pay below, after all errors
    // are ruled out.
    if (me.value("Money", I64{0}) < money) errors.emplace_back("Not enough money");
    if (!errors.empty()) return Fail(errors);
    me["Inventory"] = inv;
    Pay(me, money);
    mail["MoneyAmount"] = money;
    mail["PaymentAmount"] = payment;
    mail["IsAgainstPayment"] = against;
    mail["Attachments"] = attachments;
  }
  mail["ID"] = NewId(c.world);
  c.world["mail"].push_back(mail);
  return Ok();
}

Answer mailSendBasic(Ctx& c) {
  return sendMail(c, false);
}
Answer mailSendWithAttachments(Ctx& c) {
  return sendMail(c, true);
}

}  // namespace

void AddMailRoutes(std::map<std::string, Route>& routes) {
  using A = Access;
  routes.insert({
      {"GET /mail/haveUnread", {A::Character, mailHaveUnread}},
      {"GET /mail/all", {A::Character, mailAll}},
      {"GET /mail/one", {A::Character, mailOne}},
      {"GET /mail/attachments", {A::Character, mailAttachments}},
      {"PUT /mail/setRead", {A::Character, mailSetRead}},
      {"POST /mail/pay", {A::Character, mailPay}},
      {"POST /mail/transferAttachments", {A::Character, mailTransfer}},
      {"POST /mail/sendBasic", {A::Character, mailSendBasic}},
      {"POST /mail/sendWithAttachments", {A::Character, mailSendWithAttachments}},
  });
}

}  // namespace fakeserver
