#pragma once
// The one road by which game-server requests are sent: every way a request can fail becomes one error
// whose text is ready for a status line.
#include <any>
#include <expected>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/http/http.h"

namespace internal::helper {

// An error's text for the status line; an empty text counts as no error.
struct Error {
  std::string Text;
  // A request that changes something went out and its answer was lost or unreadable: the server may
  // have done it, so what it changes must be read again.
  bool UnknownOutcome = false;
};

[[nodiscard]] inline bool IsUnknownOutcome(const Error& err) {
  return err.UnknownOutcome;
}

using Request = platform::http::Request;
// A request whose result record is a T (the builders of core/request make them).
template <class T>
using TypedRequest = platform::http::TypedRequest<T>;
using Answer = platform::http::Response;

template <class T>
inline constexpr bool IsList = false;
template <class T>
inline constexpr bool IsList<std::vector<T>> = true;

// Why an answer carries no record for a load, or none when it does: a status outside 200-299, a body that
// was not JSON (an HTML page, an empty body), or JSON null where a single record is expected (a list
// takes null as empty).
std::optional<std::string> MissingRecord(const Answer& answer, bool nullIsEmpty);
// MissingRecord as an error for the status line, the reason written to the debug log.
std::optional<Error> RequireRecord(const Answer& answer, bool nullIsEmpty);

// The answer to a request whose result record is a T.
template <class T>
struct TypedAnswer : Answer {
  // The result holder: the decoded record, or a zeroed one when the answer carried nothing to decode.
  [[nodiscard]] const T* Result() const { return std::any_cast<T>(&Req.Result.Value); }
  // The record only when the answer carried one.
  [[nodiscard]] const T* Record() const { return MissingRecord(*this, IsList<T>) ? nullptr : Result(); }
};

// The answer, or the error it stands for. A status of 400 or more without server messages is an answer:
// the caller judges the status (see RequireStatus).
std::expected<Answer, Error> SendRequest(Request req);
template <class T>
std::expected<TypedAnswer<T>, Error> SendRequest(TypedRequest<T> req) {
  auto answer = SendRequest(static_cast<Request&&>(req));
  if (!answer) return std::unexpected(std::move(answer.error()));
  return TypedAnswer<T>{std::move(*answer)};
}

// The error an answer stands for, or none. Sets the session-expired flag on 401 without a message.
std::optional<Error> ExtractError(const Answer& answer);
// The server's first three messages joined by line feeds, or none when the error holder was dropped.
std::optional<Error> ExtractErrorMessage(const Answer& answer);
Error ConnectionError();
// L("Unexpected server response").
Error UnexpectedResponse();
// A request that changes something was sent and never answered; its outcome is unknown.
Error NoAnswer();

// A request that changes something failed: the error goes to the status line. When its outcome is
// unknown, `reread` first reads again what the action changes, as after a success, so the screen shows
// what the server holds now and the error still has the last word. Hands back what reread returns (a
// command, for screens whose reload gives one), or its empty value when reread did not run. `status` is
// a status line (SetError) or a function that shows an error on one.
template <class Status, class Reread>
auto ReportChangeFailure(Status&& status, const Error& err, Reread&& reread) {
  auto show = [&status, &err] {
    if constexpr (std::is_invocable_v<Status&, const Error&>) {
      status(err);
    } else {
      status.SetError(err);
    }
  };
  using Result = std::invoke_result_t<Reread&>;
  if constexpr (std::is_void_v<Result>) {
    if (err.UnknownOutcome) reread();
    show();
  } else {
    Result out{};
    if (err.UnknownOutcome) out = reread();
    show();
    return out;
  }
}

template <class T>
struct Fetched {
  T Value;
  int Status = 0;
};

// The decoded record with the answer's status (a zeroed record when the answer carried nothing to decode).
template <class T>
std::expected<Fetched<T>, Error> FetchWithStatus(TypedRequest<T> req) {
  auto answer = SendRequest(static_cast<Request&&>(req));
  if (!answer) return std::unexpected(std::move(answer.error()));
  if (T* value = std::any_cast<T>(&answer->Req.Result.Value)) return Fetched<T>{std::move(*value), answer->StatusCode};
  return std::unexpected(UnexpectedResponse());
}

template <class T>
std::expected<T, Error> Fetch(TypedRequest<T> req) {
  auto fetched = FetchWithStatus(std::move(req));
  if (!fetched) return std::unexpected(std::move(fetched.error()));
  return std::move(fetched->Value);
}

// Callers that act on an answer accept only the statuses their action names (200 or 201 unless said
// otherwise); every other status is "Unexpected server response".
[[nodiscard]] bool IsSuccess(int status, std::initializer_list<int> accepted = {200, 201});
std::optional<Error> RequireStatus(int status, std::initializer_list<int> accepted = {200, 201});
// Any 2xx, other statuses are "Unexpected server response".
std::optional<Error> Require2xx(int status);

// SendRequest, then RequireStatus.
std::expected<Answer, Error> SendExpecting(Request req, std::initializer_list<int> accepted = {200, 201});
template <class T>
std::expected<TypedAnswer<T>, Error> SendExpecting(TypedRequest<T> req,
                                                   std::initializer_list<int> accepted = {200, 201}) {
  auto answer = SendExpecting(static_cast<Request&&>(req), accepted);
  if (!answer) return std::unexpected(std::move(answer.error()));
  return TypedAnswer<T>{std::move(*answer)};
}

// A load whose answers in `none` (such as 404 for "no running task") mean that there is no record. Every
// other answer must carry the record (RequireRecord); one that does not is "Unexpected server response",
// never a zeroed record.
template <class T>
std::expected<std::optional<T>, Error> FetchOrNone(TypedRequest<T> req, std::initializer_list<int> none) {
  auto answer = SendRequest(static_cast<Request&&>(req));
  if (!answer) return std::unexpected(std::move(answer.error()));
  if (IsSuccess(answer->StatusCode, none)) return std::optional<T>();
  if (auto err = RequireRecord(*answer, IsList<T>)) return std::unexpected(std::move(*err));
  T* value = std::any_cast<T>(&answer->Req.Result.Value);
  if (value == nullptr) return std::unexpected(UnexpectedResponse());
  return std::optional<T>(std::move(*value));
}

// A load: the record of a 2xx answer that carried one; anything else is "Unexpected server response".
template <class T>
std::expected<T, Error> FetchSuccess(TypedRequest<T> req) {
  auto fetched = FetchOrNone(std::move(req), {});
  if (!fetched) return std::unexpected(std::move(fetched.error()));
  // With no status meaning "none" there is always a record; checked all the same.
  if (!fetched->has_value()) return std::unexpected(UnexpectedResponse());
  // The check above goes through the expected, which the lint does not follow.
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access)
  return std::move(**fetched);
}

}  // namespace internal::helper
