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
#include "support/client_home.h"
#include "support/fakeserver_fixture.h"
#include "support/fakeserver_process.h"
#include "support/request_log.h"
#include "support/screen_setup.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"

namespace hometest {

namespace rt = platform::runtime;
namespace config = internal::config;
namespace ctx = internal::context;
using nlohmann::json;

using Recorder = testsupport::Recorder;

class HomeTest : public testsupport::FakeServerTest {
 protected:
  void SetUp() override {
    FakeServerTest::SetUp();
    if (HasFatalFailure()) return;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    ASSERT_TRUE(testsupport::MakeClientHome("home", server_->BaseUrl(), root_));

    quaro::Reset();
    ASSERT_EQ(testsupport::LoadTranslations(), std::nullopt);
    quaro::SetLanguage("en");

    testsupport::ConnectClient();

    testsupport::ClearScreens();
    velko::WindowSize = {150, 60};
    platform::style::SetColorProfile(platform::style::Profile::NoColor);
    velko::SetTheme(internal::theme::NewKestruneDarkTheme());
    testsupport::InitKeyBindings();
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
    testsupport::ClearScreens();
    quaro::Reset();
    ctx::Reset();
    testsupport::RemoveClientHome(root_);
  }

  // Terminal output is collected in output_.
  void run(rt::Cmd first) {
    testsupport::RunCommands(
        std::move(first), 300, [this] { quit_ = true; }, [this](const std::string& bytes) { output_ += bytes; });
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

  json requests() { return testsupport::RequestLog(*server_); }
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
    ASSERT_TRUE(testsupport::LogInDirectly(*server_, email, password));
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

  std::filesystem::path root_;
  std::vector<std::string> log_;
  std::string output_;
  bool quit_ = false;
  std::shared_ptr<screen::dashboard::Screen> dashboard_;
  std::shared_ptr<screen::chat::Screen> chat_;
  std::shared_ptr<screen::logfull::Screen> logfull_;
  std::map<std::string, std::shared_ptr<Recorder>> recorders_;
};

}  // namespace hometest
