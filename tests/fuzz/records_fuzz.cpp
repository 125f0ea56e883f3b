// Any bytes as the answer body of any record type: decoding must never crash, and whatever a record
// keeps of the text must be clean (no character that could drive the terminal).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/data/api/decode.h"
#include "fuzz/clean_check.h"

namespace {

namespace api = core::data::api;

// Walks the value recursively and aborts on the first string that fails IsClean. Iterating over an
// object visits only its values, so object keys are not checked. Numbers, booleans and null are
// skipped.
void checkStrings(const nlohmann::json& j) {
  if (j.is_string()) {
    if (!fuzz::IsClean(j.get_ref<const std::string&>())) std::abort();
  } else if (j.is_structured()) {
    for (const auto& element : j) checkStrings(element);
  }
}

// A record alone and a list of them: the answers of the game server are one or the other.
template <class T>
void one(std::string_view text) {
  // Each record is turned back into JSON, so only what the decoder kept is checked, not the raw
  // input.
  if (auto record = api::Decode<T>(text)) checkStrings(api::ToJson(*record));
  // The same text is also tried as a list, so one input can exercise both the single-record shape
  // and the list shape of a type.
  if (auto list = api::Decode<std::vector<T>>(text)) {
    for (const auto& record : *list) checkStrings(api::ToJson(record));
  }
}

using Decoder = void (*)(std::string_view);
// The first input byte picks an entry by its position in this table. Inserting or reordering
// entries changes which type a saved input reaches.
const Decoder Decoders[] = {
    &one<api::AbilityResponse>,
    &one<api::ActivityResponse>,
    &one<api::ActivityStartBody>,
    &one<api::AuctionBidBody>,
    &one<api::AuctionFilterKindResponse>,
    &one<api::AuctionFilterOptionsResponse>,
    &one<api::AuctionListResponse>,
    &one<api::AuctionPlanResponse>,
    &one<api::AuctionResponse>,
    &one<api::AuctionStartBody>,
    &one<api::AuthLoginBody>,
    &one<api::AuthSignUpBody>,
    &one<api::AuthSuccessResponse>,
    &one<api::BankAccountResponse>,
    &one<api::BasicInfoResponse>,
    &one<api::CharacterBasicResponse>,
    &one<api::CharacterBasicWithActivityResponse>,
    &one<api::CharacterCreateBody>,
    &one<api::CharacterInfoResponse>,
    &one<api::CharacterInspectResponse>,
    &one<api::CharacterSkillResponse>,
    &one<api::CharacterStatResponse>,
    &one<api::ChatMessageBody>,
    &one<api::ChatMessageResponse>,
    &one<api::CraftStartBody>,
    &one<api::CurrencyResponse>,
    &one<api::DbVersion>,
    &one<api::Duration>,
    &one<api::DurationResponse>,
    &one<api::DurationTemplateResponse>,
    &one<api::EquipmentSlotResponse>,
    &one<api::EquipmentStatResponse>,
    &one<api::ErrorElement>,
    &one<api::ErrorResponse>,
    &one<api::EventLogEntryResponse>,
    &one<api::EventLogResponse>,
    &one<api::FightActorResponse>,
    &one<api::FightCompositionResponse>,
    &one<api::FightResponse>,
    &one<api::FightStartBody>,
    &one<api::IDAmountBody>,
    &one<api::IDBody>,
    &one<api::IngredientResponse>,
    &one<api::InventoryResponse>,
    &one<api::ItemResponse>,
    &one<api::LanguageResponse>,
    &one<api::LocationFeatureResponse>,
    &one<api::LocationInfoResponse>,
    &one<api::LocationResponse>,
    &one<api::MailAttachment>,
    &one<api::MailAttachmentResponse>,
    &one<api::MailBasicResponse>,
    &one<api::MailSendBody>,
    &one<api::MailSetReadBody>,
    &one<api::MailWithAttachmentsBody>,
    &one<api::MaxCraftableAmount>,
    &one<api::NpcDialogResponse>,
    &one<api::NpcResponse>,
    &one<api::RaceResponse>,
    &one<api::RecipeResponse>,
    &one<api::ScriptBasicResponse>,
    &one<api::ScriptBody>,
    &one<api::ScriptCountResponse>,
    &one<api::ScriptResponse>,
    &one<api::ScriptRuleBody>,
    &one<api::ScriptRuleTypeParam>,
    &one<api::ScriptRuleTypePossibleValue>,
    &one<api::ScriptRuleTypeResponse>,
    &one<api::ScriptRuleTypeStructParam>,
    &one<api::ScriptSetActiveResponse>,
    &one<api::SendFeedbackBody>,
    &one<api::SkillResponse>,
    &one<api::StackResponse>,
    &one<api::StatResponse>,
    &one<api::TaskResponse>,
    &one<api::TravelRelayResponse>,
    &one<api::TravelRelayStartBody>,
    &one<api::TravelResponse>,
    &one<api::TravelStartBody>,
    &one<api::UUIDBody>,
    &one<api::UUIDResponse>,
    &one<api::UserResponse>,
    &one<api::UserSettingsBody>,
    &one<api::WeaponTypeResponse>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty input has no selector byte and is skipped.
  if (size == 0) return 0;
  // The selector wraps by the table size, so every byte value picks some entry; byte 200 picks
  // entry 200 modulo the count.
  const auto& decode = Decoders[data[0] % std::size(Decoders)];
  // Everything after the selector byte is the body that gets decoded.
  decode(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  return 0;
}
