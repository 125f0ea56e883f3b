/*
 * Declares the mail records read from and sent to the server: mail summaries and their item
 * attachments, plus the bodies for sending a plain mail, sending a mail with items and money, and
 * marking a mail read. Each record has a FromJson and a ToJson overload, matching the API_RECORD
 * list in mail.cpp.
 */
#pragma once
// Mail.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/api/common.h"

namespace core::data::api {

// One mail.
struct MailBasicResponse {
  std::uint64_t ID = 0;
  Time DeliveredAt;
  std::string SenderName;
  std::string Subject;
  std::string Content;
  bool IsAgainstPayment = false;  // attachments are released only after payment
  bool IsRead = false;
  std::int64_t MoneyAmount = 0;    // money sent with the mail
  std::int64_t PaymentAmount = 0;  // payment asked for
  bool HaveAttachments = false;
};

struct MailAttachmentResponse {
  std::string ItemName;
  std::int64_t Amount = 0;
};

struct MailSendBody {
  std::string Receiver;  // the receiver's name
  std::string Subject;
  std::string Content;
};

struct MailAttachment {
  std::uint64_t ItemID = 0;
  std::int64_t Amount = 0;
};

// Inherits Receiver, Subject and Content, so one object fills every key of the
// send-with-attachments request.
struct MailWithAttachmentsBody : MailSendBody {
  bool IsAgainstPayment = false;
  std::int64_t PaymentAmount = 0;
  std::int64_t MoneyAmount = 0;
  std::vector<MailAttachment> Items;  // sent as [] when empty
};

// Sent with PUT, not POST, by request.cpp's MailSetRead.
struct MailSetReadBody {
  std::uint64_t ID = 0;
  bool IsRead = false;
};

// Each FromJson fills out from j and returns an optional string, which is the value request.cpp's
// holder passes back as its parse result.
std::optional<std::string> FromJson(const nlohmann::json& j, MailBasicResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, MailAttachmentResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, MailSendBody& out);
std::optional<std::string> FromJson(const nlohmann::json& j, MailAttachment& out);
std::optional<std::string> FromJson(const nlohmann::json& j, MailWithAttachmentsBody& out);
std::optional<std::string> FromJson(const nlohmann::json& j, MailSetReadBody& out);

nlohmann::json ToJson(const MailBasicResponse& in);
nlohmann::json ToJson(const MailAttachmentResponse& in);
nlohmann::json ToJson(const MailSendBody& in);
nlohmann::json ToJson(const MailAttachment& in);
nlohmann::json ToJson(const MailWithAttachmentsBody& in);
nlohmann::json ToJson(const MailSetReadBody& in);

}  // namespace core::data::api
