#pragma once
// Chat, event logs and the character's task.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/api/common.h"

namespace core::data::api {

struct ChatMessageResponse {
  Time Timestamp;
  std::string Name;  // the sender's name
  std::string Message;
  std::string LocationName;  // empty for a message without a location
};

struct ChatMessageBody {
  std::string Message;
};

struct EventLogEntryResponse {
  Time Timestamp;
  std::int64_t Order = 0;
  std::string Value;  // the line's text
};

struct EventLogResponse {
  std::vector<EventLogEntryResponse> Entries;
};

// The character's current task.
struct TaskResponse {
  std::string Title;
  bool IsRunning = false;
  double RemainingTimeHours = 0;  // 0 or less: finished, waiting to be claimed
};

std::optional<std::string> FromJson(const nlohmann::json& j, ChatMessageResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, ChatMessageBody& out);
std::optional<std::string> FromJson(const nlohmann::json& j, EventLogEntryResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, EventLogResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, TaskResponse& out);

nlohmann::json ToJson(const ChatMessageResponse& in);
nlohmann::json ToJson(const ChatMessageBody& in);
nlohmann::json ToJson(const EventLogEntryResponse& in);
nlohmann::json ToJson(const EventLogResponse& in);
nlohmann::json ToJson(const TaskResponse& in);

}  // namespace core::data::api
