/*
 * Declares a BodyText overload for each request body the client sends. It includes every record
 * header, so a single include reaches all of them.
 */
#pragma once
// Request bodies as the JSON text sent: every field in the order its record lists it, nested records
// and lists included.
#include <string>

#include "core/data/api/account.h"
#include "core/data/api/activities.h"
#include "core/data/api/auctions.h"
#include "core/data/api/chat.h"
#include "core/data/api/common.h"
#include "core/data/api/fights.h"
#include "core/data/api/mail.h"
#include "core/data/api/scripts.h"
#include "core/data/api/world.h"

namespace core::data::api {

// Only request bodies have an overload here; response records such as UserResponse have none.
std::string BodyText(const AuthLoginBody& in);
std::string BodyText(const AuthSignUpBody& in);
std::string BodyText(const UserSettingsBody& in);
std::string BodyText(const SendFeedbackBody& in);
std::string BodyText(const CharacterCreateBody& in);
std::string BodyText(const ActivityStartBody& in);
std::string BodyText(const CraftStartBody& in);
std::string BodyText(const AuctionStartBody& in);
std::string BodyText(const AuctionBidBody& in);
std::string BodyText(const ChatMessageBody& in);
std::string BodyText(const IDBody& in);
std::string BodyText(const IDAmountBody& in);
std::string BodyText(const UUIDBody& in);
std::string BodyText(const FightStartBody& in);
std::string BodyText(const MailSendBody& in);
std::string BodyText(const MailWithAttachmentsBody& in);
std::string BodyText(const MailSetReadBody& in);
std::string BodyText(const ScriptBody& in);
std::string BodyText(const TravelStartBody& in);
std::string BodyText(const TravelRelayStartBody& in);

}  // namespace core::data::api
