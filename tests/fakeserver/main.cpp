// The fake game server for integration and end-to-end tests.
// Usage: kestrune-fakeserver [--port N] [--world FILE] [--patch FILE] [--keep-alive-timeout SECONDS]
// --patch merges a JSON merge patch onto the world on every load (full-world.json: a player's data some weeks in).
// Prints "listening on 127.0.0.1:PORT" as its first line on stdout and runs until SIGTERM or SIGINT.

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "game.h"

#ifndef FAKESERVER_DEFAULT_WORLD
#define FAKESERVER_DEFAULT_WORLD "world.json"
#endif

namespace fakeserver {
namespace {

using json = nlohmann::ordered_json;

struct Override {
  int status = 200;
  std::string contentType;
  std::string body;
  int delayMs = 0;
  int stallMs = 0;
  int trickleMs = 0;
  int remaining = 1;  // 0 or less: until reset
};

// Something done to the world's own answer of an endpoint: held back, or never given.
struct Fault {
  int delayMs = 0;
  bool drop = false;  // the request is carried out, then its connection closed without an answer
  bool cut = false;   // the request is carried out, then its answer broken off halfway through the body
  int remaining = 1;  // 0 or less: until reset
};

// The socket a request came on: the one whose far end is the client's address and port; -1 when none.
int connectionSocket(const std::string& addr, int port) {
  DIR* dir = ::opendir("/proc/self/fd");
  if (dir == nullptr) return -1;
  int found = -1;
  while (dirent* entry = ::readdir(dir)) {
    int fd = std::atoi(entry->d_name);
    if (fd <= 2 || fd == ::dirfd(dir)) continue;
    sockaddr_storage peer{};
    socklen_t len = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0 || peer.ss_family != AF_INET) continue;
    const auto* in = reinterpret_cast<const sockaddr_in*>(&peer);
    char text[INET_ADDRSTRLEN] = {0};
    ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    if (ntohs(in->sin_port) != port || addr != text) continue;
    found = fd;
    break;
  }
  ::closedir(dir);
  return found;
}

std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string jwtCookie(const httplib::Request& req) {
  for (size_t i = 0; i < req.get_header_value_count("Cookie"); ++i) {
    std::string all = req.get_header_value("Cookie", i);
    size_t pos = 0;
    while (pos <= all.size()) {
      size_t end = all.find(';', pos);
      if (end == std::string::npos) end = all.size();
      std::string part = all.substr(pos, end - pos);
      size_t first = part.find_first_not_of(' ');
      part = first == std::string::npos ? "" : part.substr(first);
      if (part.rfind("jwt=", 0) == 0) return part.substr(4);
      pos = end + 1;
    }
  }
  return "";
}

Answer jsonAnswer(int status, const json& body) {
  return Answer{status, "application/json", body.dump(), {}};
}

Answer bare(int status) {
  return Answer{status, "", "", {}};
}

class Server {
 public:
  Server(std::string worldPath, std::string patchPath)
      : worldPath_(std::move(worldPath)), patchPath_(std::move(patchPath)) {}

  bool LoadWorld(std::string& error) {
    json w;
    if (!readObject(worldPath_, w, error)) return false;
    if (!patchPath_.empty()) {
      json patch;
      if (!readObject(patchPath_, patch, error)) return false;
      w.merge_patch(patch);
    }
    Seed(w);
    world_ = std::move(w);
    return true;
  }

  void Install(httplib::Server& http) {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    http.Get(".*", handler);
    http.Post(".*", handler);
    http.Put(".*", handler);
    http.Delete(".*", handler);
    http.Patch(".*", handler);
  }

  // Wakes every held-back answer so that shutdown does not wait for it.
  void Stop() {
    std::lock_guard lock(sleepMu_);
    stopping_ = true;
    sleepCv_.notify_all();
  }

