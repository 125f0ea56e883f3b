#pragma once
// Shared set-up of the combat-script piece tests: the fake game server, the client's translations,
// themes, key bindings and help contexts, and a host screen under the dialogs.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/request/request.h"
#include "internal/keybind/keybind.h"
#include "internal/session/session.h"
#include "internal/style/style.h"
#include "internal/theme/theme.h"
#include "platform/http/http.h"
#include "platform/log/log.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "support/fakeserver_fixture.h"
#include "support/fakeserver_process.h"
#include "support/screen_setup.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"

namespace scripttest {

namespace rt = platform::runtime;

// The screen below the dialogs: keeps every dialog answer it receives.
class Host : public velko::Screen {
 public:
  rt::Cmd OnEnter(const std::any&) override {
    tipwell::SwitchContext("scriptEditorRulesListItem");
    return {};
  }
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return nullptr; }
  rt::Cmd Update(const rt::Msg& msg) override {
    if (const auto* exit = rt::As<velko::DialogExitMsg>(msg)) exits.push_back(*exit);
    return {};
  }
  std::vector<velko::DialogExitMsg> exits;
};

class ScriptPiecesTest : public testsupport::FakeServerTest {
 protected:
  static void SetUpTestSuite() {
    FakeServerTest::SetUpTestSuite();
    ASSERT_EQ(testsupport::LoadTranslations(), std::nullopt);
    platform::log::SetSink([](std::string_view) {});
  }

  void SetUp() override {
    FakeServerTest::SetUp();
    if (HasFatalFailure()) return;
    platform::style::SetColorProfile(platform::style::Profile::NoColor);
    quaro::SetLanguage("en");
    api_ = platform::http::NewAPIClient(server_->BaseUrl() + "/");
    api_->SetCookies({{"jwt", "fakejwt.1.1"}});
    core::request::Init(api_);
    internal::session::Clear();
    testsupport::ClearScreens();
    velko::SetTheme(internal::theme::NewKestruneDarkTheme());
    testsupport::InitKeyBindings();
    host = std::make_shared<Host>();
    velko::RegisterScreen("host", host);
    velko::SwitchScreen("host");
    velko::Update(rt::WindowSizeMsg{100, 40});
  }
  void TearDown() override { testsupport::ClearScreens(); }

  // Opens a dialog with an entry parameter, as the widgets that own the pickers do.
  static rt::Cmd open(const std::string& id, const velko::ScreenPtr& dialog, const std::any& param = {}) {
    velko::CurrentDialog = velko::dialog{id, dialog};
    return dialog->OnEnter(param);
  }
  // Runs a command chain to its end, feeding every message back through the screen manager.
  static void run(rt::Cmd cmd) {
    for (int i = 0; cmd && i < 16; ++i) {
      rt::Msg msg = cmd();
      if (rt::As<rt::QuitMsg>(msg) != nullptr) return;
      cmd = velko::Update(msg);
    }
  }
  static rt::Cmd press(const std::string& key) {
    rt::KeyMsg msg;
    msg.Text = key;
    if (key == " ")
      msg.Runes = " ";
    else if (key.size() == 1)
      msg.Runes = key;
    return velko::Update(msg);
  }
  static void keys(const std::vector<std::string>& list) {
    for (const auto& k : list) run(press(k));
  }
  static void type(const std::string& text) {
    for (char c : text) run(press(std::string(1, c)));
  }
  static std::string frame() { return platform::style::Strip(velko::Render()); }

  // The single answer the host received, from the given dialog with the dialog closed: its record, or
  // none when it answered without one.
  template <typename Record>
  std::optional<Record> onlyAnswer(const std::string& dialogId) {
    EXPECT_FALSE(velko::CurrentDialog.has_value());
    EXPECT_EQ(host->exits.size(), 1u);
    if (host->exits.empty()) return std::nullopt;
    EXPECT_EQ(host->exits.back().DialogID, dialogId);
    const auto* rec = std::any_cast<Record>(&host->exits.back().Param);
    if (rec == nullptr) {
      EXPECT_FALSE(host->exits.back().Param.has_value());
      return std::nullopt;
    }
    return *rec;
  }

  // The paths of the game requests since the last clear, in order.
  std::vector<std::string> paths() {
    std::vector<std::string> out;
    const auto log = nlohmann::json::parse(server_->Requests(), nullptr, false);
    if (!log.is_array()) return out;
    for (const auto& r : log) out.push_back(r.value("method", "") + " " + r.value("path", ""));
    return out;
  }

  std::shared_ptr<platform::http::Client> api_;
  std::shared_ptr<Host> host;
};

}  // namespace scripttest
