/*
 * Builds the requests the client sends. API requests go through the shared API client, with a JSON
 * body from BodyText and an ErrorResponse holder as Error. Plain GETs go through the web client
 * for the manifest and file downloads. Init and InitWeb store the two clients under one mutex, and
 * each builder reads them again, so calls made before Init give bare requests holding only the
 * method and the path. Endpoints that return data come back as Typed<T>, whose Result holder
 * parses the reply into T through T's FromJson overload.
 */
#include "core/request/request.h"

#include <fmt/core.h>

#include <any>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>

#include "core/data/api/body.h"
#include "platform/log/log.h"

namespace core::request {

namespace {

// Guards both client pointers. It is held only to copy or swap a pointer, never while a request is
// built.
std::mutex mu;
std::shared_ptr<platform::http::Client> apiClient;
std::shared_ptr<platform::http::Client> webClient;

// The Holder pairs a default T inside a std::any with a parser. The parser resets the any to T{}
// when it is empty or holds another type, so FromJson always writes into a T, and its optional
// string is returned unchanged.
template <class T>
platform::http::Holder holder() {
  return {std::any(T{}), [](const nlohmann::json& j, std::any& value) -> std::optional<std::string> {
            T* out = std::any_cast<T>(&value);
            if (out == nullptr) {
              value = T{};
              out = std::any_cast<T>(&value);
            }
            return FromJson(j, *out);
          }};
}

}  // namespace

// The one maker of typed requests (platform/http lets no other code make one): it gives each the holder of
// the record it names.
class TypedMaker {
 public:
  // Result is assigned after the request is moved in, so T's holder is the one the typed request
  // carries.
  template <class T>
  static Typed<T> Make(Request req) {
    Typed<T> out(std::move(req));
    out.Result = holder<T>();
    return out;
  }
};

namespace {

// Without an API client, the request keeps just the method and the path as its URL.
Request newReq(std::string method, std::string path) {
  auto client = APIClient();
  Request req;
  if (client) {
    req = client->NewRequest(std::move(method), std::move(path));
  } else {
    req.Method = std::move(method);
    req.URL = std::move(path);
  }
  // Set on both branches, so every API request carries the ErrorResponse holder; newWebReq sets
  // none.
  req.Error = holder<api::ErrorResponse>();
  return req;
}

// get, post and put differ only in the method they pass to newReq.
Request get(std::string path) {
  return newReq("GET", std::move(path));
}
Request post(std::string path) {
  return newReq("POST", std::move(path));
}
Request put(std::string path) {
  return newReq("PUT", std::move(path));
}

template <class T>
Typed<T> withResult(Request req) {
  return TypedMaker::Make<T>(std::move(req));
}

// Sets Body to BodyText of the record; a request that never passes through here keeps the body it
// was built with.
template <class B>
Request withBody(Request req, const B& body) {
  req.Body = BodyText(body);
  return req;
}

// Sets no Error holder. Without a web client the URL is kept but Method stays unset, and getWeb
// fills it in.
Request newWebReq(std::string url) {
  auto client = WebClient();
  Request req;
  if (client) {
    req = client->NewRequest("GET", std::move(url));
  } else {
    req.URL = std::move(url);
  }
  return req;
}

Request getWeb(std::string url) {
  Request req = newWebReq(std::move(url));
  // Needed for the branch with no web client; with a client it repeats what NewRequest was given.
  req.Method = "GET";
  return req;
}

// Decimal text of an ID for the query strings; for example, 42 gives "42".
std::string decimal(std::uint64_t v) {
  return std::to_string(v);
}

// Wraps the single ID in an api::IDBody, so the JSON key comes from that record.
Request idBody(Request req, std::uint64_t id) {
  return withBody(std::move(req), api::IDBody{id});
}

Request idAmountBody(Request req, std::uint64_t id, std::int64_t amount) {
  return withBody(std::move(req), api::IDAmountBody{id, amount});
}

}  // namespace

// The lock covers only the swap, so a request built at the same time sees either the old client or
// the new one. The log line is printed outside the lock.
void Init(std::shared_ptr<platform::http::Client> client) {
  {
    std::lock_guard lock(mu);
    apiClient = std::move(client);
  }
  platform::log::Print("Request package successfully initialized");
}

void InitWeb(std::shared_ptr<platform::http::Client> client) {
  {
    std::lock_guard lock(mu);
    webClient = std::move(client);
  }
  platform::log::Print("Web request package successfully initialized");
}

// Returns a copy of the pointer, which keeps the client alive for the caller even if Init replaces
// it in the meantime.
std::shared_ptr<platform::http::Client> APIClient() {
  std::lock_guard lock(mu);
  return apiClient;
}

std::shared_ptr<platform::http::Client> WebClient() {
  std::lock_guard lock(mu);
  return webClient;
}

// No time gives an empty string. Otherwise the time is split into day and time of day; for
// example, 90061 s after the epoch gives "1970-01-02 01:01:01", with no zone suffix.
std::string FormatQueryTime(const std::optional<api::Time>& t) {
  if (!t) return "";
  // Uses floor rather than a cast, so a time before the epoch still leaves a non-negative time of
  // day: -1 s gives "1969-12-31 23:59:59".
  auto day = std::chrono::floor<std::chrono::days>(t->Seconds);
  std::chrono::year_month_day ymd{day};
  std::chrono::hh_mm_ss hms{t->Seconds - day};
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), hms.hours().count(),
                     hms.minutes().count(), hms.seconds().count());
}

