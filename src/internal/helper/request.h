#pragma once
// The one road by which game-server requests are sent: every way a request can fail becomes one error
// whose text is ready for a status line.
#include <any>
#include <expected>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "platform/http/http.h"

namespace internal::helper {

// An error carries only its text; an empty text counts as no error.
struct Error {
  std::string Text;
};

using Request = platform::http::Request;
using Answer = platform::http::Response;

// The answer, or the error it stands for. A status of 400 or more without server messages is an answer:
// the caller judges the status (see RequireStatus).
std::expected<Answer, Error> SendRequest(Request req);

// The error an answer stands for, or none. Sets the session-expired flag on 401 without a message.
std::optional<Error> ExtractError(const Answer& answer);
// The server's first three messages joined by line feeds, or none when the error holder was dropped.
std::optional<Error> ExtractErrorMessage(const Answer& answer);
Error ConnectionError();
// L("Unexpected server response").
Error UnexpectedResponse();

template <class T>
struct Fetched {
  T Value;
  int Status = 0;
};

// The decoded record with the answer's status (a zeroed record when the answer carried nothing to decode).
template <class T>
std::expected<Fetched<T>, Error> FetchWithStatus(Request req) {
  auto answer = SendRequest(std::move(req));
  if (!answer) return std::unexpected(std::move(answer.error()));
  if (T* value = std::any_cast<T>(&answer->Req.Result.Value)) return Fetched<T>{std::move(*value), answer->StatusCode};
  return std::unexpected(UnexpectedResponse());
}

template <class T>
std::expected<T, Error> Fetch(Request req) {
  auto fetched = FetchWithStatus<T>(std::move(req));
  if (!fetched) return std::unexpected(std::move(fetched.error()));
  return std::move(fetched->Value);
}

// Callers that act on an answer accept only the statuses their action names (200 or 201 unless said
// otherwise); every other status is "Unexpected server response".
[[nodiscard]] bool IsSuccess(int status, std::initializer_list<int> accepted = {200, 201});
std::optional<Error> RequireStatus(int status, std::initializer_list<int> accepted = {200, 201});
// For loads: any 2xx is data; other statuses are "Unexpected server response".
std::optional<Error> Require2xx(int status);

// SendRequest, then RequireStatus.
std::expected<Answer, Error> SendExpecting(Request req, std::initializer_list<int> accepted = {200, 201});

// Fetch for loads: the record of a 2xx answer, "Unexpected server response" for other statuses.
template <class T>
std::expected<T, Error> FetchSuccess(Request req) {
  auto fetched = FetchWithStatus<T>(std::move(req));
  if (!fetched) return std::unexpected(std::move(fetched.error()));
  if (auto err = Require2xx(fetched->Status)) return std::unexpected(std::move(*err));
  return std::move(fetched->Value);
}

}  // namespace internal::helper
