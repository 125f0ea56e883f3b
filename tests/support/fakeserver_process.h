#pragma once

// Starts the fake game server for a test fixture and talks to its /__test/ control endpoints.
// Link the test with PkgConfig::HTTPLIB; pass the binary path, e.g. from a FAKESERVER_BIN definition.
//
//   testsupport::FakeServerProcess server(FAKESERVER_BIN);
//   ASSERT_TRUE(server.Ok()) << server.Error();
//   server.SetNext({.method = "GET", .path = "/task/running", .status = 404, .body = ""});
//   ... point the client at server.BaseUrl() ...
//   std::string log = server.Requests();  // JSON array of {method,path,query,query_raw,body,cookie}

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace testsupport {

// One scripted answer; see the server's POST /__test/next.
struct NextAnswer {
  std::string method = "GET";
  std::string path;
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  int delayMs = 0;      // holds the whole answer back
  int stallMs = 0;      // sends the headers and half the body, then waits this long before the rest
  int repeat = 1;       // how many following requests get this answer; 0 or less: until reset
  int trickleMs = 0;    // sends the body one byte at a time, this long apart
  long long padTo = 0;  // pads the body with spaces (still valid JSON) up to this many bytes
};

// Something done to the world's own answer of an endpoint (the endpoint still runs); see POST /__test/fault.
struct Fault {
  std::string method = "GET";
  std::string path;
  int delayMs = 0;    // holds the answer back this long
  bool drop = false;  // closes the connection without a byte of answer
  bool cut = false;   // sends the status and half the body, then closes the connection
  int repeat = 1;     // how many following requests suffer it; 0 or less: until reset
};

// Escapes text for a JSON string literal.
inline std::string JsonQuote(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

class FakeServerProcess {
 public:
  // Starts `binary` with `args` appended (e.g. {"--world", path}) and waits up to `startTimeout` for its port.
  explicit FakeServerProcess(const std::string& binary, const std::vector<std::string>& args = {},
                             std::chrono::milliseconds startTimeout = std::chrono::seconds(10)) {
    start(binary, args, startTimeout);
  }
  ~FakeServerProcess() { Stop(); }
  FakeServerProcess(const FakeServerProcess&) = delete;
  FakeServerProcess& operator=(const FakeServerProcess&) = delete;

  bool Ok() const { return port_ > 0; }
  const std::string& Error() const { return error_; }
  int Port() const { return port_; }
  pid_t Pid() const { return pid_; }
  // "http://127.0.0.1:PORT", no trailing slash: usable as the API base URL and as the web address.
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Plain requests to the server (control endpoints or game endpoints); an empty result on transport failure.
  httplib::Result Get(const std::string& path, const httplib::Headers& headers = {}) {
    return client().Get(path, headers);
  }
  httplib::Result Post(const std::string& path, const std::string& body = "",
                       const std::string& contentType = "application/json") {
    return client().Post(path, body, contentType);
  }
  httplib::Result Delete(const std::string& path) { return client().Delete(path); }

  // Scripts the next answer(s) of one endpoint. True when the server accepted it.
  bool SetNext(const NextAnswer& a) {
    std::string json = "{\"method\":" + JsonQuote(a.method) + ",\"path\":" + JsonQuote(a.path) +
                       ",\"status\":" + std::to_string(a.status) + ",\"content_type\":" + JsonQuote(a.contentType) +
                       ",\"body\":" + JsonQuote(a.body) + ",\"delay_ms\":" + std::to_string(a.delayMs) +
                       ",\"stall_ms\":" + std::to_string(a.stallMs) + ",\"repeat\":" + std::to_string(a.repeat) +
                       ",\"trickle_ms\":" + std::to_string(a.trickleMs) + ",\"pad_to\":" + std::to_string(a.padTo) +
                       "}";
    auto res = Post("/__test/next", json);
    return res && res->status / 100 == 2;
  }
  bool SetFault(const Fault& f) {
    std::string json = "{\"method\":" + JsonQuote(f.method) + ",\"path\":" + JsonQuote(f.path) +
                       ",\"delay_ms\":" + std::to_string(f.delayMs) + ",\"drop\":" + (f.drop ? "true" : "false") +
                       ",\"cut\":" + (f.cut ? "true" : "false") + ",\"repeat\":" + std::to_string(f.repeat) + "}";
    auto res = Post("/__test/fault", json);
    return res && res->status / 100 == 2;
  }
  // Answers with a body go out as two writes, the header block and then the body; a reset turns it off.
  bool SetTwoPartWrites(bool on) {
    auto res = Post("/__test/writes", on ? R"({"two_parts":true})" : R"({"two_parts":false})");
    return res && res->status / 100 == 2;
  }
  // The request log as a JSON array text ("" on failure).
  std::string Requests() {
    auto res = Get("/__test/requests");
    return res && res->status == 200 ? res->body : std::string();
  }
  bool ClearRequests() {
    auto res = Delete("/__test/requests");
    return res && res->status / 100 == 2;
  }
  // How many client connections carried game requests since the last reset or ClearConnections (-1 on failure).
  int Connections() {
    auto res = Get("/__test/connections");
    if (!res || res->status != 200) return -1;
    auto at = res->body.find(':');
    return at == std::string::npos ? -1 : std::atoi(res->body.c_str() + at + 1);
  }
  bool ClearConnections() {
    auto res = Delete("/__test/connections");
    return res && res->status / 100 == 2;
  }
  // Clears the log, scripted answers and connection count and reseeds the world from its file.
  bool Reset() {
    auto res = Post("/__test/reset");
    return res && res->status / 100 == 2;
  }
  // The current world as JSON text ("" on failure).
  std::string World() {
    auto res = Get("/__test/world");
    return res && res->status == 200 ? res->body : std::string();
  }

  // Ends the server (SIGTERM, then SIGKILL after 3 s). Safe to call twice.
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    port_ = 0;
  }

 private:
  httplib::Client& client() {
    if (!client_) {
      client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
      client_->set_connection_timeout(5);
      client_->set_read_timeout(30);
    }
    return *client_;
  }

  void start(const std::string& binary, const std::vector<std::string>& args, std::chrono::milliseconds timeout) {
    std::vector<std::string> all{binary};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
      error_ = "pipe failed";
      return;
    }
    pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0) {
      error_ = "fork failed";
      ::close(fds[0]);
      ::close(fds[1]);
      return;
    }
    if (pid_ == 0) {
      // Dies with the test program even when that crashes before the destructor runs.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(127);
      ::dup2(fds[1], STDOUT_FILENO);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);

    std::string line;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (line.find('\n') == std::string::npos) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      char buf[256];
      ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, static_cast<size_t>(n));
    }
    // The server writes nothing more to stdout; later writes would only fail harmlessly.
    ::close(fds[0]);

    const std::string prefix = "listening on 127.0.0.1:";
    auto nl = line.find('\n');
    if (nl == std::string::npos || line.rfind(prefix, 0) != 0) {
      error_ = "fake server did not report its port; first output: '" + line + "'";
      Stop();
      return;
    }
    port_ = std::atoi(line.substr(prefix.size(), nl - prefix.size()).c_str());
    if (port_ <= 0) {
      error_ = "bad port line: " + line;
      Stop();
    }
  }

  pid_t pid_ = -1;
  int port_ = 0;
  std::string error_;
  std::unique_ptr<httplib::Client> client_;
};

}  // namespace testsupport