// Two lower-case hex digits per byte, high nibble first, with no separators: the bytes 0x0a, 0xff
// give "0aff", and empty Bytes give an empty string.
std::string HexID(const api::Bytes& id) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(id.size() * 2);
  for (std::uint8_t b : id) {
    out += digits[b >> 4];
    out += digits[b & 0x0f];
  }
  return out;
}

Typed<api::DbVersion> VersionGet() {
  return withResult<api::DbVersion>(get("/version"));
}

Typed<api::AuthSuccessResponse> Login(const api::AuthLoginBody& body) {
  return withResult<api::AuthSuccessResponse>(withBody(post("/auth/login"), body));
}

// The language goes in the query, not in the body.
Request SignUp(const std::string& username, const std::string& email, const std::string& password,
               const std::string& passwordConfirm, const std::string& lang) {
  Request req = withBody(post("/auth/register"), api::AuthSignUpBody{username, email, password, passwordConfirm});
  req.SetQuery("lang", lang);
  return req;
}

Typed<api::UserResponse> AuthInfo() {
  return withResult<api::UserResponse>(get("/auth/info"));
}
Request AuthSetSettings(const api::UserSettingsBody& body) {
  return withBody(post("/auth/setSettings"), body);
}
Request AuthSendFeedback(const api::SendFeedbackBody& body) {
  return withBody(post("/auth/sendFeedback"), body);
}
Typed<std::vector<api::LanguageResponse>> LangGetAll() {
  return withResult<std::vector<api::LanguageResponse>>(get("/languages"));
}

Typed<std::vector<api::CharacterBasicResponse>> CharacterGetAll() {
  return withResult<std::vector<api::CharacterBasicResponse>>(get("/character/all"));
}
Typed<api::CharacterBasicResponse> CharacterGetActive() {
  return withResult<api::CharacterBasicResponse>(get("/character/active"));
}

// A PUT whose character ID travels in the query; no body is set.
Request CharacterSetActive(std::uint64_t characterID) {
  Request req = put("/character/setActive");
  req.SetQuery("characterID", decimal(characterID));
  return req;
}

Request CharacterCreate(const api::CharacterCreateBody& body) {
  return withBody(post("/character/create"), body);
}
Typed<api::CharacterInfoResponse> CharacterGetInfo() {
  return withResult<api::CharacterInfoResponse>(get("/character/info"));
}