 private:
  // Waits up to `ms`; returns false when the server is stopping or was reset.
  bool sleepFor(int ms) {
    std::unique_lock lock(sleepMu_);
    auto gen = generation_;
    return !sleepCv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping_ || generation_ != gen; });
  }

  void send(httplib::Response& res, const Answer& a) {
    res.status = a.status;
    for (auto& [k, v] : a.headers) res.set_header(k, v);
    if (a.contentType.empty()) return;
    if (!twoParts_.load() || a.body.empty()) {
      res.set_content(a.body, a.contentType);
      return;
    }
    // The header block in one write, the body in a second one, held back by the kernel until the
    // client acknowledges the first (no TCP_NODELAY), as many real servers do.
    auto body = std::make_shared<std::string>(a.body);
    res.set_content_provider(body->size(), a.contentType,
                             [body](size_t offset, size_t length, httplib::DataSink& sink) {
                               return sink.write(body->data() + offset, length);
                             });
  }

  void handle(const httplib::Request& req, httplib::Response& res) {
    const std::string& path = req.path;
    if (path.rfind("/__test/", 0) == 0) {
      send(res, control(req));
      return;
    }
    std::string queryRaw;
    if (auto q = req.target.find('?'); q != std::string::npos) queryRaw = req.target.substr(q + 1);
    httplib::Params query;
    httplib::detail::parse_query_text(queryRaw, query);
    json body = req.body.empty() ? json() : json::parse(req.body, nullptr, false);
    if (body.is_discarded()) body = json();
    std::string cookie = jwtCookie(req);

    std::optional<Override> over;
    std::optional<Fault> fault;
    {
      std::lock_guard lock(mu_);
      // A kept-alive connection keeps its client port: one port, one connection.
      connections_.insert(req.remote_addr + " " + std::to_string(req.remote_port));
      json q = json::object();
      for (auto& [k, v] : query)
        if (!q.contains(k)) q[k] = v;
      log_.push_back({{"method", req.method},
                      {"path", path},
                      {"query", q},
                      {"query_raw", queryRaw},
                      {"body", req.body},
                      {"body_json", body},
                      {"cookie", cookie}});
      const std::string key = upper(req.method) + " " + path;
      auto it = overrides_.find(key);
      if (it != overrides_.end() && !it->second.empty()) {
        over = it->second.front();
        if (over->remaining > 0 && --it->second.front().remaining == 0) it->second.pop_front();
      }
      if (!over) fault = takeFault(key);
    }
    if (over) {
      sendOverride(res, *over);
      return;
    }

    Answer answer;
    {
      std::lock_guard lock(mu_);
      answer = fromWorld(req, path, query, body, cookie);
    }
    if (fault) {
      // The world has changed already; only the answer is held back or lost.
      if (fault->delayMs > 0 && !sleepFor(fault->delayMs)) {
        res.status = 503;
        return;
      }
      if (fault->drop) {
        if (int fd = connectionSocket(req.remote_addr, req.remote_port); fd >= 0) ::shutdown(fd, SHUT_RDWR);
        res.status = 500;
        return;
      }
      if (fault->cut) {
        // The status and a length announced (one more than the body, so even an empty one is cut), half
        // the body sent, then the connection closed.
        auto body = std::make_shared<std::string>(answer.body);
        res.status = answer.status;
        for (auto& [k, v] : answer.headers) res.set_header(k, v);
        std::string ct = answer.contentType.empty() ? "application/json" : answer.contentType;
        res.set_content_provider(body->size() + 1, ct, [body](size_t, size_t, httplib::DataSink& sink) {
          sink.write(body->data(), body->size() / 2);
          return false;
        });
        return;
      }
    }
    if (answer.stallMs > 0) {
      // A slow download: streamed like a scripted stall.
      Override slow;
      slow.status = answer.status;
      slow.contentType = answer.contentType;
      slow.body = std::move(answer.body);
      slow.stallMs = answer.stallMs;
      sendOverride(res, slow);
      return;
    }
    if (switchedWrites_.load()) {
      // Off, nothing waits for the client's acknowledgement of the header block: the body follows at
      // once. A connection kept alive across the switch follows it.
      if (int fd = connectionSocket(req.remote_addr, req.remote_port); fd >= 0) {
        int noDelay = twoParts_.load() ? 0 : 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
      }
    }
    send(res, answer);
  }

  std::optional<Fault> takeFault(const std::string& key) {
    auto it = faults_.find(key);
    if (it == faults_.end() || it->second.empty()) return std::nullopt;
    Fault f = it->second.front();
    if (f.remaining > 0 && --it->second.front().remaining == 0) it->second.pop_front();
    return f;
  }

  // The world's answer to a game request; runs the endpoint, so the world may change. Called with mu_ held.
  Answer fromWorld(const httplib::Request& req, const std::string& path, const httplib::Params& query, const json& body,
                   const std::string& cookie) {
    Answer answer;
    if (req.method == "GET" && ServeWeb(world_, path, answer)) return answer;
    auto& routes = Routes();
    auto it = routes.find(req.method + " " + path);
    if (it == routes.end()) return bare(404);
    json* account = cookie.empty() ? nullptr : AccountOfToken(world_, cookie);
    json* character = account ? ActiveCharacter(world_, *account) : nullptr;
    if (it->second.access != Access::Public && !account) return bare(401);
    if (it->second.access == Access::Character && !character)
      return jsonAnswer(400, {{"Errors", {{{"Message", "No active character"}}}}});
    Ctx ctx{query, body, world_, account, character};
    return it->second.handler(ctx);
  }

  void sendOverride(httplib::Response& res, const Override& o) {
    if (o.delayMs > 0 && !sleepFor(o.delayMs)) {
      res.status = 503;
      return;
    }
    res.status = o.status;
    if (o.trickleMs > 0) {
      // One byte at a time: never silent long enough to count as a stall.
      auto body = std::make_shared<std::string>(o.body);
      std::string ct = o.contentType.empty() ? "application/json" : o.contentType;
      int gap = o.trickleMs;
      res.set_chunked_content_provider(ct,
                                       [this, body, gap, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
                                         if (sent >= body->size()) {
                                           sink.done();
                                           return true;
                                         }
                                         if (!sink.write(body->data() + sent, 1)) return false;
                                         ++sent;
                                         return sleepFor(gap);
                                       });
      return;
    }
    if (o.stallMs <= 0) {
      if (!o.contentType.empty() || !o.body.empty())
        res.set_content(o.body, o.contentType.empty() ? "application/json" : o.contentType.c_str());
      return;
    }
    // Headers go out at once, then half of the body, then nothing until the stall is over.
    auto body = std::make_shared<std::string>(o.body);
    std::string ct = o.contentType.empty() ? "application/json" : o.contentType;
    int stall = o.stallMs;
    res.set_chunked_content_provider(
        ct, [this, body, stall, sent = size_t{0}, stalled = false](size_t, httplib::DataSink& sink) mutable {
          if (!stalled) {
            size_t half = body->size() / 2;
            if (half > 0 && !sink.write(body->data(), half)) return false;
            sent = half;
            stalled = true;
            if (!sleepFor(stall)) return false;
            return true;
          }
          if (sent < body->size() && !sink.write(body->data() + sent, body->size() - sent)) return false;
          sink.done();
          return true;
        });
  }

  Answer control(const httplib::Request& req) {
    const std::string& p = req.path;
    const std::string& m = req.method;
    if (p == "/__test/next" && m == "POST") return setNext(req.body);
    if (p == "/__test/next" && m == "DELETE") {
      std::lock_guard lock(mu_);
      overrides_.clear();
      return bare(204);
    }
    if (p == "/__test/fault" && m == "POST") return setFault(req.body);
    if (p == "/__test/fault" && m == "DELETE") {
      std::lock_guard lock(mu_);
      faults_.clear();
      return bare(204);
    }
    if (p == "/__test/writes" && m == "POST") {
      json j = json::parse(req.body, nullptr, false);
      if (j.is_discarded() || !j.is_object() || !j.contains("two_parts") || !j["two_parts"].is_boolean())
        return jsonAnswer(400, {{"Errors", {{{"Message", "two_parts (true or false) is required"}}}}});
      twoParts_.store(j["two_parts"].get<bool>());
      if (!twoParts_.load()) switchedWrites_.store(true);
      return bare(204);
    }
    if (p == "/__test/requests" && m == "GET") {
      std::lock_guard lock(mu_);
      return jsonAnswer(200, log_);
    }
    if (p == "/__test/requests" && (m == "DELETE" || m == "POST")) {
      std::lock_guard lock(mu_);
      log_ = json::array();
      return bare(204);
    }
    if (p == "/__test/connections" && m == "GET") {
      std::lock_guard lock(mu_);
      return jsonAnswer(200, {{"Connections", connections_.size()}});
    }
    if (p == "/__test/connections" && m == "DELETE") {
      std::lock_guard lock(mu_);
      connections_.clear();
      return bare(204);
    }
    if (p == "/__test/reset" && m == "POST") {
      std::lock_guard lock(mu_);
      std::string error;
      if (!LoadWorld(error)) return jsonAnswer(500, {{"Errors", {{{"Message", error}}}}});
      log_ = json::array();
      connections_.clear();
      overrides_.clear();
      faults_.clear();
      twoParts_.store(true);
      {
        std::lock_guard sl(sleepMu_);
        ++generation_;
        sleepCv_.notify_all();
      }
      return bare(204);
    }
    if (p == "/__test/world" && m == "GET") {
      std::lock_guard lock(mu_);
      return jsonAnswer(200, world_);
    }
    if (p == "/__test/world" && (m == "POST" || m == "PATCH")) {
      // A JSON merge patch onto the world, for tests that need a state the seed lacks.
      json patch = json::parse(req.body, nullptr, false);
      if (patch.is_discarded() || !patch.is_object())
        return jsonAnswer(400, {{"Errors", {{{"Message", "body must be a JSON object"}}}}});
      std::lock_guard lock(mu_);
      world_.merge_patch(patch);
      Seed(world_);
      return bare(204);
    }
    return bare(404);
  }

  Answer setFault(const std::string& text) {
    json j = json::parse(text, nullptr, false);
    auto bad = [](const std::string& msg) { return jsonAnswer(400, {{"Errors", {{{"Message", msg}}}}}); };
    if (j.is_discarded() || !j.is_object()) return bad("body must be a JSON object");
    if (!j.contains("path") || !j["path"].is_string()) return bad("path is required");
    Fault f;
    std::string method = upper(j.value("method", std::string("GET")));
    std::string path = j["path"].get<std::string>();
    if (auto q = path.find('?'); q != std::string::npos) path.resize(q);
    try {
      f.delayMs = j.value("delay_ms", 0);
      f.drop = j.value("drop", false);
      f.cut = j.value("cut", false);
      f.remaining = j.value("repeat", 1);
    } catch (const json::exception& e) {
      return bad(std::string("bad field: ") + e.what());
    }
    if (f.delayMs < 0) return bad("delay_ms must not be negative");
    if (f.drop && f.cut) return bad("drop and cut exclude each other");
    std::lock_guard lock(mu_);
    faults_[method + " " + path].push_back(f);
    return bare(204);
  }

  Answer setNext(const std::string& text) {
    json j = json::parse(text, nullptr, false);
    auto bad = [](const std::string& msg) { return jsonAnswer(400, {{"Errors", {{{"Message", msg}}}}}); };
    if (j.is_discarded() || !j.is_object()) return bad("body must be a JSON object");
    if (!j.contains("path") || !j["path"].is_string()) return bad("path is required");
    Override o;
    std::string method = upper(j.value("method", std::string("GET")));
    std::string path = j["path"].get<std::string>();
    if (auto q = path.find('?'); q != std::string::npos) path.resize(q);
    try {
      o.status = j.value("status", 200);
      o.contentType = j.value("content_type", std::string());
      if (j.contains("body")) o.body = j["body"].is_string() ? j["body"].get<std::string>() : j["body"].dump();
      // Bytes that JSON text cannot carry (malformed UTF-8), as hexadecimal digits.
      if (j.contains("body_hex")) {
        const auto digits = j["body_hex"].get<std::string>();
        if (digits.size() % 2 != 0) return bad("body_hex needs an even number of digits");
        o.body.clear();
        for (std::size_t i = 0; i < digits.size(); i += 2) {
          unsigned byte = 0;
          const char* first = digits.data() + i;
          if (std::from_chars(first, first + 2, byte, 16).ptr != first + 2) return bad("body_hex is not hexadecimal");
          o.body += static_cast<char>(byte);
        }
      }
      if (!j.contains("content_type") && !o.body.empty()) o.contentType = "application/json";
      o.delayMs = j.value("delay_ms", 0);
      o.stallMs = j.value("stall_ms", 0);
      o.trickleMs = j.value("trickle_ms", 0);
      const long long padTo = j.value("pad_to", 0LL);
      if (padTo > 64LL * 1024 * 1024) return bad("pad_to is at most 64 MiB");
      if (padTo > static_cast<long long>(o.body.size())) o.body.append(static_cast<size_t>(padTo) - o.body.size(), ' ');
      o.remaining = j.value("repeat", 1);
    } catch (const json::exception& e) {
      return bad(std::string("bad field: ") + e.what());
    }
    if (o.status < 100 || o.status > 599) return bad("status must be 100-599");
    std::lock_guard lock(mu_);
    overrides_[method + " " + path].push_back(o);
    return bare(204);
  }

  static bool readObject(const std::string& path, json& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
      error = "cannot open world file " + path;
      return false;
    }
    out = json::parse(in, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
      error = "world file is not a JSON object: " + path;
      return false;
    }
    return true;
  }

  std::string worldPath_;
  std::string patchPath_;
  std::mutex mu_;  // guards world_, log_, overrides_ and faults_
  json world_;
  json log_ = json::array();
  std::map<std::string, std::deque<Override>> overrides_;
  std::map<std::string, std::deque<Fault>> faults_;
  // Answers go out as two writes (the header block, then the body) on connections without TCP_NODELAY;
  // off, the body follows the header at once.
  std::atomic<bool> twoParts_{true};
  std::atomic<bool> switchedWrites_{false};
  std::set<std::string> connections_;  // the client ends that sent game requests since the last reset

  std::mutex sleepMu_;
  std::condition_variable sleepCv_;
  bool stopping_ = false;
  unsigned generation_ = 0;
};

