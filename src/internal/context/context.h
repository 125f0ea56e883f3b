#pragma once
// The state of a playing session that every screen reaches directly: the two HTTP clients, the
// active character and its cached information, the rendered chat and the terminal title. All of it
// is touched only on the update loop.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/api/account.h"
#include "core/data/api/chat.h"
#include "core/data/api/common.h"
#include "internal/helper/request.h"
#include "platform/http/http.h"
#include "platform/runtime/msg.h"

namespace internal::context {

namespace api = core::data::api;
using internal::helper::Error;

inline std::shared_ptr<platform::http::Client> APIClient;
inline std::shared_ptr<platform::http::Client> WebClient;
inline std::uint64_t ActiveCharacterID = 0;
inline std::optional<api::CharacterInfoResponse> CachedCharacterInfo;
inline std::vector<std::string> ChatLines;
inline api::Time LastChatTimestamp;
inline std::string LastTerminalTitle;

// The clients: the API one on the setting "baseurl" without its trailing "/", the web one without a
// base. Also forgets the active character and the chat.
void Init();

// Drops the saved token (config::ForgetLoginToken) and every session cookie the API client holds, so no
// later request carries the old "jwt". A settings file that could not be written is logged, and the
// player's text for it is kept for the login screen, where every logout ends (TakeLogoutFailure).
void Logout();
// The text of the last logout's failed save, once; none when it was saved.
std::optional<std::string> TakeLogoutFailure();

// Forgets the cached character information and the chat.
void Reset();

struct CharacterInfo {
  api::CharacterInfoResponse Info;
  std::int64_t Money = 0;
};

// Refreshes the cache when forced or empty (emptying the chat when the character is somewhere new),
// then asks for the money. A status outside 2xx is a failure that changes nothing.
std::expected<CharacterInfo, Error> RefreshCharacterInfo(bool force);

// A forced RefreshCharacterInfo in two halves, for a refresh that asks on a worker: the requests, which
// touch no shared state, and the update of the cache on the update loop.
struct FetchedCharacterInfo {
  std::expected<api::CharacterInfoResponse, Error> Info;
  std::optional<std::expected<std::int64_t, Error>> Money;  // asked only once the information came
};
FetchedCharacterInfo FetchCharacterInfo();
// Taking the information in empties the chat when it is the first or the character is somewhere new.
std::expected<CharacterInfo, Error> ApplyCharacterInfo(FetchedCharacterInfo fetched);

// True only when the server answers 2xx without an error.
bool RefreshHaveUnreadMail();

struct TaskRefresh {
  std::optional<api::TaskResponse> Task;  // none: no task running (404)
  // The terminal output the refresh asks for (title, notification, bell); the caller returns it.
  platform::runtime::Cmd Output;
};

// The running task; keeps the terminal title in step and notifies and rings when the previous task
// has just finished.
std::expected<TaskRefresh, Error> RefreshRunningTask(const std::optional<api::TaskResponse>& previous);

// RefreshRunningTask in two halves: the request, which touches no shared state, and what follows on
// the update loop.
using FetchedTask = std::expected<std::optional<api::TaskResponse>, Error>;
FetchedTask FetchRunningTask();
std::expected<TaskRefresh, Error> ApplyRunningTask(const std::optional<api::TaskResponse>& previous,
                                                   FetchedTask fetched);

// Appends the chat messages since the last one received to ChatLines; a failure is only logged.
void UpdateChat();

// UpdateChat in three steps: where the chat goes on from (none: from the start), the request, which
// touches no shared state, and taking its answer in on the update loop.
[[nodiscard]] std::optional<api::Time> ChatSince();
using FetchedChat = std::expected<std::vector<api::ChatMessageResponse>, Error>;
FetchedChat FetchChat(const std::optional<api::Time>& since);
void AppendChat(FetchedChat fetched);

// The title without a task, "Kestrune": the command that writes it, or none when it is already shown.
platform::runtime::Cmd ResetTerminalTitle();

platform::runtime::Cmd RefreshTerminalTitle(const std::optional<api::TaskResponse>& task);
std::string TaskTitleSuffix(const std::optional<api::TaskResponse>& task);

}  // namespace internal::context