// Wrapped first, then the query is set on the typed request; code.Value is sent as it is.
Typed<api::CurrencyResponse> CharacterGetCurrencyAmount(const api::CurrencyCode& code) {
  auto req = withResult<api::CurrencyResponse>(get("/character/currencyAmount"));
  req.SetQuery("currencyCode", code.Value);
  return req;
}

Typed<api::CharacterInspectResponse> CharacterInspect(std::uint64_t characterID) {
  auto req = withResult<api::CharacterInspectResponse>(get("/character/inspect"));
  req.SetQuery("characterID", decimal(characterID));
  return req;
}

// With no timestamp, FormatQueryTime gives an empty string, and that empty value is still passed
// to SetQuery.
Typed<api::EventLogResponse> CharacterGetEventLog(const std::optional<api::Time>& lastTimestamp) {
  auto req = withResult<api::EventLogResponse>(get("/character/eventLog"));
  req.SetQuery("lastTimestamp", FormatQueryTime(lastTimestamp));
  return req;
}

Typed<std::vector<api::ChatMessageResponse>> ChatGetMessages(const std::optional<api::Time>& lastTimestamp) {
  auto req = withResult<std::vector<api::ChatMessageResponse>>(get("/chat/messages"));
  req.SetQuery("lastTimestamp", FormatQueryTime(lastTimestamp));
  return req;
}

Request ChatSendMessage(const api::ChatMessageBody& body) {
  return withBody(post("/chat/send"), body);
}
Typed<api::TaskResponse> TaskGetRunning() {
  return withResult<api::TaskResponse>(get("/task/running"));
}

Typed<api::TaskResponse> TaskInspect(std::uint64_t characterID) {
  auto req = withResult<api::TaskResponse>(get("/task/inspect"));
  req.SetQuery("characterID", decimal(characterID));
  return req;
}

// A bare POST with no body and no typed result.
Request TaskClaim() {
  return post("/task/claim");
}
Typed<std::vector<api::RaceResponse>> DataGetAllRace() {
  return withResult<std::vector<api::RaceResponse>>(get("/data/races"));
}
Typed<std::vector<api::BasicInfoResponse>> DataGetEquipmentSlots() {
  return withResult<std::vector<api::BasicInfoResponse>>(get("/data/equipmentSlots"));
}

Typed<std::vector<api::CharacterBasicWithActivityResponse>> LocationGetCharacters() {
  return withResult<std::vector<api::CharacterBasicWithActivityResponse>>(get("/location/characters"));
}
Request LocationTavernSleep() {
  return post("/location/tavern/sleep");
}
Request LocationTavernRegen() {
  return post("/location/tavern/regen");
}
Typed<std::vector<api::TravelResponse>> TravelGetAvailable() {
  return withResult<std::vector<api::TravelResponse>>(get("/travel/available"));
}
Request TravelStart(const api::TravelStartBody& body) {
  return withBody(post("/travel/start"), body);
}
Typed<std::vector<api::TravelRelayResponse>> TravelRelayGetAvailable() {
  return withResult<std::vector<api::TravelRelayResponse>>(get("/travel/relay/available"));
}
Request TravelRelayStart(const api::TravelRelayStartBody& body) {
  return withBody(post("/travel/relay/start"), body);
}
Typed<std::vector<api::NpcResponse>> NpcGetAvailable() {
  return withResult<std::vector<api::NpcResponse>>(get("/npc/available"));
}
// Posts the NPC ID as an IDBody and reads the reply as a dialog.
Typed<api::NpcDialogResponse> NpcTalkTo(std::uint64_t npcID) {
  return withResult<api::NpcDialogResponse>(idBody(post("/npc/talkTo"), npcID));
}

