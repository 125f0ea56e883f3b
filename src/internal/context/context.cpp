/*
 * Keeps the session globals from the header in step with the server. Character information, chat
 * and the running task each come as a fetch step that only sends a request and an apply step that
 * writes the shared state, with a Refresh or Update function that runs both in a row. Clearing
 * ChatLines makes the next chat fetch start from the beginning, because ChatSince looks only at
 * whether lines exist. Titles go through LastTerminalTitle, so an unchanged title yields no
 * command. A failed logout's text waits in a file-local slot until the login screen takes it.
 */
#include "internal/context/context.h"

#include <ctime>
#include <utility>

#include <fmt/core.h>

#include "core/request/request.h"
#include "internal/config/config.h"
#include "internal/helper/request.h"
#include "internal/helper/terminal.h"
#include "platform/log/log.h"
#include "quaro/quaro.h"
#include "velko/screen.h"

namespace internal::context {

namespace {

// Set by a failed Logout, emptied by a successful one or by TakeLogoutFailure, which hands it out
// once.
std::optional<std::string> logoutFailure;

std::string stripTrailingSlashes(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

std::string localClock(const api::Time& t) {
  const std::time_t secs = t.ToTimeT();
  std::tm local{};
  localtime_r(&secs, &local);
  return fmt::format("{:02}:{:02}:{:02}", local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

void Init() {
  // The base URL is read only here, so a changed setting applies from the next Init.
  // CachedCharacterInfo and LastChatTimestamp are left as they are; the emptied ChatLines already
  // make the next chat fetch start over.
  APIClient = platform::http::NewAPIClient(stripTrailingSlashes(config::Settings().GetString(config::KeyBaseURL)));
  WebClient = platform::http::NewWebClient();
  ActiveCharacterID = 0;
  ChatLines.clear();
}

void Logout() {
  // ForgetLoginToken gives a value only on failure; a KeyError means the saved token itself stays
  // usable, which earns the stronger warning text.
  if (auto failed = config::ForgetLoginToken()) {
    platform::log::Print(quaro::L("could not save config : ") + " " + failed->WriteError);
    if (failed->KeyError) {
      platform::log::Print("the saved login token stays usable: " + *failed->KeyError);
      logoutFailure =
          quaro::Lf("Logout not saved, the next start may log in without a password: %s", {failed->WriteError});
    } else {
      logoutFailure = quaro::Lf("Logout not saved, automatic login turned off: %s", {failed->WriteError});
    }
  } else {
    logoutFailure.reset();
  }
  if (APIClient) {
    APIClient->ClearCookies();
    APIClient->ClearCookieStore();
  }
}

std::optional<std::string> TakeLogoutFailure() {
  return std::exchange(logoutFailure, std::nullopt);
}

void Reset() {
  CachedCharacterInfo.reset();
  ChatLines.clear();
  LastChatTimestamp = api::Time{};
}

std::expected<CharacterInfo, Error> RefreshCharacterInfo(bool force) {
  // Forced or with nothing cached, both requests run and the cache is updated; otherwise only the
  // money is asked and paired with the cached information, which stays untouched even when that
  // request fails.
  if (force || !CachedCharacterInfo) return ApplyCharacterInfo(FetchCharacterInfo());
  auto money = helper::FetchSuccess(core::request::CharacterGetCurrencyAmount(api::CurrencyGrynars));
  if (!money) return std::unexpected(std::move(money.error()));
  return CharacterInfo{*CachedCharacterInfo, money->Amount};
}

FetchedCharacterInfo FetchCharacterInfo() {
  FetchedCharacterInfo out{helper::FetchSuccess(core::request::CharacterGetInfo()), {}};
  if (!out.Info) return out;
  auto money = helper::FetchSuccess(core::request::CharacterGetCurrencyAmount(api::CurrencyGrynars));
  if (money) {
    out.Money = money->Amount;
  } else {
    out.Money = std::unexpected(std::move(money.error()));
  }
  return out;
}

std::expected<CharacterInfo, Error> ApplyCharacterInfo(FetchedCharacterInfo fetched) {
  if (!fetched.Info) return std::unexpected(std::move(fetched.Info.error()));
  // The chat is emptied on the first load or when the location ID differs from the cached one, so
  // the next chat fetch starts over for the new place.
  if (!CachedCharacterInfo || CachedCharacterInfo->Location.ID != fetched.Info->Location.ID) ChatLines.clear();
  ActiveCharacterID = fetched.Info->ID;
  // The cache and ActiveCharacterID are written before the money is checked, so a failed money
  // request still leaves fresh information behind.
  CachedCharacterInfo = std::move(*fetched.Info);
  if (!fetched.Money) return std::unexpected(helper::UnexpectedResponse());
  if (!*fetched.Money) return std::unexpected(std::move(fetched.Money->error()));
  return CharacterInfo{*CachedCharacterInfo, **fetched.Money};
}

bool RefreshHaveUnreadMail() {
  auto answer = helper::SendRequest(core::request::MailHaveUnread());
  // SendRequest already turns an answer with server messages into an error, so true means a 2xx
  // answer without one; any other status or failed request reads as no unread mail.
  return answer && answer->StatusCode >= 200 && answer->StatusCode < 300;
}

std::expected<TaskRefresh, Error> RefreshRunningTask(const std::optional<api::TaskResponse>& previous) {
  return ApplyRunningTask(previous, FetchRunningTask());
}

FetchedTask FetchRunningTask() {
  // A 404 means that no task is running.
  return helper::FetchOrNone(core::request::TaskGetRunning(), {404});
}

std::expected<TaskRefresh, Error> ApplyRunningTask(const std::optional<api::TaskResponse>& previous,
                                                   FetchedTask fetched) {
  if (!fetched) return std::unexpected(std::move(fetched.error()));
  if (!*fetched) return TaskRefresh{std::nullopt, RefreshTerminalTitle(std::nullopt)};
  // The notification fires only on the change from time left to none, e.g. 0.2 hours before and 0
  // now; a task that already showed 0 last time does not ring again.
  const bool wasRunning = previous && previous->RemainingTimeHours > 0;
  TaskRefresh out{std::move(*fetched), {}};
  std::vector<platform::runtime::Cmd> output{RefreshTerminalTitle(out.Task)};
  if (wasRunning && out.Task && out.Task->RemainingTimeHours <= 0) {
    output.push_back(helper::Notify("Kestrune", TaskTitleSuffix(out.Task)));
    output.push_back(helper::Bell());
  }
  out.Output = platform::runtime::Sequence(std::move(output));
  return out;
}

void UpdateChat() {
  AppendChat(FetchChat(ChatSince()));
}

std::optional<api::Time> ChatSince() {
  if (ChatLines.empty()) return std::nullopt;
  return LastChatTimestamp;
}

FetchedChat FetchChat(const std::optional<api::Time>& since) {
  return helper::FetchSuccess(core::request::ChatGetMessages(since));
}

void AppendChat(FetchedChat messages) {
  if (!messages) {
    platform::log::Print(messages.error().Text);
    return;
  }
  // An empty answer keeps LastChatTimestamp, so the next fetch asks from the same point.
  if (messages->empty()) return;
  const platform::style::Style title = velko::GetTheme()->Style(velko::theme::StyleTitle);
  for (const api::ChatMessageResponse& m : *messages) {
    const std::string time = title.Render(localClock(m.Timestamp));
    const std::string name = title.Render(m.Name);
    if (m.LocationName.empty()) {
      ChatLines.push_back(fmt::format("{} {} - {}", time, name, m.Message));
    } else {
      ChatLines.push_back(fmt::format("{} [{}] {} - {}", time, title.Render(m.LocationName), name, m.Message));
    }
  }
  LastChatTimestamp = messages->back().Timestamp;
}

platform::runtime::Cmd ResetTerminalTitle() {
  return RefreshTerminalTitle(std::nullopt);
}

std::string TaskTitleSuffix(const std::optional<api::TaskResponse>& task) {
  if (!task) return {};
  if (task->RemainingTimeHours > 0) return task->Title;
  // A task without time left gets the translated "Ready" in front: "Mine" becomes "[Ready] Mine".
  return fmt::format("[{}] {}", quaro::L("Ready"), task->Title);
}

platform::runtime::Cmd RefreshTerminalTitle(const std::optional<api::TaskResponse>& task) {
  const std::string suffix = TaskTitleSuffix(task);
  std::string title = suffix.empty() ? std::string("Kestrune") : fmt::format("{} - {}", "Kestrune", suffix);
  // Repeating the title last written gives an empty command, so polling does not rewrite the
  // terminal title each time.
  if (title == LastTerminalTitle) return {};
  LastTerminalTitle = std::move(title);
  return helper::SetTerminalTitle(LastTerminalTitle);
}

}  // namespace internal::context