int run(int argc, char** argv) {
  int port = 0;
  std::string worldPath = FAKESERVER_DEFAULT_WORLD;
  std::string patchPath;
  int keepAlive = 5;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (a == "--keep-alive-timeout" && i + 1 < argc) {
      keepAlive = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--world" && i + 1 < argc) {
      worldPath = argv[++i];
    } else if (a == "--patch" && i + 1 < argc) {
      patchPath = argv[++i];
    } else {
      std::fprintf(
          stderr,
          "usage: kestrune-fakeserver [--port N] [--world FILE] [--patch FILE] [--keep-alive-timeout SECONDS]\n");
      return 2;
    }
  }

  // Signals are taken by one thread with sigwait, so the server can be stopped outside a signal handler.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  Server server(worldPath, patchPath);
  std::string error;
  if (!server.LoadWorld(error)) {
    std::fprintf(stderr, "kestrune-fakeserver: %s\n", error.c_str());
    return 1;
  }
  httplib::Server http;
  // Stalled answers and idle keep-alive connections each hold a worker; keep plenty.
  http.new_task_queue = [] { return new httplib::ThreadPool(32); };
  // Like a real server, an idle connection is closed after a while and a busy one is never cut short.
  http.set_keep_alive_timeout(keepAlive);
  http.set_keep_alive_max_count(100000);
  server.Install(http);
  int bound = port > 0 ? (http.bind_to_port("127.0.0.1", port) ? port : -1) : http.bind_to_any_port("127.0.0.1");
  if (bound <= 0) {
    std::fprintf(stderr, "kestrune-fakeserver: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("listening on 127.0.0.1:%d\n", bound);
  std::fflush(stdout);

  std::mutex listenMu;
  std::condition_variable listenCv;
  bool listening = true;
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    server.Stop();
    http.stop();
    // An idle kept-alive connection holds its worker, and so the end of listening, until its timeout: a
    // stop would take seconds. Answers in flight get a moment to finish; idle connections lose nothing.
    std::unique_lock lock(listenMu);
    if (!listenCv.wait_for(lock, std::chrono::milliseconds(100), [&] { return !listening; })) std::_Exit(0);
  });
  bool ok = http.listen_after_bind();
  {
    std::lock_guard lock(listenMu);
    listening = false;
  }
  listenCv.notify_all();
  if (!ok) {
    // Listening ended without a signal: let the waiter go.
    // The waiter sleeps in sigwait for this very signal: it takes it and returns, it does not die of it.
    pthread_kill(waiter.native_handle(), SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
  }
  waiter.join();
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace fakeserver

int main(int argc, char** argv) {
  try {
    return fakeserver::run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kestrune-fakeserver: %s\n", e.what());
    return 1;
  }
}