Typed<std::vector<api::ActivityResponse>> ActivityGetAvailable() {
  return withResult<std::vector<api::ActivityResponse>>(get("/activity/available"));
}
Request ActivityStart(const api::ActivityStartBody& body) {
  return withBody(post("/activity/start"), body);
}
Typed<std::vector<api::RecipeResponse>> CraftGetAvailable() {
  return withResult<std::vector<api::RecipeResponse>>(get("/craft/available"));
}

Typed<api::MaxCraftableAmount> CraftGetMaxCraftable(std::uint64_t recipeID) {
  auto req = withResult<api::MaxCraftableAmount>(get("/craft/maxCraftableAmount"));
  req.SetQuery("recipeID", decimal(recipeID));
  return req;
}

Request CraftStart(const api::CraftStartBody& body) {
  return withBody(post("/craft/start"), body);
}
Typed<std::vector<api::FightCompositionResponse>> FightGetAvailable() {
  return withResult<std::vector<api::FightCompositionResponse>>(get("/fight/available"));
}
Request FightStart(const api::FightStartBody& body) {
  return withBody(post("/fight/start"), body);
}
Typed<std::vector<api::FightResponse>> FightGetFinished() {
  return withResult<std::vector<api::FightResponse>>(get("/fight/finished"));
}

Typed<api::EventLogResponse> FightGetLog(std::uint64_t fightID) {
  auto req = withResult<api::EventLogResponse>(get("/fight/eventLog"));
  req.SetQuery("fightID", decimal(fightID));
  return req;
}

Typed<api::InventoryResponse> InventoryGetFull() {
  return withResult<api::InventoryResponse>(get("/inventory/full"));
}
Typed<api::InventoryResponse> InventoryGetShareable() {
  return withResult<api::InventoryResponse>(get("/inventory/shareable"));
}
Typed<api::InventoryResponse> InventoryGetSellable() {
  return withResult<api::InventoryResponse>(get("/inventory/sellable"));
}
Typed<std::vector<api::ItemResponse>> InventoryGetEquippedItems() {
  return withResult<std::vector<api::ItemResponse>>(get("/inventory/equippedItems"));
}
// Use, equip and unequip differ only in path; each posts the item ID as an IDBody.
Request InventoryUseItem(std::uint64_t itemID) {
  return idBody(post("/inventory/useItem"), itemID);
}
Request InventoryEquipItem(std::uint64_t itemID) {
  return idBody(post("/inventory/equipItem"), itemID);
}
Request InventoryUnequipItem(std::uint64_t itemID) {
  return idBody(post("/inventory/unequipItem"), itemID);
}
Typed<std::vector<api::ItemResponse>> LocationMerchantGetBuyableItem() {
  return withResult<std::vector<api::ItemResponse>>(get("/location/merchant/buyableItems"));
}
// Buy and sell post an IDAmountBody, with the amount as given.
Request LocationMerchantBuyItem(std::uint64_t itemID, std::int64_t amount) {
  return idAmountBody(post("/location/merchant/buyItem"), itemID, amount);
}
Request LocationMerchantSellItem(std::uint64_t itemID, std::int64_t amount) {
  return idAmountBody(post("/location/merchant/sellItem"), itemID, amount);
}
// A GET left as a plain Request, so no Result holder is attached.
Request CharacterHaveBankAccount() {
  return get("/character/haveBankAccount");
}
Request LocationCreateBankAccount() {
  return post("/location/bank/create");
}
Typed<api::BankAccountResponse> LocationBankGetAccount() {
  return withResult<api::BankAccountResponse>(get("/location/bank/account"));
}
Request LocationBankTransferTo(std::uint64_t itemID, std::int64_t amount) {
  return idAmountBody(post("/location/bank/transferTo"), itemID, amount);
}
Request LocationBankTransferFrom(std::uint64_t itemID, std::int64_t amount) {
  return idAmountBody(post("/location/bank/transferFrom"), itemID, amount);
}
Request LocationBankUpgradeAccount() {
  return post("/location/bank/buyRankUpgrade");
}

