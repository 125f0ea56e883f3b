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
#include "support/client_home.h"
#include "support/fakeserver_fixture.h"
#include "support/fakeserver_process.h"
#include "support/request_log.h"
#include "support/screen_setup.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"

namespace roadtest {

namespace rt = platform::runtime;
namespace config = internal::config;
namespace ctx = internal::context;
using nlohmann::json;

// A screen the road leads to but that is not under test.
using Recorder = testsupport::Recorder;

class RoadTest : public testsupport::FakeServerTest {
 protected:
  void SetUp() override {
    FakeServerTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(testsupport::MakeClientHome("road", server_->BaseUrl(), root_));

    quaro::Reset();
    ASSERT_EQ(testsupport::LoadTranslations(), std::nullopt);
    quaro::SetLanguage("en");
    config::Settings().Set(config::KeyLanguage, std::string("en"));

    testsupport::ConnectClient();

    testsupport::ClearScreens();
    velko::WindowSize = {130, 50};
    platform::style::SetColorProfile(platform::style::Profile::NoColor);
    testsupport::InitKeyBindings();
    testsupport::RebuildKeyBindingsOnLanguageChange();
    platform::log::SetSink([this](std::string_view line) { log_.emplace_back(line); });
  }

  void TearDown() override {
    platform::log::SetSink(nullptr);
    testsupport::ClearScreens();
    quaro::Reset();
    testsupport::RemoveClientHome(root_);
  }

  std::shared_ptr<Recorder> record(const std::string& id) {
    auto r = std::make_shared<Recorder>(id);
    velko::RegisterScreen(id, r);
    return r;
  }

  void run(rt::Cmd first) {
    testsupport::RunCommands(std::move(first), 200, [this] { quit_ = true; });
  }

  void send(const rt::Msg& msg) { run(velko::Update(msg)); }
  void key(const std::string& text) { send(rt::KeyMsg{text, text.size() == 1 ? text : ""}); }
  void type(const std::string& text) {
    for (char c : text) key(std::string(1, c));
  }
  void switchTo(const std::string& id) { run(velko::SwitchScreen(id)); }

  std::string screenText() { return platform::style::Strip(velko::Render()); }
  bool shows(const std::string& text) { return screenText().find(text) != std::string::npos; }

  json requests() { return testsupport::RequestLog(*server_); }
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
    ASSERT_TRUE(testsupport::LogInDirectly(*server_, email, password));
  }

  std::string settingsFile() {
    std::ifstream in(std::filesystem::path(config::ConfigDir) / (std::string(config::ConfigFileName) + ".toml"));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::filesystem::path root_;
  std::vector<std::string> log_;
  bool quit_ = false;
};

}  // namespace roadtest
