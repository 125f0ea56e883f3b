#pragma once
// One builder per game-server endpoint, plus the self-updater's two web requests. A builder prepares a
// request (method, path, query values, body, result holder, error holder) and sends nothing; the caller
// sends it with internal::helper::SendRequest, or loads its result record with internal::helper::FetchSuccess.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/api/decode.h"
#include "platform/http/http.h"

namespace core::request {

namespace api = core::data::api;
using Request = platform::http::Request;
// A request whose answer is a T.
template <class T>
using Typed = platform::http::TypedRequest<T>;

// Keeps the game server's client for every builder.
void Init(std::shared_ptr<platform::http::Client> apiClient);
// Keeps the web client for the self-updater's requests.
void InitWeb(std::shared_ptr<platform::http::Client> webClient);
std::shared_ptr<platform::http::Client> APIClient();
std::shared_ptr<platform::http::Client> WebClient();

// A "lastTimestamp" value: UTC "YYYY-MM-DD hh:mm:ss"; none gives the empty value.
std::string FormatQueryTime(const std::optional<api::Time>& t);
// Script IDs in queries: lower-case hexadecimal, two digits per byte.
std::string HexID(const api::Bytes& id);

// A builder returns Typed<T> when its answer is a T, a plain Request (no result holder) otherwise.

// Version, account and languages.
Typed<api::DbVersion> VersionGet();
Typed<api::AuthSuccessResponse> Login(const api::AuthLoginBody& body);
Request SignUp(const std::string& username, const std::string& email, const std::string& password,
               const std::string& passwordConfirm, const std::string& lang);
Typed<api::UserResponse> AuthInfo();
Request AuthSetSettings(const api::UserSettingsBody& body);
Request AuthSendFeedback(const api::SendFeedbackBody& body);
Typed<std::vector<api::LanguageResponse>> LangGetAll();

// Characters, chat and tasks.
Typed<std::vector<api::CharacterBasicResponse>> CharacterGetAll();
Typed<api::CharacterBasicResponse> CharacterGetActive();
Request CharacterSetActive(std::uint64_t characterID);
Request CharacterCreate(const api::CharacterCreateBody& body);
Typed<api::CharacterInfoResponse> CharacterGetInfo();
Typed<api::CurrencyResponse> CharacterGetCurrencyAmount(const api::CurrencyCode& code);
Typed<api::CharacterInspectResponse> CharacterInspect(std::uint64_t characterID);
Typed<api::EventLogResponse> CharacterGetEventLog(const std::optional<api::Time>& lastTimestamp);
Typed<std::vector<api::ChatMessageResponse>> ChatGetMessages(const std::optional<api::Time>& lastTimestamp);
Request ChatSendMessage(const api::ChatMessageBody& body);
Typed<api::TaskResponse> TaskGetRunning();
Typed<api::TaskResponse> TaskInspect(std::uint64_t characterID);
Request TaskClaim();
Typed<std::vector<api::RaceResponse>> DataGetAllRace();
Typed<std::vector<api::BasicInfoResponse>> DataGetEquipmentSlots();

// Location, travel and non-player characters.
Typed<std::vector<api::CharacterBasicWithActivityResponse>> LocationGetCharacters();
Request LocationTavernSleep();
Request LocationTavernRegen();
Typed<std::vector<api::TravelResponse>> TravelGetAvailable();
Request TravelStart(const api::TravelStartBody& body);
Typed<std::vector<api::TravelRelayResponse>> TravelRelayGetAvailable();
Request TravelRelayStart(const api::TravelRelayStartBody& body);
Typed<std::vector<api::NpcResponse>> NpcGetAvailable();
Typed<api::NpcDialogResponse> NpcTalkTo(std::uint64_t npcID);

// Activities, crafting and fights.
Typed<std::vector<api::ActivityResponse>> ActivityGetAvailable();
Request ActivityStart(const api::ActivityStartBody& body);
Typed<std::vector<api::RecipeResponse>> CraftGetAvailable();
Typed<api::MaxCraftableAmount> CraftGetMaxCraftable(std::uint64_t recipeID);
Request CraftStart(const api::CraftStartBody& body);
Typed<std::vector<api::FightCompositionResponse>> FightGetAvailable();
Request FightStart(const api::FightStartBody& body);
Typed<std::vector<api::FightResponse>> FightGetFinished();
Typed<api::EventLogResponse> FightGetLog(std::uint64_t fightID);

// Inventory, merchant and bank.
Typed<api::InventoryResponse> InventoryGetFull();
Typed<api::InventoryResponse> InventoryGetShareable();
Typed<api::InventoryResponse> InventoryGetSellable();
Typed<std::vector<api::ItemResponse>> InventoryGetEquippedItems();
Request InventoryUseItem(std::uint64_t itemID);
Request InventoryEquipItem(std::uint64_t itemID);
Request InventoryUnequipItem(std::uint64_t itemID);
Typed<std::vector<api::ItemResponse>> LocationMerchantGetBuyableItem();
Request LocationMerchantBuyItem(std::uint64_t itemID, std::int64_t amount);
Request LocationMerchantSellItem(std::uint64_t itemID, std::int64_t amount);
Request CharacterHaveBankAccount();
Request LocationCreateBankAccount();
Typed<api::BankAccountResponse> LocationBankGetAccount();
Request LocationBankTransferTo(std::uint64_t itemID, std::int64_t amount);
Request LocationBankTransferFrom(std::uint64_t itemID, std::int64_t amount);
Request LocationBankUpgradeAccount();

// Auction house.
Typed<api::AuctionListResponse> AuctionGetAll(std::int64_t page, const api::AuctionFilter& filter);
Typed<api::AuctionFilterOptionsResponse> AuctionGetFilterOptions();
Typed<std::vector<api::AuctionResponse>> AuctionGetBids();
Typed<std::vector<api::AuctionResponse>> AuctionGetOwn();
Typed<api::AuctionPlanResponse> AuctionEstimate(const api::AuctionStartBody& body);
Request AuctionStart(const api::AuctionStartBody& body);
Request AuctionMakeBid(const api::AuctionBidBody& body);
Request AuctionDirectBuy(std::uint64_t auctionID);
Request AuctionCancel(std::uint64_t auctionID);

// Mail.
Request MailHaveUnread();
Typed<std::vector<api::MailBasicResponse>> MailGetAll();
Typed<api::MailBasicResponse> MailGetOne(std::uint64_t mailID);
Typed<std::vector<api::MailAttachmentResponse>> MailGetAttachments(std::uint64_t mailID);
Request MailSetRead(const api::MailSetReadBody& body);
Request MailPay(std::uint64_t mailID);
Request MailTransferAttachments(std::uint64_t mailID);
Request MailSend(const api::MailSendBody& body);
Request MailSendWithAttachments(const api::MailWithAttachmentsBody& body);

// Combat scripts.
Typed<std::vector<api::AbilityResponse>> AbilityGetAll();
Typed<std::vector<api::AbilityResponse>> AbilityGetAvailable();
Typed<api::AbilityResponse> AbilityGet(const std::string& code);
Typed<std::vector<api::ScriptRuleTypeResponse>> ScriptGetRuleTypes();
Typed<api::ScriptRuleTypeResponse> ScriptGetRuleType(const std::string& code);
Typed<std::vector<api::ScriptRuleTypeStructParam>> ScriptGetRuleTypeParamStruct(const std::string& code);
Typed<api::ScriptCountResponse> ScriptGetCount();
Typed<api::ScriptBasicResponse> ScriptGetActive();
Typed<api::ScriptSetActiveResponse> ScriptSetActive(const api::Bytes& scriptID);
Typed<std::vector<api::ScriptBasicResponse>> ScriptGetOwn();
Typed<std::vector<api::ScriptBasicResponse>> ScriptGetPublic();
Typed<api::ScriptResponse> ScriptGetDetail(const api::Bytes& scriptID);
Typed<api::UUIDResponse> ScriptSave(const api::ScriptBody& body);
Request ScriptDelete(const api::Bytes& scriptID);

// Web address (self-updater): sent on the web client with Client::Do, not SendRequest. Neither has
// holders: the caller reads the manifest body itself, and sets Sink and Progress on the download.
Request ManifestGet(const std::string& manifestURL, const std::string& lang);
Request FileDownloadGet(const std::string& fileURL);

}  // namespace core::request
