#pragma once
// The road into the game, screen by screen: the real screens registered with the screen manager, the
// screens they lead to as recorders, the client's settings in a temporary directory and the fake game
// server behind the API client. Commands are run at once, ticks and blinks dropped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/request/request.h"
#include "internal/config/config.h"
#include "internal/context/context.h"
#include "internal/keybind/keybind.h"
#include "internal/session/session.h"
#include "internal/style/style.h"
#include "platform/log/log.h"
#include "platform/runtime/msg.h"
#include "platform/secret/secret.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "support/fakeserver_process.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"

namespace roadtest {

namespace rt = platform::runtime;
namespace config = internal::config;
namespace ctx = internal::context;
using nlohmann::json;

// A screen the road leads to but that is not under test: it records its entries.
class Recorder : public velko::Screen {
 public:
  explicit Recorder(std::string name) : name(std::move(name)) {}
  rt::Cmd OnEnter(const std::any& param) override {
    ++entries;
    lastParam = param;
    return {};
  }
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return nullptr; }
  rt::Cmd Update(const rt::Msg& msg) override {
    if (const auto* key = rt::As<rt::KeyMsg>(msg); key && key->Text == "esc") return velko::SwitchToPreviousScreen();
    return {};
  }
  std::string name;
  int entries = 0;
  std::any lastParam;
};

class RoadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new testsupport::FakeServerProcess(FAKESERVER_BIN); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(server_->Ok()) << server_->Error();
    ASSERT_TRUE(server_->Reset());
    char tmpl[] = "/tmp/kestrune-road-XXXXXX";
    root_ = ::mkdtemp(tmpl);
    ::setenv("XDG_CONFIG_HOME", (root_ / "cfg").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    platform::secret::SetBackend(platform::secret::Backend::KeyFile);
    platform::secret::ResetCache();
    config::Reset();
    ASSERT_TRUE(config::TryInit().has_value());
    config::Settings().Set(config::KeyBaseURL, server_->BaseUrl());

    quaro::Reset();
    quaro::Init();
    ASSERT_EQ(quaro::AddTranslationFS(quaro::EmbeddedFiles(), "translations"), std::nullopt);
    quaro::SetLanguage("en");
    config::Settings().Set(config::KeyLanguage, std::string("en"));

    ctx::Init();
    ctx::Reset();
    core::request::Init(ctx::APIClient);
    internal::session::Clear();

    velko::Init();
    velko::CurrentScreen.clear();
    velko::PreviousScreen.clear();
    velko::CurrentDialog.reset();
    velko::WindowSize = {130, 50};
    platform::style::SetColorProfile(platform::style::Profile::NoColor);
    tipwell::Reset();
    internal::keybind::Init();
    internal::style::InitHelpStyle();
    internal::keybind::InitContexts();
    config::SetLanguageRebuildHook([] {
      internal::keybind::Init();
      internal::keybind::InitContexts();
    });
    platform::log::SetSink([this](std::string_view line) { log_.emplace_back(line); });
  }

  void TearDown() override {
    platform::log::SetSink(nullptr);
    velko::CurrentDialog.reset();
    velko::CurrentScreen.clear();
    velko::PreviousScreen.clear();
    velko::Init();
    tipwell::Reset();
    config::Reset();
    quaro::Reset();
    platform::secret::ResetCache();
    platform::secret::SetBackend(platform::secret::Backend::Auto);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::shared_ptr<Recorder> record(const std::string& id) {
    auto r = std::make_shared<Recorder>(id);
    velko::RegisterScreen(id, r);
    return r;
  }

  // Runs a command and every command its messages lead to, as the runtime would; timers are dropped.
  void run(rt::Cmd first) {
    std::deque<rt::Cmd> pending{std::move(first)};
    for (int steps = 0; !pending.empty() && steps < 200; ++steps) {
      rt::Cmd cmd = std::move(pending.front());
      pending.pop_front();
      if (!cmd) continue;
      rt::Msg msg = cmd();
      if (const auto* batch = rt::As<rt::BatchMsg>(msg)) {
        for (const auto& c : batch->Cmds) pending.push_back(c);
      } else if (const auto* seq = rt::As<rt::SequenceMsg>(msg)) {
        for (const auto& c : seq->Cmds) pending.push_back(c);
      } else if (rt::As<rt::QuitMsg>(msg) != nullptr) {
        quit_ = true;
      } else if (rt::As<rt::TickRequestMsg>(msg) == nullptr && msg.has_value()) {
        pending.push_back(velko::Update(msg));
      }
    }
  }

  void send(const rt::Msg& msg) { run(velko::Update(msg)); }
  void key(const std::string& text) { send(rt::KeyMsg{text, text.size() == 1 ? text : ""}); }
  void type(const std::string& text) {
    for (char c : text) key(std::string(1, c));
  }
  void switchTo(const std::string& id) { run(velko::SwitchScreen(id)); }

  std::string screenText() { return platform::style::Strip(velko::Render()); }
  bool shows(const std::string& text) { return screenText().find(text) != std::string::npos; }

  json requests() {
    json j = json::parse(server_->Requests(), nullptr, false);
    return j.is_array() ? j : json::array();
  }
  std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (const auto& r : requests()) out.push_back(r["method"].get<std::string>() + " " + r["path"].get<std::string>());
    return out;
  }
  bool next(const std::string& method, const std::string& path, int status, const std::string& body) {
    testsupport::NextAnswer a;
    a.method = method;
    a.path = path;
    a.status = status;
    a.body = body;
    return server_->SetNext(a);
  }

  // Logs in directly and keeps the session cookie on the API client.
  void loginAs(const std::string& email, const std::string& password) {
    auto res = server_->Post("/auth/login", json{{"Email", email}, {"Password", password}}.dump());
    ASSERT_TRUE(res && res->status == 200);
    ctx::APIClient->SetCookies({{"jwt", json::parse(res->body)["Data"].get<std::string>()}});
  }

  std::string settingsFile() {
    std::ifstream in(std::filesystem::path(config::ConfigDir) / (std::string(config::ConfigFileName) + ".toml"));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  static testsupport::FakeServerProcess* server_;
  std::filesystem::path root_;
  std::vector<std::string> log_;
  bool quit_ = false;
};

inline testsupport::FakeServerProcess* RoadTest::server_ = nullptr;

}  // namespace roadtest
