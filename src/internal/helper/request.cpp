/*
 * Turns every outcome of a client call into either an answer or one Error for the status line.
 * SendRequest sorts transport failures by how far the request got and whether its method changes
 * something, then runs ExtractError on an answer that arrived; a message-less 401 there also
 * expires the session. The remaining functions judge an answer that did arrive: by accepted
 * statuses, by any 2xx, or by whether it carries a record.
 */
#include "internal/helper/request.h"

#include <algorithm>

#include <fmt/core.h>

#include "core/data/api/common.h"
#include "internal/session/session.h"
#include "platform/log/log.h"
#include "quaro/quaro.h"

namespace internal::helper {

std::expected<Answer, Error> SendRequest(Request req) {
  if (!req.On) {
    // A request that was never bound to a client: the same failure a dead connection gives.
    platform::log::Printf("request {} {} failed: {}", req.Method, platform::http::RedactURL(req.URL), "no HTTP client");
    return std::unexpected(ConnectionError());
  }
  auto client = req.On;
  auto answer = client->Do(std::move(req));
  if (!answer) {
    const auto& f = answer.error();
    platform::log::Printf("request {} {} failed: {}", f.Method, f.URL, f.Message);
    // A read that lost its answer changed nothing and is just a connection that failed.
    const bool changes = f.Method != "GET" && f.Method != "HEAD";
    switch (f.Reached) {
      case platform::http::Stage::NotSent:
        break;
      case platform::http::Stage::Unanswered:
        if (changes) return std::unexpected(NoAnswer());
        break;
      case platform::http::Stage::Unreadable: {
        Error err = UnexpectedResponse();
        // An unreadable answer is unexpected for every method, with an unknown outcome only for a
        // changing one.
        err.UnknownOutcome = changes;
        return std::unexpected(std::move(err));
      }
    }
    // Reached for a request never sent and for an unanswered GET or HEAD.
    return std::unexpected(ConnectionError());
  }
  // An error holder with no messages yields empty text and counts as no error.
  if (auto err = ExtractError(*answer); err && !err->Text.empty()) return std::unexpected(std::move(*err));
  return std::move(*answer);
}

std::optional<Error> ExtractError(const Answer& answer) {
  int status = answer.StatusCode;
  // 200, 201 and 302 skip the error holder; any other status uses it when present, 2xx ones such
  // as 204 included.
  if (status == 200 || status == 201 || status == 302) return std::nullopt;
  auto err = ExtractErrorMessage(answer);
  if (status != 401) return err;
  // A 401 with server messages returns them and leaves the session alone; only a message-less 401
  // expires it.
  if (!err || err->Text.empty()) {
    session::Expire();
    return Error{quaro::L("Your session has expired. Please log in again.")};
  }
  return err;
}

std::optional<Error> ExtractErrorMessage(const Answer& answer) {
  const auto* holder = std::any_cast<core::data::api::ErrorResponse>(&answer.Req.Error.Value);
  if (holder == nullptr) return std::nullopt;
  std::string text;
  // At most three messages: five give the first three joined by two line feeds.
  const size_t n = std::min<size_t>(holder->Errors.size(), 3);
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) text += '\n';
    text += holder->Errors[i].Message;
  }
  return Error{std::move(text)};
}

Error ConnectionError() {
  return Error{quaro::L("Cannot connect to Kestrune server")};
}

Error UnexpectedResponse() {
  return Error{quaro::L("Unexpected server response")};
}

Error NoAnswer() {
  return Error{.Text = quaro::L("No answer from Kestrune server: check whether it was done"), .UnknownOutcome = true};
}

bool IsSuccess(int status, std::initializer_list<int> accepted) {
  return std::find(accepted.begin(), accepted.end(), status) != accepted.end();
}

std::optional<Error> RequireStatus(int status, std::initializer_list<int> accepted) {
  if (IsSuccess(status, accepted)) return std::nullopt;
  return UnexpectedResponse();
}

std::optional<Error> Require2xx(int status) {
  if (status >= 200 && status <= 299) return std::nullopt;
  return UnexpectedResponse();
}

std::optional<std::string> MissingRecord(const Answer& answer, bool nullIsEmpty) {
  const int status = answer.StatusCode;
  // The status is judged first: a 404 gives "status 404" whatever the body holds.
  if (status < 200 || status > 299) return fmt::format("status {}", status);
  switch (answer.Req.Result.Fill) {
    case platform::http::Filled::Value:
      return std::nullopt;
    case platform::http::Filled::Null:
      if (nullIsEmpty) return std::nullopt;
      return fmt::format("status {} with a null body", status);
    case platform::http::Filled::Nothing:
      break;
  }
  // Nothing was decoded: the reason tells an empty body from one that is not JSON, naming its
  // content type.
  if (answer.Body.empty()) return fmt::format("status {} with an empty body", status);
  return fmt::format("status {} with a body that is not JSON ({})", status,
                     answer.ContentType.empty() ? std::string("no content type") : answer.ContentType);
}

std::optional<Error> RequireRecord(const Answer& answer, bool nullIsEmpty) {
  auto reason = MissingRecord(answer, nullIsEmpty);
  if (!reason) return std::nullopt;
  platform::log::Printf("request {} {} gave no record: {}", answer.Req.Method, answer.URL, *reason);
  return UnexpectedResponse();
}

std::expected<Answer, Error> SendExpecting(Request req, std::initializer_list<int> accepted) {
  auto answer = SendRequest(std::move(req));
  if (!answer) return answer;
  if (auto err = RequireStatus(answer->StatusCode, accepted)) return std::unexpected(std::move(*err));
  return answer;
}

}  // namespace internal::helper
