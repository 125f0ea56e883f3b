#pragma once
// An HTTP client over libcurl: a base URL, query values, JSON bodies, an explicit cookie list and a
// store of the cookies that answers set, decoding of JSON answers into result and error holders,
// streaming into a sink. One easy handle per request, so a client serves several threads at once; the
// handles of a client share one cache of kept-alive connections (and of DNS answers and TLS sessions),
// so reads in a row to one server travel over one connection. A request that changes something (any
// method but GET and HEAD) always opens a connection of its own and is never sent twice.
#include <any>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// The request builders, declared here only to be let in.
namespace core::request {
class TypedMaker;
}  // namespace core::request

namespace platform::http {

// Fills the holder's value from a decoded JSON body; the error text, or none.
using Decoder = std::function<std::optional<std::string>(const nlohmann::json& body, std::any& value)>;

// What the last answer put into a holder.
enum class Filled : std::uint8_t {
  Nothing,  // no JSON body was decoded: the value is as it was made
  Null,     // the body was JSON null
  Value,    // the body was decoded
};

// Where an answer body is decoded. An empty value means "no holder" (never set, or dropped).
struct Holder {
  std::any Value;
  Decoder Decode;
  Filled Fill = Filled::Nothing;
};

struct Cookie {
  std::string Name;
  std::string Value;
};

using Headers = std::vector<std::pair<std::string, std::string>>;

class Client;

// A prepared request. For a client with a base URL, URL is a path ("/character/info") appended to it;
// otherwise it is absolute.
struct Request {
  std::shared_ptr<Client> On;
  std::string Method = "GET";
  std::string URL;
  std::vector<std::pair<std::string, std::string>> Query;
  std::optional<std::string> Body;  // JSON text, sent as application/json
  Holder Result;
  Holder Error;
  // Overrides the client's deadline for this request when not zero.
  std::chrono::milliseconds Timeout{0};
  // When set, the body goes here as it arrives instead of into the answer; returning false aborts.
  std::function<bool(std::string_view chunk)> Sink;
  // Counts the body bytes received so far (shared with a progress display on another thread).
  std::shared_ptr<std::atomic<std::int64_t>> Progress;

  // A key is sent once: setting it again replaces its value.
  void SetQuery(std::string key, std::string value);
  // Serialises the JSON value as the body.
  void SetJSONBody(const nlohmann::json& body);
};

// A prepared request whose result holder decodes into T: the load functions read T from it, so asking for
// another record does not build. Only the request builders make one (core/request), each with the holder
// of its own record, so no request can claim a record it does not decode.
template <class T>
class TypedRequest : public Request {
 private:
  friend class core::request::TypedMaker;
  explicit TypedRequest(Request req) : Request(std::move(req)) {}
};

struct Response {
  int StatusCode = 0;
  Headers Header;  // names as the server sent them; the last block when there were interim answers
  std::string ContentType;
  std::string Body;
  std::string URL;  // as resolved, without user information
  Request Req;      // the request it answers, holders filled

  // The first header of that name (any letter case), or none.
  [[nodiscard]] std::optional<std::string> Get(std::string_view name) const;
  // The answer's Set-Cookie cookies, in order (name and value only).
  [[nodiscard]] std::vector<Cookie> Cookies() const;
};

// How far a failed request got, which tells whether the server may have acted on it.
enum class Stage : std::uint8_t {
  NotSent,     // no connection was made: the server never saw the request
  Unanswered,  // the connection was made, then no whole answer came (closed, reset, a time limit)
  Unreadable,  // a success status arrived but its body broke off or could not be decoded
};

// A request that did not complete: no connection, a TLS or transfer failure, a stall, a deadline,
// or a success body that could not be decoded.
struct Failure {
  std::string Method;
  std::string URL;  // as resolved, without user information
  std::string Message;
  int StatusCode = 0;  // the answer's status when one had arrived before the failure (a sink that stopped)
  Stage Reached = Stage::NotSent;
};

struct Options {
  std::string BaseURL;                          // trailing "/" are removed
  std::chrono::milliseconds ConnectTimeout{0};  // 0: the library's default
  std::chrono::milliseconds StallTime{0};       // a transfer with no byte for this long fails; 0: never
  std::chrono::milliseconds Deadline{0};        // whole request; 0: none
  std::size_t MaxBody = 0;                      // an answer body larger than this fails; 0: no limit
};

// The cookies answers set, each kept for the exact host that set it (a Domain attribute never widens
// it), sent back to that host only, over HTTPS only when marked Secure.
class CookieJar {
 public:
  void SetFromHeader(std::string_view host, std::string_view requestPath, std::string_view setCookie, std::time_t now);
  // "name=value; name2=value2" for a request, or "" when none applies.
  [[nodiscard]] std::string HeaderFor(std::string_view host, std::string_view path, bool https, std::time_t now) const;
  [[nodiscard]] std::vector<Cookie> For(std::string_view host, std::string_view path, bool https,
                                        std::time_t now) const;
  void Clear();
  [[nodiscard]] bool Empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::string Host, Path, Name, Value;
    bool Secure = false;
    std::optional<std::time_t> Expires;
  };
  std::vector<Entry> entries_;
};

