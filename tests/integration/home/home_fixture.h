#pragma once
// The home screens through the screen manager against the fake game server: the dashboard, the
// chat and the full event log are real, the screens they open are recorders. Commands run at once;
// timers are dropped and ticks are sent by hand; terminal output is collected.
#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/request/request.h"
#include "internal/config/config.h"
#include "internal/context/context.h"
#include "internal/keybind/keybind.h"
#include "internal/session/session.h"
#include "internal/style/style.h"
#include "internal/theme/theme.h"
#include "platform/log/log.h"
#include "platform/runtime/msg.h"
#include "platform/secret/secret.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "screen/chat/screen.h"
#include "screen/dashboard/screen.h"
#include "screen/logfull/screen.h"
#include "support/fakeserver_process.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"

namespace hometest {

namespace rt = platform::runtime;
namespace config = internal::config;
namespace ctx = internal::context;
using nlohmann::json;

// A screen not under test: it records its entries and goes back on "esc".
class Recorder : public velko::Screen {
 public:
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
  int entries = 0;
  std::any lastParam;
};

class HomeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new testsupport::FakeServerProcess(FAKESERVER_BIN); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(server_->Ok()) << server_->Error();
    ASSERT_TRUE(server_->Reset());
    char tmpl[] = "/tmp/kestrune-home-XXXXXX";
    root_ = ::mkdtemp(tmpl);
    ::setenv("XDG_CONFIG_HOME", (root_ / "cfg").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    platform::secret::SetBackend(platform::secret::Backend::KeyFile);
    platform::secret::ResetCache();
    config::Reset();
    ASSERT_TRUE(config::TryInit().has_value());
    config::Settings().Set(config::KeyBaseURL, server_->BaseUrl());

    quaro::Reset();
    quaro::Init();
    ASSERT_EQ(quaro::AddTranslationFS(quaro::EmbeddedFiles(), "translations"), std::nullopt);
    quaro::SetLanguage("en");

    ctx::Init();
    ctx::Reset();
    ctx::LastTerminalTitle.clear();
    core::request::Init(ctx::APIClient);
    internal::session::Clear();

    velko::Init();
    velko::CurrentScreen.clear();
    velko::PreviousScreen.clear();
    velko::CurrentDialog.reset();
    velko::WindowSize = {150, 60};
    platform::style::SetColorProfile(platform::style::Profile::NoColor);
    velko::SetTheme(internal::theme::NewKestruneDarkTheme());
    tipwell::Reset();
    internal::keybind::Init();
    internal::style::InitHelpStyle();
    internal::keybind::InitContexts();
    platform::log::SetSink([this](std::string_view line) { log_.emplace_back(line); });

    dashboard_ = screen::dashboard::New();
    velko::RegisterScreen("dashboard", dashboard_);
    chat_ = screen::chat::New();
    velko::RegisterScreen("chat", chat_);
    logfull_ = screen::logfull::New();
    velko::RegisterScreen("logfull", logfull_);
    for (const char* id : {"characterselection", "characterlocationlist", "sendfeedback", "travel", "activity", "fight",
                           "craft", "inventory", "charactersheet", "npc", "locationinfo", "scriptexplorer",
                           "usersettings", "shop", "bank", "mailbox", "ahmenu"}) {
      auto r = std::make_shared<Recorder>();
      recorders_[id] = r;
      velko::RegisterScreen(id, r);
    }
    loginAs("player@example.com", "secret-pass");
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
    ctx::Reset();
    platform::secret::ResetCache();
    platform::secret::SetBackend(platform::secret::Backend::Auto);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Runs a command and every command its messages lead to, as the runtime would; timers are dropped.
  void run(rt::Cmd first) {
    std::deque<rt::Cmd> pending{std::move(first)};
    for (int steps = 0; !pending.empty() && steps < 300; ++steps) {
      rt::Cmd cmd = std::move(pending.front());
      pending.pop_front();
      if (!cmd) continue;
      rt::Msg msg = cmd();
      if (const auto* batch = rt::As<rt::BatchMsg>(msg)) {
        for (const auto& c : batch->Cmds) pending.push_back(c);
      } else if (const auto* seq = rt::As<rt::SequenceMsg>(msg)) {
        for (const auto& c : seq->Cmds) pending.push_back(c);
      } else if (const auto* raw = rt::As<rt::RawOutputMsg>(msg)) {
        output_ += raw->Bytes;
      } else if (rt::As<rt::QuitMsg>(msg) != nullptr) {
        quit_ = true;
      } else if (rt::As<rt::TickRequestMsg>(msg) == nullptr && msg.has_value()) {
        pending.push_back(velko::Update(msg));
      }
    }
  }

  void send(const rt::Msg& msg) { run(velko::Update(msg)); }
  void key(const std::string& text) { send(rt::KeyMsg{text, text.size() == 1 ? text : "", false, false}); }
  void type(const std::string& text) {
    for (char c : text) key(std::string(1, c));
  }
  void switchTo(const std::string& id) { run(velko::SwitchScreen(id)); }
  // A tick carrying the tag the given ticker expects.
  void tick(std::uint64_t tag) { send(velko::TickMsg{rt::Clock::now(), tag}); }

  std::string screenText() { return platform::style::Strip(velko::Render()); }
  bool shows(const std::string& text) { return screenText().find(text) != std::string::npos; }

  json requests() {
    json j = json::parse(server_->Requests(), nullptr, false);
    return j.is_array() ? j : json::array();
  }
  // The requests to one path, in order.
  std::vector<json> requestsTo(const std::string& method, const std::string& path) {
    std::vector<json> out;
    for (const auto& r : requests())
      if (r["method"] == method && r["path"] == path) out.push_back(r);
    return out;
  }
  bool next(const std::string& method, const std::string& path, int status, const std::string& body, int repeat = 1) {
    testsupport::NextAnswer a;
    a.method = method;
    a.path = path;
    a.status = status;
    a.body = body;
    a.repeat = repeat;
    return server_->SetNext(a);
  }

  void loginAs(const std::string& email, const std::string& password) {
    auto res = server_->Post("/auth/login", json{{"Email", email}, {"Password", password}}.dump());
    ASSERT_TRUE(res && res->status == 200);
    ctx::APIClient->SetCookies({{"jwt", json::parse(res->body)["Data"].get<std::string>()}});
  }

  // Changes the world's character with the given ID (arrays are replaced whole by a merge patch).
  void patchCharacter(std::uint64_t id, const json& fields) {
    json world = json::parse(server_->World());
    json& characters = world["characters"];
    for (auto& c : characters)
      if (c["ID"] == id) c.merge_patch(fields);
    auto res = server_->Post("/__test/world", json{{"characters", characters}}.dump());
    ASSERT_TRUE(res && res->status / 100 == 2);
  }
  void giveTask(double hoursLeft, const std::string& title = "Mine copper") {
    patchCharacter(1, {{"Task", {{"Title", title}, {"HoursLeft", hoursLeft}, {"Reward", json::array()}}}});
  }

  static testsupport::FakeServerProcess* server_;
  std::filesystem::path root_;
  std::vector<std::string> log_;
  std::string output_;
  bool quit_ = false;
  std::shared_ptr<screen::dashboard::Screen> dashboard_;
  std::shared_ptr<screen::chat::Screen> chat_;
  std::shared_ptr<screen::logfull::Screen> logfull_;
  std::map<std::string, std::shared_ptr<Recorder>> recorders_;
};

inline testsupport::FakeServerProcess* HomeTest::server_ = nullptr;

}  // namespace hometest
