#pragma once
// One builder per game-server endpoint, plus the self-updater's two web requests. A builder prepares a
// request (method, path, query values, body, result holder, error holder) and sends nothing; the caller
// sends it with internal::helper::SendRequest or Fetch<T>, where T is the result record named below.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/data/api/decode.h"
#include "platform/http/http.h"

namespace core::request {

namespace api = core::data::api;
using Request = platform::http::Request;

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

// Results are noted as "-> T"; builders without one have no result holder.

// Version, account and languages.
Request VersionGet();                           // -> DbVersion
Request Login(const api::AuthLoginBody& body);  // -> AuthSuccessResponse
Request SignUp(const std::string& username, const std::string& email, const std::string& password,
               const std::string& passwordConfirm, const std::string& lang);
Request AuthInfo();  // -> UserResponse
Request AuthSetSettings(const api::UserSettingsBody& body);
Request AuthSendFeedback(const api::SendFeedbackBody& body);
Request LangGetAll();  // -> std::vector<LanguageResponse>

// Characters, chat and tasks.
Request CharacterGetAll();     // -> std::vector<CharacterBasicResponse>
Request CharacterGetActive();  // -> CharacterBasicResponse
Request CharacterSetActive(std::uint64_t characterID);
Request CharacterCreate(const api::CharacterCreateBody& body);
Request CharacterGetInfo();                                                   // -> CharacterInfoResponse
Request CharacterGetCurrencyAmount(const api::CurrencyCode& code);            // -> CurrencyResponse
Request CharacterInspect(std::uint64_t characterID);                          // -> CharacterInspectResponse
Request CharacterGetEventLog(const std::optional<api::Time>& lastTimestamp);  // -> EventLogResponse
Request ChatGetMessages(const std::optional<api::Time>& lastTimestamp);       // -> std::vector<ChatMessageResponse>
Request ChatSendMessage(const api::ChatMessageBody& body);
Request TaskGetRunning();                        // -> TaskResponse
Request TaskInspect(std::uint64_t characterID);  // -> TaskResponse
Request TaskClaim();
Request DataGetAllRace();         // -> std::vector<RaceResponse>
Request DataGetEquipmentSlots();  // -> std::vector<BasicInfoResponse>

// Location, travel and non-player characters.
Request LocationGetCharacters();  // -> std::vector<CharacterBasicWithActivityResponse>
Request LocationTavernSleep();
Request LocationTavernRegen();
Request TravelGetAvailable();  // -> std::vector<TravelResponse>
Request TravelStart(const api::TravelStartBody& body);
Request TravelRelayGetAvailable();  // -> std::vector<TravelRelayResponse>
Request TravelRelayStart(const api::TravelRelayStartBody& body);
Request NpcGetAvailable();               // -> std::vector<NpcResponse>
Request NpcTalkTo(std::uint64_t npcID);  // -> NpcDialogResponse

// Activities, crafting and fights.
Request ActivityGetAvailable();  // -> std::vector<ActivityResponse>
Request ActivityStart(const api::ActivityStartBody& body);
Request CraftGetAvailable();                           // -> std::vector<RecipeResponse>
Request CraftGetMaxCraftable(std::uint64_t recipeID);  // -> MaxCraftableAmount
Request CraftStart(const api::CraftStartBody& body);
Request FightGetAvailable();  // -> std::vector<FightCompositionResponse>
Request FightStart(const api::FightStartBody& body);
Request FightGetFinished();                  // -> std::vector<FightResponse>
Request FightGetLog(std::uint64_t fightID);  // -> EventLogResponse

// Inventory, merchant and bank.
Request InventoryGetFull();           // -> InventoryResponse
Request InventoryGetShareable();      // -> InventoryResponse
Request InventoryGetSellable();       // -> InventoryResponse
Request InventoryGetEquippedItems();  // -> std::vector<ItemResponse>
Request InventoryUseItem(std::uint64_t itemID);
Request InventoryEquipItem(std::uint64_t itemID);
Request InventoryUnequipItem(std::uint64_t itemID);
Request LocationMerchantGetBuyableItem();  // -> std::vector<ItemResponse>
Request LocationMerchantBuyItem(std::uint64_t itemID, std::int64_t amount);
Request LocationMerchantSellItem(std::uint64_t itemID, std::int64_t amount);
Request CharacterHaveBankAccount();
Request LocationCreateBankAccount();
Request LocationBankGetAccount();  // -> BankAccountResponse
Request LocationBankTransferTo(std::uint64_t itemID, std::int64_t amount);
Request LocationBankTransferFrom(std::uint64_t itemID, std::int64_t amount);
Request LocationBankUpgradeAccount();

// Auction house.
Request AuctionGetAll(std::int64_t page, const api::AuctionFilter& filter);  // -> AuctionListResponse
Request AuctionGetFilterOptions();                                           // -> AuctionFilterOptionsResponse
Request AuctionGetBids();                                                    // -> std::vector<AuctionResponse>
Request AuctionGetOwn();                                                     // -> std::vector<AuctionResponse>
Request AuctionEstimate(const api::AuctionStartBody& body);                  // -> AuctionPlanResponse
Request AuctionStart(const api::AuctionStartBody& body);
Request AuctionMakeBid(const api::AuctionBidBody& body);
Request AuctionDirectBuy(std::uint64_t auctionID);
Request AuctionCancel(std::uint64_t auctionID);

// Mail.
Request MailHaveUnread();
Request MailGetAll();                              // -> std::vector<MailBasicResponse>
Request MailGetOne(std::uint64_t mailID);          // -> MailBasicResponse
Request MailGetAttachments(std::uint64_t mailID);  // -> std::vector<MailAttachmentResponse>
Request MailSetRead(const api::MailSetReadBody& body);
Request MailPay(std::uint64_t mailID);
Request MailTransferAttachments(std::uint64_t mailID);
Request MailSend(const api::MailSendBody& body);
Request MailSendWithAttachments(const api::MailWithAttachmentsBody& body);

// Combat scripts.
Request AbilityGetAll();                                        // -> std::vector<AbilityResponse>
Request AbilityGetAvailable();                                  // -> std::vector<AbilityResponse>
Request AbilityGet(const std::string& code);                    // -> AbilityResponse
Request ScriptGetRuleTypes();                                   // -> std::vector<ScriptRuleTypeResponse>
Request ScriptGetRuleType(const std::string& code);             // -> ScriptRuleTypeResponse
Request ScriptGetRuleTypeParamStruct(const std::string& code);  // -> std::vector<ScriptRuleTypeStructParam>
Request ScriptGetCount();                                       // -> ScriptCountResponse
Request ScriptGetActive();                                      // -> ScriptBasicResponse
Request ScriptSetActive(const api::Bytes& scriptID);            // -> ScriptSetActiveResponse
Request ScriptGetOwn();                                         // -> std::vector<ScriptBasicResponse>
Request ScriptGetPublic();                                      // -> std::vector<ScriptBasicResponse>
Request ScriptGetDetail(const api::Bytes& scriptID);            // -> ScriptResponse
Request ScriptSave(const api::ScriptBody& body);                // -> UUIDResponse
Request ScriptDelete(const api::Bytes& scriptID);

// Web address (self-updater): sent on the web client with Client::Do, not SendRequest. Neither has
// holders: the caller reads the manifest body itself, and sets Sink and Progress on the download.
Request ManifestGet(const std::string& manifestURL, const std::string& lang);
Request FileDownloadGet(const std::string& fileURL);

}  // namespace core::request