// page is always sent, and each filter only when it is set: an ItemID of 0, an empty Kind or an
// empty code sends nothing, and outbid is sent only as "true".
Typed<api::AuctionListResponse> AuctionGetAll(std::int64_t page, const api::AuctionFilter& filter) {
  auto req = withResult<api::AuctionListResponse>(get("/auction/all"));
  req.SetQuery("page", std::to_string(page));
  if (filter.ItemID != 0) req.SetQuery("itemID", decimal(filter.ItemID));
  if (!filter.Kind.Value.empty()) req.SetQuery("kind", filter.Kind.Value);
  if (!filter.SlotCode.empty()) req.SetQuery("slot", filter.SlotCode);
  if (!filter.WeaponTypeCode.empty()) req.SetQuery("weaponType", filter.WeaponTypeCode);
  if (!filter.StatCode.empty()) req.SetQuery("stat", filter.StatCode);
  if (!filter.SkillCode.empty()) req.SetQuery("skill", filter.SkillCode);
  // minStat needs a stat or skill to apply to: HasMinStat with MinStat 5 sends minStat=5 only when
  // StatCode or SkillCode is non-empty.
  if (filter.HasMinStat && (!filter.StatCode.empty() || !filter.SkillCode.empty()))
    req.SetQuery("minStat", std::to_string(filter.MinStat));
  if (filter.OutbidOnly) req.SetQuery("outbid", "true");
  return req;
}

Typed<api::AuctionFilterOptionsResponse> AuctionGetFilterOptions() {
  return withResult<api::AuctionFilterOptionsResponse>(get("/auction/filterOptions"));
}
Typed<std::vector<api::AuctionResponse>> AuctionGetBids() {
  return withResult<std::vector<api::AuctionResponse>>(get("/auction/bids"));
}
Typed<std::vector<api::AuctionResponse>> AuctionGetOwn() {
  return withResult<std::vector<api::AuctionResponse>>(get("/auction/own"));
}
Typed<api::AuctionPlanResponse> AuctionEstimate(const api::AuctionStartBody& body) {
  return withResult<api::AuctionPlanResponse>(withBody(post("/auction/estimate"), body));
}
Request AuctionStart(const api::AuctionStartBody& body) {
  return withBody(post("/auction/start"), body);
}
Request AuctionMakeBid(const api::AuctionBidBody& body) {
  return withBody(post("/auction/bid"), body);
}
Request AuctionDirectBuy(std::uint64_t auctionID) {
  return idBody(post("/auction/buy"), auctionID);
}
Request AuctionCancel(std::uint64_t auctionID) {
  return idBody(post("/auction/cancel"), auctionID);
}

Request MailHaveUnread() {
  return get("/mail/haveUnread");
}
Typed<std::vector<api::MailBasicResponse>> MailGetAll() {
  return withResult<std::vector<api::MailBasicResponse>>(get("/mail/all"));
}

Typed<api::MailBasicResponse> MailGetOne(std::uint64_t mailID) {
  auto req = withResult<api::MailBasicResponse>(get("/mail/one"));
  req.SetQuery("mailID", decimal(mailID));
  return req;
}

Typed<std::vector<api::MailAttachmentResponse>> MailGetAttachments(std::uint64_t mailID) {
  auto req = withResult<std::vector<api::MailAttachmentResponse>>(get("/mail/attachments"));
  req.SetQuery("mailID", decimal(mailID));
  return req;
}

// A PUT, unlike the other mail writes, which are POSTs.
Request MailSetRead(const api::MailSetReadBody& body) {
  return withBody(put("/mail/setRead"), body);
}
// Pay and transfer post just the mail ID as an IDBody.
Request MailPay(std::uint64_t mailID) {
  return idBody(post("/mail/pay"), mailID);
}
Request MailTransferAttachments(std::uint64_t mailID) {
  return idBody(post("/mail/transferAttachments"), mailID);
}
Request MailSend(const api::MailSendBody& body) {
  return withBody(post("/mail/sendBasic"), body);
}
Request MailSendWithAttachments(const api::MailWithAttachmentsBody& body) {
  return withBody(post("/mail/sendWithAttachments"), body);
}

