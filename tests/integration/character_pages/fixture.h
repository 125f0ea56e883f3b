/*
 * Provides a test base that runs the screens against a fake game server. Once per suite it loads
 * the translations. Before each test it builds a client home that points at the server, connects
 * the client and resets the language, screens, theme and key bindings, then sends a 140x60 window
 * size to the screen manager. Tests log in with login, queue canned server answers with next,
 * drive the manager with press and type, read the unstyled frame with frame, and check what the
 * server received through requests and paths. run plays the runtime's part by executing a command
 * and feeding its message back, and StubScreen records how neighbouring screens were entered.
 */
#pragma once
// The character pages and account screens against the fake game server: a logged-in session, the
// client's theme, bindings and help contexts, and the screen manager driven by messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/request/request.h"
#include "internal/config/config.h"
#include "internal/context/context.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/session/session.h"
#include "internal/style/style.h"
#include "internal/theme/theme.h"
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

namespace characterpages {

namespace api = core::data::api;
namespace ctx = internal::context;
namespace config = internal::config;
namespace rt = platform::runtime;
using nlohmann::json;

class PagesTest : public testsupport::FakeServerTest {
 protected:
  // LoadTranslations returns an error only on failure, so any value other than nullopt stops the
  // whole suite.
  static void SetUpTestSuite() {
    FakeServerTest::SetUpTestSuite();
    ASSERT_EQ(testsupport::LoadTranslations(), std::nullopt);
  }

  void SetUp() override {
    FakeServerTest::SetUp();
    if (HasFatalFailure()) return;
    // The client home is built from this test's server address before the client connects and the
    // web client is set up from the context.
    ASSERT_TRUE(testsupport::MakeClientHome("pages", server_->BaseUrl(), root_));
    testsupport::ConnectClient();
    core::request::InitWeb(ctx::WebClient);

    // The language is reset to English before the key bindings are built, so their help texts
    // start in English; the rebuild hook then follows later switches.
    quaro::SetLanguage("en");
    testsupport::ClearScreens();
    velko::SetTheme(internal::theme::NewKestruneDarkTheme());
    testsupport::InitKeyBindings();
    testsupport::RebuildKeyBindingsOnLanguageChange();
    // The window size goes to the manager last, once theme and bindings are in place, and sets the
    // 140x60 layout the screens render into.
    velko::Update(rt::WindowSizeMsg{140, 60});
  }

  void TearDown() override {
    testsupport::ClearScreens();
    // Restoring English keeps a test that switched languages from changing the texts the next test
    // expects.
    quaro::SetLanguage("en");
    testsupport::RemoveClientHome(root_);
  }

  // A session as player@example.com, whose active character is Aldric Venn (ID 1).
  void login(const std::string& email = "player@example.com", const std::string& password = "secret-pass") {
    // The login response's Data is the token, which is stored as the jwt cookie for every later
    // API call.
    auto answer = internal::helper::Fetch<api::AuthSuccessResponse>(core::request::Login({email, password}));
    ASSERT_TRUE(answer) << answer.error().Text;
    ctx::APIClient->SetCookies({{"jwt", answer->Data}});
    // Clearing the log means each test sees only the requests made after its own login.
    ASSERT_TRUE(server_->ClearRequests());
  }

  static json requests() { return testsupport::RequestLog(*server_); }

  // Paths keep the order the server received them in, so tests can compare whole sequences.
  static std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (const auto& r : requests()) out.push_back(r["path"].get<std::string>());
    return out;
  }

  static bool next(const std::string& method, const std::string& path, int status, const std::string& body,
                   int repeat = 1) {
    testsupport::NextAnswer a;
    a.method = method;
    a.path = path;
    a.status = status;
    a.body = body;
    a.repeat = repeat;
    return server_->SetNext(a);
  }

  // Single characters also carry Runes, so letters reach text inputs; named keys such as "enter"
  // carry only Text.
  static rt::Cmd press(const std::string& key) {
    rt::KeyMsg msg;
    msg.Text = key;
    if (key.size() == 1) msg.Runes = key;
    return velko::Update(msg);
  }

  static void type(const std::string& text) {
    // Each character becomes its own key press, and the commands those presses return are dropped
    // and never run.
    for (char c : text) press(std::string(1, c));
  }

  // Strip removes the styling so tests can match plain text.
  static std::string frame() { return platform::style::Strip(velko::Render()); }

  // Runs a command and hands its message back to the manager, as the runtime would; batches are
  // unpacked, timers are not waited for.
  static void run(const rt::Cmd& cmd) {
    if (!cmd) return;
    const rt::Msg msg = cmd();
    if (const auto* batch = rt::As<rt::BatchMsg>(msg)) {
      for (const auto& c : batch->Cmds) run(c);
      return;
    }
    if (const auto* seq = rt::As<rt::SequenceMsg>(msg)) {
      for (const auto& c : seq->Cmds) run(c);
      return;
    }
    // Tick requests are dropped, so timers never fire here; a test delivers ticks itself through
    // velko::Update.
    if (rt::As<rt::TickRequestMsg>(msg) != nullptr) return;
    velko::Update(msg);
  }

  // This test's client home, made in SetUp and removed in TearDown.
  std::filesystem::path root_;
};

// A screen that only records how it was entered; the neighbours of the screens under test.
class StubScreen : public velko::Screen {
 public:
  // The count rises on every entry, while lastParam holds only the most recent parameter, empty
  // when the entry passed none.
  rt::Cmd OnEnter(const std::any& param) override {
    ++entries;
    lastParam = param;
    return {};
  }
  std::any OnExit() override { return {}; }
  // A null layout is enough for a screen whose output no test reads.
  std::shared_ptr<velko::Layout> Render() override { return nullptr; }
  rt::Cmd Update(const rt::Msg&) override { return {}; }

  int entries = 0;
  std::any lastParam;
};

}  // namespace characterpages