class Client : public std::enable_shared_from_this<Client> {
 public:
  explicit Client(Options options);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  [[nodiscard]] Request NewRequest(std::string method, std::string url);
  // Runs the request and decodes the answer. A status of 400 or more is an answer, not a failure.
  std::expected<Response, Failure> Do(Request req);

  [[nodiscard]] const std::string& BaseURL() const { return options_.BaseURL; }
  // The full URL the request goes to: base URL, path and query string.
  [[nodiscard]] std::string Resolve(const Request& req) const;

  // The explicit cookie list, sent with every request to the base URL's host and nowhere else.
  // Cookies whose name or value could break the header are dropped.
  void SetCookies(std::vector<Cookie> cookies);
  [[nodiscard]] std::vector<Cookie> Cookies() const;
  void ClearCookies();
  // Forgets the cookies that answers set.
  void ClearCookieStore();
  [[nodiscard]] std::vector<Cookie> StoredCookies(std::string_view url) const;

  // Tests shorten the limits.
  void SetConnectTimeout(std::chrono::milliseconds t);
  void SetStallTime(std::chrono::milliseconds t);
  void SetDeadline(std::chrono::milliseconds t);
  void SetMaxBody(std::size_t bytes);

 private:
  Options snapshot() const;

  struct Shared;
  std::unique_ptr<Shared> shared_;  // the connection cache of all this client's requests
  mutable std::mutex mu_;
  Options options_;
  std::string baseHost_;
  std::vector<Cookie> cookies_;
  CookieJar jar_;
};

// The game server's client: connect limit 10 s, stall limit 30 s, 60 s for the whole request and answers
// of at most 16 MiB (a request can never hang the client or fill its memory), no redirects (a 302 is the
// answer).
std::shared_ptr<Client> NewAPIClient(std::string baseURL);
inline constexpr std::size_t APIMaxBody = std::size_t{16} * 1024 * 1024;
// The web client: absolute URLs, no limits of its own (the caller sets a deadline per request).
std::shared_ptr<Client> NewWebClient();

// The answer-decoding rules, applied by Do to every answer read whole: 204 fills nothing and drops the
// error holder; a JSON success drops the error holder and must decode into the result holder unless its
// body is empty (then it fills nothing); a JSON error status decodes into the error holder if it can;
// anything else fills nothing. The error text, or none.
std::optional<std::string> DecodeAnswer(Response& res);
// One header line of an answer into headers; a status line starts a new block (interim 1xx answers).
void AddHeaderLine(Headers& headers, std::string_view line);

// Ends every request in flight at once (their connections are shut down) and fails every later one:
// the program is quitting and must not wait for the network. Safe from any thread.
void AbandonRequests();
// Tests start again.
void ResetAbandon();

// "application" or "text" with a subtype containing "json", in any letter case, parameters ignored.
bool IsJSONContentType(std::string_view contentType);
// key=value pairs joined by "&", each percent-encoded.
std::string EncodeQuery(const std::vector<std::pair<std::string, std::string>>& query);
// The URL without "user:password@".
std::string RedactURL(std::string_view url);

}  // namespace platform::http