Typed<std::vector<api::AbilityResponse>> AbilityGetAll() {
  return withResult<std::vector<api::AbilityResponse>>(get("/script/abilities"));
}
Typed<std::vector<api::AbilityResponse>> AbilityGetAvailable() {
  return withResult<std::vector<api::AbilityResponse>>(get("/script/availableAbilities"));
}

// The query key is "Code" with a capital C, as in the two rule-type lookups below.
Typed<api::AbilityResponse> AbilityGet(const std::string& code) {
  auto req = withResult<api::AbilityResponse>(get("/script/ability"));
  req.SetQuery("Code", code);
  return req;
}

Typed<std::vector<api::ScriptRuleTypeResponse>> ScriptGetRuleTypes() {
  return withResult<std::vector<api::ScriptRuleTypeResponse>>(get("/script/ruletypes"));
}

Typed<api::ScriptRuleTypeResponse> ScriptGetRuleType(const std::string& code) {
  auto req = withResult<api::ScriptRuleTypeResponse>(get("/script/ruleType"));
  req.SetQuery("Code", code);
  return req;
}

Typed<std::vector<api::ScriptRuleTypeStructParam>> ScriptGetRuleTypeParamStruct(const std::string& code) {
  auto req = withResult<std::vector<api::ScriptRuleTypeStructParam>>(get("/script/ruleTypeParamStruct"));
  req.SetQuery("Code", code);
  return req;
}

Typed<api::ScriptCountResponse> ScriptGetCount() {
  return withResult<api::ScriptCountResponse>(get("/script/count"));
}
Typed<api::ScriptBasicResponse> ScriptGetActive() {
  return withResult<api::ScriptBasicResponse>(get("/script/active"));
}
// Posts the script's Bytes ID as a UUIDBody and reads back whether it was activated, along with
// any warning.
Typed<api::ScriptSetActiveResponse> ScriptSetActive(const api::Bytes& scriptID) {
  return withResult<api::ScriptSetActiveResponse>(withBody(post("/script/setActive"), api::UUIDBody{scriptID}));
}
Typed<std::vector<api::ScriptBasicResponse>> ScriptGetOwn() {
  return withResult<std::vector<api::ScriptBasicResponse>>(get("/script/own"));
}
Typed<std::vector<api::ScriptBasicResponse>> ScriptGetPublic() {
  return withResult<std::vector<api::ScriptBasicResponse>>(get("/script/public"));
}

// The Bytes ID goes in the query as HexID text, while ScriptSetActive and ScriptDelete send it as
// a UUIDBody.
Typed<api::ScriptResponse> ScriptGetDetail(const api::Bytes& scriptID) {
  auto req = withResult<api::ScriptResponse>(get("/script/detail"));
  req.SetQuery("scriptID", HexID(scriptID));
  return req;
}

// Posts the whole ScriptBody and reads the reply as a UUIDResponse.
Typed<api::UUIDResponse> ScriptSave(const api::ScriptBody& body) {
  return withResult<api::UUIDResponse>(withBody(post("/script/save"), body));
}
Request ScriptDelete(const api::Bytes& scriptID) {
  return withBody(post("/script/delete"), api::UUIDBody{scriptID});
}

// Goes through the web client, so newReq's ErrorResponse holder is not attached. The language is
// added to the query of the given URL.
Request ManifestGet(const std::string& manifestURL, const std::string& lang) {
  Request req = getWeb(manifestURL);
  req.SetQuery("lang", lang);
  return req;
}

// The URL is used as given, with no query added.
Request FileDownloadGet(const std::string& fileURL) {
  return getWeb(fileURL);
}

}  // namespace core::request
