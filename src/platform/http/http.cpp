#include "platform/http/http.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/text/ascii.h"
#include "platform/text/text.h"

namespace platform::http {

namespace {

std::once_flag globalInit;
std::atomic<bool> exiting{false};

void ensureGlobalInit() {
  std::call_once(globalInit, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Runs before the TLS library's own exit handler, which the line above registered.
    std::atexit([] { exiting.store(true); });
  });
}

// Share handles of clients that outlive exit() (held in statics): closing their connections then could
// reach a TLS library already torn down, so they stay open for the system to close, still referenced.
std::vector<CURLSH*>& parkedShares() {
  static auto* parked = new std::vector<CURLSH*>;
  return *parked;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

bool validCookieName(std::string_view s) {
  if (s.empty()) return false;
  for (unsigned char c : s) {
    if (c <= 0x20 || c >= 0x7f) return false;
    if (std::string_view("()<>@,;:\\\"/[]?={}").find(static_cast<char>(c)) != std::string_view::npos) return false;
  }
  return true;
}

bool validCookieValue(std::string_view s) {
  for (unsigned char c : s) {
    if (c < 0x21 || c > 0x7e || c == '"' || c == ',' || c == ';' || c == '\\') return false;
  }
  return true;
}

bool pathMatches(std::string_view requestPath, std::string_view cookiePath) {
  if (requestPath == cookiePath) return true;
  if (requestPath.rfind(cookiePath, 0) != 0) return false;
  return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

std::string defaultPath(std::string_view requestPath) {
  if (requestPath.empty() || requestPath.front() != '/') return "/";
  auto last = requestPath.rfind('/');
  if (last == 0) return "/";
  return std::string(requestPath.substr(0, last));
}

struct URLParts {
  std::string Scheme, Host, Path;
};

std::optional<URLParts> parseURL(const std::string& url) {
  CURLU* h = curl_url();
  if (h == nullptr) return std::nullopt;
  std::optional<URLParts> out;
  if (curl_url_set(h, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    URLParts parts;
    char* part = nullptr;
    if (curl_url_get(h, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
      parts.Scheme = text::AsciiLower(part);
      curl_free(part);
    }
    if (curl_url_get(h, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
      parts.Host = text::AsciiLower(part);
      curl_free(part);
    }
    if (curl_url_get(h, CURLUPART_PATH, &part, 0) == CURLUE_OK) {
      parts.Path = part;
      curl_free(part);
    }
    out = std::move(parts);
  }
  curl_url_cleanup(h);
  return out;
}

std::string stripTrailingSlashes(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

// The sockets of transfers in flight, so that AbandonRequests can wake them at once instead of at the
// library's next progress call.
std::atomic<bool> abandoned{false};
struct SocketList {
  std::mutex Mu;
  std::set<curl_socket_t> Open;
};
// Never destroyed: a client held in a static closes its cached connections during exit, after the
// statics of this file may be gone.
SocketList& sockets() {
  static auto* list = new SocketList;
  return *list;
}

curl_socket_t openSocket(void*, curlsocktype, struct curl_sockaddr* address) {
  curl_socket_t fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  if (fd == CURL_SOCKET_BAD) return fd;
  SocketList& list = sockets();
  std::lock_guard lock(list.Mu);
  list.Open.insert(fd);
  if (abandoned.load()) ::shutdown(fd, SHUT_RDWR);
  return fd;
}

int closeSocket(void*, curl_socket_t fd) {
  {
    SocketList& list = sockets();
    std::lock_guard lock(list.Mu);
    list.Open.erase(fd);
  }
  return ::close(fd);
}

// The address and port of one end of a socket, as text and number; false when it has none.
bool endpoint(const sockaddr_storage& addr, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {0};
  if (addr.ss_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(&addr);
    if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) == nullptr) return false;
    port = ntohs(in->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    const auto* in = reinterpret_cast<const sockaddr_in6*>(&addr);
    if (::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text) == nullptr) return false;
    port = ntohs(in->sin6_port);
  } else {
    return false;
  }
  ip = text;
  return true;
}

// The open socket with these two ends. The library names a transfer's connection by its ends but
// hands out the socket itself only once the transfer is over.
curl_socket_t findSocket(std::string_view primaryIP, int primaryPort, std::string_view localIP, int localPort) {
  SocketList& list = sockets();
  std::lock_guard lock(list.Mu);
  for (curl_socket_t fd : list.Open) {
    sockaddr_storage local{}, peer{};
    socklen_t localLen = sizeof local, peerLen = sizeof peer;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0 ||
        ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0)
      continue;
    std::string lip, pip;
    int lport = 0, pport = 0;
    if (!endpoint(local, lip, lport) || !endpoint(peer, pip, pport)) continue;
    if (lport == localPort && pport == primaryPort && lip == localIP && pip == primaryIP) return fd;
  }
  return CURL_SOCKET_BAD;
}

struct Transfer {
  Request* Req = nullptr;
  curl_socket_t Socket = CURL_SOCKET_BAD;  // the connection's, once it is known
  std::string Body;
  Headers Header;
  bool SinkRefused = false;
  std::size_t MaxBody = 0;
  bool TooLarge = false;
  std::chrono::milliseconds StallTime{0};
  std::chrono::steady_clock::time_point LastActivity = std::chrono::steady_clock::now();
  curl_off_t LastUploaded = 0;
  bool Stalled = false;
  bool Connected = false;  // from here on the request may have reached the server
};

// Counts silence exactly: the library's own low-speed check averages over a window and lets a
// trickle of early bytes hide a stall for several seconds more.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
  auto* t = static_cast<Transfer*>(user);
  if (abandoned.load()) return 1;
  auto now = std::chrono::steady_clock::now();
  if (uploaded != t->LastUploaded) {
    t->LastUploaded = uploaded;
    t->LastActivity = now;
  }
  if (t->StallTime.count() > 0 && now - t->LastActivity >= t->StallTime) {
    t->Stalled = true;
    return 1;
  }
  return 0;
}

// Acknowledges what has arrived at once. On a kept-alive connection the kernel holds its
// acknowledgements back (up to 40 ms) for a reply to ride on; a server that writes an answer's header
// and body apart, without TCP_NODELAY, holds the body until the header is acknowledged, so every
// answer would wait out that delay. The kernel forgets the setting, so it is set on each arrival.
void acknowledgeNow(const Transfer* t) {
#ifdef TCP_QUICKACK
  if (t->Socket == CURL_SOCKET_BAD) return;
  int on = 1;
  ::setsockopt(t->Socket, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
#else
  (void)t;
#endif
}

// Runs once the connection is made or taken from the cache, before the request goes out.
int onConnected(void* user, char* primaryIP, char* localIP, int primaryPort, int localPort) {
  auto* t = static_cast<Transfer*>(user);
  t->Socket = findSocket(primaryIP, primaryPort, localIP, localPort);
  t->Connected = true;
  return CURL_PREREQFUNC_OK;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  t->LastActivity = std::chrono::steady_clock::now();
  acknowledgeNow(t);
  AddHeaderLine(t->Header, std::string_view(data, n));
  return n;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  t->LastActivity = std::chrono::steady_clock::now();
  acknowledgeNow(t);
  if (t->Req->Sink) {
    // Nothing may unwind through the library's C frames.
    bool accepted = false;
    try {
      accepted = t->Req->Sink(std::string_view(data, n));
    } catch (...) {
      accepted = false;
    }
    if (!accepted) {
      t->SinkRefused = true;
      return 0;
    }
  } else {
    // Stop reading at once rather than hold an answer no record can need.
    if (t->MaxBody > 0 && n > t->MaxBody - std::min(t->MaxBody, t->Body.size())) {
      t->TooLarge = true;
      return 0;
    }
    t->Body.append(data, n);
  }
  if (t->Req->Progress) t->Req->Progress->fetch_add(static_cast<std::int64_t>(n));
  return n;
}

}  // namespace

// One share handle per client: its transfers hand kept-alive connections to each other. The library
// asks for a lock per kind of shared data, from whichever worker thread runs a transfer.
struct Client::Shared {
  CURLSH* Handle = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> Locks;

  Shared() {
    Handle = curl_share_init();
    if (Handle == nullptr) return;
    curl_share_setopt(Handle, CURLSHOPT_LOCKFUNC, Lock);
    curl_share_setopt(Handle, CURLSHOPT_UNLOCKFUNC, Unlock);
    curl_share_setopt(Handle, CURLSHOPT_USERDATA, this);
    curl_share_setopt(Handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(Handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(Handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }
  ~Shared() {
    if (Handle == nullptr) return;
    if (exiting.load()) {
      parkedShares().push_back(Handle);
      return;
    }
    // Closes the cached connections; every transfer has let go of the handle by now.
    curl_share_cleanup(Handle);
  }
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;

  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    auto i = static_cast<std::size_t>(data);
    if (i < CURL_LOCK_DATA_LAST) static_cast<Shared*>(user)->Locks[i].lock();
  }
  static void Unlock(CURL*, curl_lock_data data, void* user) {
    auto i = static_cast<std::size_t>(data);
    if (i < CURL_LOCK_DATA_LAST) static_cast<Shared*>(user)->Locks[i].unlock();
  }
};

void AddHeaderLine(Headers& headers, std::string_view raw) {
  std::string_view line = trim(raw);
  // A new status line starts a new header block (interim 1xx answers).
  if (line.rfind("HTTP/", 0) == 0) {
    headers.clear();
  } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
    headers.emplace_back(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
  }
}

std::optional<std::string> DecodeAnswer(Response& res) {
  Request& req = res.Req;
  int status = res.StatusCode;
  if (status == 204) {
    req.Error.Value.reset();
    return std::nullopt;
  }
  if (!IsJSONContentType(res.ContentType)) return std::nullopt;
  if (status >= 200 && status <= 299) {
    req.Error.Value.reset();
    if (!req.Result.Decode) return std::nullopt;
    // The server answered but sent nothing to decode: the record stays unfilled and the caller's load
    // reports it as a bad answer, not as a lost connection.
    if (res.Body.empty()) return std::nullopt;
    nlohmann::json j = nlohmann::json::parse(text::ValidUTF8(res.Body), nullptr, false);
    if (j.is_discarded()) return "decoding response body: invalid JSON";
    try {
      if (auto err = req.Result.Decode(j, req.Result.Value)) return "decoding response body: " + *err;
    } catch (const std::exception& e) {
      return std::string("decoding response body: ") + e.what();
    }
    req.Result.Fill = j.is_null() ? Filled::Null : Filled::Value;
    return std::nullopt;
  }
  if (status >= 400 && req.Error.Decode && req.Error.Value.has_value()) {
    nlohmann::json j = nlohmann::json::parse(text::ValidUTF8(res.Body), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    std::any copy = req.Error.Value;
    try {
      if (!req.Error.Decode(j, copy)) req.Error.Value = std::move(copy);
    } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): nothing to undo
      // An error body we cannot read leaves the holder empty, as an undecodable one does.
    }
  }
  return std::nullopt;
}

void Request::SetQuery(std::string key, std::string value) {
  for (auto& [k, v] : Query) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  Query.emplace_back(std::move(key), std::move(value));
}

void Request::SetJSONBody(const nlohmann::json& body) {
  Body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::string> Response::Get(std::string_view name) const {
  for (const auto& [k, v] : Header) {
    if (text::AsciiEqualFold(k, name)) return v;
  }
  return std::nullopt;
}

std::vector<Cookie> Response::Cookies() const {
  std::vector<Cookie> out;
  for (const auto& [k, v] : Header) {
    if (!text::AsciiEqualFold(k, "set-cookie")) continue;
    std::string_view pair = v;
    pair = pair.substr(0, pair.find(';'));
    auto eq = pair.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view value = trim(pair.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    out.push_back({std::string(trim(pair.substr(0, eq))), std::string(value)});
  }
  return out;
}

void CookieJar::SetFromHeader(std::string_view host, std::string_view requestPath, std::string_view setCookie,
                              std::time_t now) {
  std::string_view rest = setCookie;
  auto semi = rest.find(';');
  std::string_view pair = rest.substr(0, semi);
  rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
  auto eq = pair.find('=');
  if (eq == std::string_view::npos) return;
  Entry e;
  e.Host = text::AsciiLower(host);
  e.Name = std::string(trim(pair.substr(0, eq)));
  std::string_view value = trim(pair.substr(eq + 1));
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  e.Value = std::string(value);
  if (e.Host.empty() || !validCookieName(e.Name) || !validCookieValue(e.Value)) return;

  bool expired = false;
  bool haveMaxAge = false;
  while (!rest.empty()) {
    semi = rest.find(';');
    std::string_view attr = trim(rest.substr(0, semi));
    rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
    auto aeq = attr.find('=');
    std::string key = text::AsciiLower(trim(attr.substr(0, aeq)));
    std::string_view val = aeq == std::string_view::npos ? std::string_view() : trim(attr.substr(aeq + 1));
    if (key == "path") {
      if (!val.empty() && val.front() == '/') e.Path = std::string(val);
    } else if (key == "secure") {
      e.Secure = true;
    } else if (key == "max-age") {
      long long secs = 0;
      auto [p, ec] = std::from_chars(val.data(), val.data() + val.size(), secs);
      if (ec != std::errc() || p != val.data() + val.size()) continue;
      haveMaxAge = true;
      if (secs <= 0) {
        expired = true;
      } else {
        e.Expires = now + static_cast<std::time_t>(std::min<long long>(secs, 400LL * 24 * 3600));
      }
    } else if (key == "expires" && !haveMaxAge) {
      std::string date(val);
      std::time_t t = curl_getdate(date.c_str(), nullptr);
      if (t == -1) continue;
      if (t <= now) expired = true;
      e.Expires = t;
    }
  }
  if (haveMaxAge && !expired && e.Expires && *e.Expires <= now) expired = true;
  if (e.Path.empty()) e.Path = defaultPath(requestPath);

  std::erase_if(entries_, [&](const Entry& x) { return x.Host == e.Host && x.Path == e.Path && x.Name == e.Name; });
  if (!expired) entries_.push_back(std::move(e));
}

std::vector<Cookie> CookieJar::For(std::string_view host, std::string_view path, bool https, std::time_t now) const {
  std::string h = text::AsciiLower(host);
  std::vector<Cookie> out;
  for (const auto& e : entries_) {
    if (e.Host != h || (e.Secure && !https) || (e.Expires && *e.Expires <= now)) continue;
    if (!pathMatches(path.empty() ? "/" : path, e.Path)) continue;
    out.push_back({e.Name, e.Value});
  }
  return out;
}

std::string CookieJar::HeaderFor(std::string_view host, std::string_view path, bool https, std::time_t now) const {
  std::string out;
  for (const auto& c : For(host, path, https, now)) {
    if (!out.empty()) out += "; ";
    out += c.Name + "=" + c.Value;
  }
  return out;
}

void CookieJar::Clear() {
  entries_.clear();
}

Client::Client(Options options) : options_(std::move(options)) {
  ensureGlobalInit();
  shared_ = std::make_unique<Shared>();
  options_.BaseURL = stripTrailingSlashes(options_.BaseURL);
  if (!options_.BaseURL.empty()) {
    if (auto parts = parseURL(options_.BaseURL)) baseHost_ = parts->Host;
  }
}

Client::~Client() = default;

Request Client::NewRequest(std::string method, std::string url) {
  Request req;
  req.On = shared_from_this();
  req.Method = std::move(method);
  req.URL = std::move(url);
  return req;
}

Options Client::snapshot() const {
  std::lock_guard lock(mu_);
  return options_;
}

std::string Client::Resolve(const Request& req) const {
  std::string url = options_.BaseURL + req.URL;
  std::string query = EncodeQuery(req.Query);
  if (!query.empty()) url += (url.find('?') == std::string::npos ? "?" : "&") + query;
  return url;
}

void Client::SetCookies(std::vector<Cookie> cookies) {
  std::erase_if(cookies, [](const Cookie& c) { return !validCookieName(c.Name) || !validCookieValue(c.Value); });
  std::lock_guard lock(mu_);
  cookies_ = std::move(cookies);
}

std::vector<Cookie> Client::Cookies() const {
  std::lock_guard lock(mu_);
  return cookies_;
}

void Client::ClearCookies() {
  std::lock_guard lock(mu_);
  cookies_.clear();
}

void Client::ClearCookieStore() {
  std::lock_guard lock(mu_);
  jar_.Clear();
}

std::vector<Cookie> Client::StoredCookies(std::string_view url) const {
  auto parts = parseURL(std::string(url));
  if (!parts) return {};
  std::lock_guard lock(mu_);
  return jar_.For(parts->Host, parts->Path, parts->Scheme == "https", std::time(nullptr));
}

void Client::SetConnectTimeout(std::chrono::milliseconds t) {
  std::lock_guard lock(mu_);
  options_.ConnectTimeout = t;
}

void Client::SetStallTime(std::chrono::milliseconds t) {
  std::lock_guard lock(mu_);
  options_.StallTime = t;
}

void Client::SetMaxBody(std::size_t bytes) {
  std::lock_guard lock(mu_);
  options_.MaxBody = bytes;
}

void Client::SetDeadline(std::chrono::milliseconds t) {
  std::lock_guard lock(mu_);
  options_.Deadline = t;
}

std::expected<Response, Failure> Client::Do(Request req) {
  Options opts = snapshot();
  std::string url = Resolve(req);
  Failure failure{req.Method, RedactURL(url), ""};
  auto parts = parseURL(url);
  if (!parts || parts->Host.empty() || (parts->Scheme != "http" && parts->Scheme != "https")) {
    failure.Message = "invalid URL";
    return std::unexpected(failure);
  }
  bool https = parts->Scheme == "https";

  std::string cookieHeader;
  {
    std::lock_guard lock(mu_);
    std::vector<Cookie> explicitCookies;
    // The session cookie belongs to the game server alone, whatever URL a request names.
    if (!baseHost_.empty() && parts->Host == baseHost_) explicitCookies = cookies_;
    for (const auto& c : explicitCookies) {
      if (!cookieHeader.empty()) cookieHeader += "; ";
      cookieHeader += c.Name + "=" + c.Value;
    }
    for (const auto& c : jar_.For(parts->Host, parts->Path, https, std::time(nullptr))) {
      bool shadowed = std::any_of(explicitCookies.begin(), explicitCookies.end(),
                                  [&](const Cookie& e) { return e.Name == c.Name; });
      if (shadowed) continue;
      if (!cookieHeader.empty()) cookieHeader += "; ";
      cookieHeader += c.Name + "=" + c.Value;
    }
  }

  if (abandoned.load()) {
    failure.Message = "abandoned: the program is quitting";
    return std::unexpected(failure);
  }
  CURL* h = curl_easy_init();
  if (h == nullptr) {
    failure.Message = "cannot create a transfer";
    return std::unexpected(failure);
  }
  Transfer t;
  t.Req = &req;
  t.MaxBody = opts.MaxBody;
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Expect:");
  if (req.Body) {
    headers = curl_slist_append(headers, "Content-Type: application/json");
  } else {
    headers = curl_slist_append(headers, "Content-Type:");
  }

  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  if (req.Method == "GET") {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else if (req.Method == "HEAD") {
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else {
    // Always a body, possibly empty, so a bodiless POST or PUT still carries Content-Length: 0.
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.Body ? req.Body->size() : 0));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, req.Body ? req.Body->c_str() : "");
    if (req.Method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, req.Method.c_str());
    // A request that changes something goes out once. On a reused connection that the server closes
    // without a byte of answer, the library sends the request again by itself; a new connection is
    // never resent, so a lost answer stays a failure the player can look into.
    curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
  }
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
  if (!cookieHeader.empty()) curl_easy_setopt(h, CURLOPT_COOKIE, cookieHeader.c_str());
  if (opts.ConnectTimeout.count() > 0)
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(opts.ConnectTimeout.count()));
  t.StallTime = opts.StallTime;
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  if (shared_->Handle != nullptr) curl_easy_setopt(h, CURLOPT_SHARE, shared_->Handle);
  curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, openSocket);
  curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, closeSocket);
  curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, onConnected);
  curl_easy_setopt(h, CURLOPT_PREREQDATA, &t);
  auto deadline = req.Timeout.count() > 0 ? req.Timeout : opts.Deadline;
  if (deadline.count() > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(deadline.count()));

  CURLcode rc = curl_easy_perform(h);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(h);
  curl_slist_free_all(headers);

  if (rc != CURLE_OK) {
    failure.StatusCode = static_cast<int>(status);
    // A success status already in hand whose body then broke off is an answer we cannot read; a limit
    // of ours or a time limit is no answer at all.
    const bool limit = abandoned.load() || t.SinkRefused || t.TooLarge || t.Stalled || rc == CURLE_OPERATION_TIMEDOUT;
    if (!t.Connected) {
      failure.Reached = Stage::NotSent;
    } else if (status >= 200 && status <= 299 && !limit) {
      failure.Reached = Stage::Unreadable;
    } else {
      failure.Reached = Stage::Unanswered;
    }
    if (abandoned.load()) {
      failure.Message = "abandoned: the program is quitting";
    } else if (t.SinkRefused) {
      failure.Message = "transfer stopped by the receiver";
    } else if (t.TooLarge) {
      failure.Message = "answer larger than " + std::to_string(t.MaxBody) + " bytes";
    } else if (t.Stalled) {
      failure.Message = "transfer stalled: no data for " + std::to_string(t.StallTime.count()) + " ms";
    } else {
      failure.Message = curl_easy_strerror(rc);
      if (errbuf[0] != '\0') failure.Message += std::string(": ") + errbuf;
    }
    return std::unexpected(failure);
  }

  Response res;
  res.StatusCode = static_cast<int>(status);
  res.Header = std::move(t.Header);
  res.Body = std::move(t.Body);
  res.URL = failure.URL;
  res.ContentType = res.Get("Content-Type").value_or("");
  {
    std::lock_guard lock(mu_);
    std::time_t now = std::time(nullptr);
    for (const auto& [k, v] : res.Header) {
      if (text::AsciiEqualFold(k, "set-cookie")) jar_.SetFromHeader(parts->Host, parts->Path, v, now);
    }
  }
  res.Req = std::move(req);
  if (!res.Req.Sink) {
    if (auto err = DecodeAnswer(res)) {
      failure.Message = *err;
      failure.StatusCode = res.StatusCode;
      failure.Reached = Stage::Unreadable;
      return std::unexpected(failure);
    }
  }
  return res;
}

void AbandonRequests() {
  abandoned.store(true);
  SocketList& list = sockets();
  std::lock_guard lock(list.Mu);
  for (curl_socket_t fd : list.Open) ::shutdown(fd, SHUT_RDWR);
}

void ResetAbandon() {
  abandoned.store(false);
}

std::shared_ptr<Client> NewAPIClient(std::string baseURL) {
  Options o;
  o.BaseURL = std::move(baseURL);
  o.ConnectTimeout = std::chrono::seconds(10);
  o.StallTime = std::chrono::seconds(30);
  // A trickle of one byte now and then never counts as a stall; the whole request still ends.
  o.Deadline = std::chrono::seconds(60);
  o.MaxBody = APIMaxBody;
  return std::make_shared<Client>(std::move(o));
}

std::shared_ptr<Client> NewWebClient() {
  return std::make_shared<Client>(Options{});
}

bool IsJSONContentType(std::string_view contentType) {
  std::string_view mediaType = trim(contentType.substr(0, contentType.find(';')));
  auto slash = mediaType.find('/');
  if (slash == std::string_view::npos) return false;
  std::string type = text::AsciiLower(trim(mediaType.substr(0, slash)));
  std::string subtype = text::AsciiLower(trim(mediaType.substr(slash + 1)));
  return (type == "application" || type == "text") && subtype.find("json") != std::string::npos;
}

std::string EncodeQuery(const std::vector<std::pair<std::string, std::string>>& query) {
  ensureGlobalInit();
  auto escape = [](const std::string& s) {
    char* e = curl_easy_escape(nullptr, s.data(), static_cast<int>(s.size()));
    std::string out = e != nullptr ? e : "";
    curl_free(e);
    return out;
  };
  std::string out;
  for (const auto& [k, v] : query) {
    if (!out.empty()) out += '&';
    out += escape(k) + "=" + escape(v);
  }
  return out;
}

std::string RedactURL(std::string_view url) {
  auto scheme = url.find("://");
  if (scheme == std::string_view::npos) return std::string(url);
  size_t start = scheme + 3;
  size_t end = url.find_first_of("/?#", start);
  std::string_view authority = url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  auto at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(url);
  return std::string(url.substr(0, start)) + std::string(url.substr(start + at + 1));
}

}  // namespace platform::http
