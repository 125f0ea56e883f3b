/*
 * Tests the client's top-level app model: which screens it registers, which screen it starts on,
 * how the start-up update check picks between the login and the update screen, how ctrl+r and esc
 * move between screens, and what an expired session does. The screen manager, config, secrets and
 * session are all global, so AppTest rebuilds them around every test in a private temporary
 * directory. Tests drive the model by hand. deliver runs a single command and feeds its one
 * message back through Update, and it drops whatever command Update returns. A follow-up command
 * therefore runs only where a test runs it itself.
 */
#include "app/app.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/screens.h"
#include "app/startup.h"
#include "core/request/request.h"
#include "internal/config/config.h"
#include "internal/context/context.h"
#include "internal/route/route.h"
#include "internal/session/session.h"
#include "internal/updater/updater.h"
#include "platform/http/http.h"
#include "platform/secret/secret.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "support/keys.h"
#include "support/test_routes.h"
#include "velko/layout/center.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "widget/widget.h"

namespace rt = platform::runtime;

namespace {

using testsupport::Key;

// A dialog that records whether its exit message ever reached the screen below.
class RecordingScreen : public velko::Screen {
 public:
  rt::Cmd OnEnter(const std::any&) override { return {}; }
  std::any OnExit() override { return std::string("dialog answer"); }
  std::shared_ptr<velko::Layout> Render() override { return nullptr; }
  // Counts every message and, separately, each DialogExitMsg. The command it returns yields a
  // plain string, which the expiry test looks for to see whether this screen's own command
  // survived.
  rt::Cmd Update(const rt::Msg& msg) override {
    ++updates;
    if (rt::As<velko::DialogExitMsg>(msg) != nullptr) ++exitMessages;
    return [] { return rt::Msg(std::string("screen command")); };
  }
  int updates = 0;
  int exitMessages = 0;
};

// A screen that shows its ID and goes back on "esc".
class ProbeScreen : public velko::Screen {
 public:
  explicit ProbeScreen(std::string id) : id(std::move(id)) {}
  rt::Cmd OnEnter(const std::any&) override { return {}; }
  std::any OnExit() override { return {}; }
  // Shows only its id, centred, so a test can find this screen in the stripped frame text.
  std::shared_ptr<velko::Layout> Render() override {
    return velko::layout::NewCenterLayout(velko::NewSimpleRenderable(id));
  }
  rt::Cmd Update(const rt::Msg& msg) override {
    const auto* k = rt::As<rt::KeyMsg>(msg);
    // esc goes back through the screen manager's history, and every other message is ignored.
    if (k != nullptr && k->Text == "esc") return velko::SwitchToPreviousScreen();
    return {};
  }

 private:
  std::string id;
};

std::shared_ptr<ProbeScreen> probe(const std::string& id) {
  return std::make_shared<ProbeScreen>(id);
}

// Runs a command and feeds what it yields back through the model, once.
void deliver(app::App& model, const rt::Cmd& cmd) {
  // A null command does nothing. Otherwise exactly one message goes into the model, and the
  // command Update answers with is discarded, not run.
  if (cmd) model.Update(cmd());
}

// Gives each test its own config and data directories under a fresh temporary root, a key-file
// secret store and an API client pointed at a local address. The login state of one test cannot
// reach the next.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the template has to be a writable array rather than
    // a string literal.
    char tmpl[] = "/tmp/kestrune-app-XXXXXX";
    root = ::mkdtemp(tmpl);
    ::setenv("XDG_CONFIG_HOME", (root / "cfg").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    // Secrets go to a key file, and the secret cache is dropped so values cached by an earlier
    // test are not read back.
    platform::secret::SetBackend(platform::secret::Backend::KeyFile);
    platform::secret::ResetCache();
    internal::config::Reset();
    // Config must load from the new directories. If it does not, ASSERT ends SetUp and the test
    // does not run.
    ASSERT_TRUE(internal::config::TryInit().has_value());
    internal::context::APIClient = platform::http::NewAPIClient("http://127.0.0.1:9");
    // The request layer is handed the client created just above, so it has to be built first.
    core::request::Init(internal::context::APIClient);
    internal::session::Clear();
    // Current screen, previous screen and open dialog are globals of the screen manager. They are
    // emptied before the screens are registered, so no test inherits another's history.
    velko::CurrentScreen = {};
    velko::PreviousScreen = {};
    velko::CurrentDialog.reset();
    quaro::Init();
    app::InitInterface();
    app::RegisterScreens();
  }
  // Puts the secret backend back to automatic choice and deletes the whole temporary root, config
  // and data included.
  void TearDown() override {
    quaro::Reset();
    internal::session::Clear();
    internal::config::Reset();
    platform::secret::SetBackend(platform::secret::Backend::Auto);
    std::filesystem::remove_all(root);
  }
  // The rendered screen with styling removed, so tests can search it as plain text.
  static std::string frame() { return platform::style::Strip(velko::Render()); }

  std::filesystem::path root;
};

// Putting the IDs in a set would shrink it if any two were equal. The registry also holds exactly
// 32 entries and contains each ID, so it holds exactly these screens and no others.
TEST_F(AppTest, RegistersThirtyTwoDistinctScreens) {
  std::set<velko::ScreenID> ids(app::ScreenIDs.begin(), app::ScreenIDs.end());
  EXPECT_EQ(ids.size(), 32u);
  EXPECT_EQ(velko::ScreenRegistry.size(), 32u);
  for (const auto& id : ids) EXPECT_TRUE(velko::ScreenRegistry.contains(id)) << id;
}

TEST_F(AppTest, StartsOnItsStartScreenWithNothingBefore) {
  velko::RegisterScreen(testsupport::testroute::Probe, probe("probe"));
  app::App model(testsupport::testroute::Probe);
  deliver(model, model.Init());
  EXPECT_EQ(velko::CurrentScreen, testsupport::testroute::Probe);
  // An empty previous screen means esc on the start screen has nowhere to go back to.
  EXPECT_TRUE(velko::PreviousScreen.Empty());
  EXPECT_NE(frame().find("probe"), std::string::npos) << frame();
}

// Start-up opens the update screen whenever it found an update; with nothing found the update screen
// hands over to the login at once.
TEST_F(AppTest, AnUpdateFoundAtStartUpComesFirst) {
  // The real translations are loaded so the update screen's texts, including the German and French
  // cases below, render as they would in the client.
  ASSERT_FALSE(quaro::AddTranslationFS(quaro::EmbeddedFiles(), "translations").has_value());
  namespace updater = internal::updater;
  // A default result stands for no update found. The update screen then switches on to the login
  // during its first command.
  updater::StartupResult = {};
  app::App none(app::UpdateScreenID);
  deliver(none, none.Init());
  EXPECT_EQ(velko::CurrentScreen, internal::route::Login);

  // An optional update without a build for this platform: said so, and esc goes on to the login.
  updater::StartupResult.Mode_ = updater::ModeOptional;
  updater::StartupResult.Current = "1.2.3";
  updater::StartupResult.Latest = "1.2.9";
  // The current screen is cleared so the next check passes only if this model's Init made the
  // switch.
  velko::CurrentScreen = {};
  app::App optional(app::UpdateScreenID);
  deliver(optional, optional.Init());
  EXPECT_EQ(velko::CurrentScreen, internal::route::ClientUpdate);
  EXPECT_NE(frame().find("No build is published for your platform."), std::string::npos) << frame();
  deliver(optional, optional.Update(Key("esc")));
  EXPECT_EQ(velko::CurrentScreen, internal::route::Login);

  // A required update whose manifest could not be read: no way on but the quit key, in every language.
  struct Case {
    const char* lang;
    const char* title;
    const char* message;
  };
  // For each language the title and one word of the unreachable-server message must appear on the
  // screen.
  const Case cases[] = {
      {"en", "Version not compatible", "reached"},
      {"de", "Version nicht kompatibel", "erreichbar"},
      {"fr", "Version incompatible", "injoignable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    quaro::SetLanguage(c.lang);
    // StartupResult is global. It is rebuilt from scratch for each language so fields from the
    // optional case above do not carry over.
    updater::StartupResult = {};
    updater::StartupResult.Mode_ = updater::ModeRequired;
    updater::StartupResult.Current = "1.2.3";
    updater::StartupResult.ServerCompat = "1.3.0";
    updater::StartupResult.Err = "no route to host";
    velko::CurrentScreen = {};
    velko::PreviousScreen = {};
    app::App model(app::UpdateScreenID);
    deliver(model, model.Init());
    EXPECT_EQ(velko::CurrentScreen, internal::route::ClientUpdate);
    EXPECT_NE(frame().find(c.title), std::string::npos) << frame();
    EXPECT_NE(frame().find(c.message), std::string::npos) << frame();
    deliver(model, model.Update(Key("esc")));
    // With a required update, esc does not leave the update screen.
    EXPECT_EQ(velko::CurrentScreen, internal::route::ClientUpdate);
  }
  // Resets the global result so later tests start with no update found.
  updater::StartupResult = {};
}

// The start-up check runs beside the first frame: the login shows at once, and the update it finds opens
// the update screen unless the player is already typing and the update can wait.
TEST_F(AppTest, TheStartUpCheckDoesNotHoldUpTheFirstFrame) {
  namespace updater = internal::updater;
  // A screen that stays where it is put, whatever the update screen itself then does.
  velko::RegisterScreen(app::UpdateScreenID, probe(app::UpdateScreenID.Text()));
  // The update mode and whether a key was typed before the check answered decide the final screen.
  // An optional update gives way to a player who is typing; a required one does not.
  struct Case {
    const char* name;
    updater::Mode mode;
    bool typedFirst;
    velko::ScreenID screen;
  };
  const Case cases[] = {
      {"no update", updater::ModeNone, false, internal::route::Login},
      {"optional, nothing typed", updater::ModeOptional, false, internal::route::ClientUpdate},
      {"optional, typing", updater::ModeOptional, true, internal::route::Login},
      {"required, typing", updater::ModeRequired, true, internal::route::ClientUpdate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    updater::StartupResult = {};
    velko::CurrentScreen = {};
    velko::PreviousScreen = {};
    int checks = 0;
    // The second argument replaces the real update check. checks counts how often it actually
    // runs.
    app::App model(app::LoginScreenID, [&] {
      ++checks;
      updater::Result r;
      r.Mode_ = c.mode;
      r.Current = "1.2.3";
      r.Latest = "1.3.0";
      return r;
    });
    // Init answers with a batch of exactly two commands: the first shows the start screen and the
    // second runs the check. They are run separately here so typing can be slipped in between.
    const rt::Cmd init = model.Init();
    ASSERT_TRUE(init);
    const rt::Msg started = init();
    const auto* batch = rt::As<rt::BatchMsg>(started);
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->Cmds.size(), 2u);
    deliver(model, batch->Cmds[0]);
    EXPECT_EQ(velko::CurrentScreen, internal::route::Login);
    // After the first command has drawn the login, the check still has not run.
    EXPECT_EQ(checks, 0) << "the check is left to a worker";
    if (c.typedFirst) deliver(model, model.Update(Key("a")));
    // The check's message goes through Update. Its result is stored in the global StartupResult,
    // as the next lines confirm.
    deliver(model, model.Update(batch->Cmds[1]()));
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(updater::StartupResult.Mode_, c.mode);
    EXPECT_EQ(velko::CurrentScreen, c.screen);
    // Neither outcome records a previous screen, so esc does not lead back to the login through
    // history.
    EXPECT_TRUE(velko::PreviousScreen.Empty());
  }
  updater::StartupResult = {};
}

// ctrl+r goes through the hooks start-up sets; esc comes back to the caller with its own way back intact.
TEST_F(AppTest, CtrlROpensTheUpdateScreenFromLoginAndUserSettings) {
  app::App model(internal::route::Login);
  deliver(model, model.Init());
  // ctrl+r on the login opens the update screen. No check has run in this test, so that screen
  // reports that checking failed.
  deliver(model, model.Update(Key("ctrl+r")));
  EXPECT_EQ(velko::CurrentScreen, internal::route::ClientUpdate);
  EXPECT_NE(frame().find("Could not check for updates"), std::string::npos) << frame();
  deliver(model, model.Update(Key("esc")));
  EXPECT_EQ(velko::CurrentScreen, internal::route::Login);

  velko::RegisterScreen(internal::route::Dashboard, std::make_shared<RecordingScreen>());
  velko::SwitchScreen(internal::route::Dashboard);
  velko::SwitchScreen(internal::route::UserSettings);
  deliver(model, model.Update(Key("ctrl+r")));
  EXPECT_EQ(velko::CurrentScreen, internal::route::ClientUpdate);
  deliver(model, model.Update(Key("esc")));
  // esc returns to the screen ctrl+r was pressed on, not to the login.
  EXPECT_EQ(velko::CurrentScreen, internal::route::UserSettings);
  EXPECT_EQ(velko::PreviousScreen, internal::route::Dashboard) << "esc on the settings still leads where it led";
}

TEST_F(AppTest, AnExpiredSessionLogsOutClosesTheDialogAndShowsTheLogin) {
  // A token and a cookie are stored first so the end of the test can check that logging out
  // cleared both.
  ASSERT_FALSE(internal::config::SetLoginToken("fakejwt.1.2").has_value());
  internal::context::APIClient->SetCookies({{"jwt", "fakejwt.1.2"}});
  auto dashboard = std::make_shared<RecordingScreen>();
  velko::RegisterScreen(internal::route::Dashboard, dashboard);
  app::App model(internal::route::Login);
  model.Init();
  velko::SwitchScreen(internal::route::Dashboard);
  auto dialog = std::make_shared<RecordingScreen>();
  // A dialog over the dashboard, so the test can see that the expiry both closes a dialog and
  // switches the screen.
  velko::OpenDialog(testsupport::testroute::dialog::Popup, dialog);

  internal::session::Expire();
  // Any message makes Update notice the expired flag. A key is used here, and it reaches the
  // dialog before the handling happens.
  rt::Cmd cmd = model.Update(Key("x"));
  EXPECT_EQ(dialog->updates, 1) << "the message still reached the dialog";
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_EQ(velko::CurrentScreen, internal::route::Login);
  // The switch's command replaces the screen's own and the dialog's exit message.
  if (cmd) {
    const rt::Msg yielded = cmd();
    EXPECT_EQ(std::any_cast<std::string>(&yielded), nullptr);
    EXPECT_EQ(rt::As<velko::DialogExitMsg>(yielded), nullptr);
  }
  // The closed dialog's answer never reaches the dashboard below it.
  EXPECT_EQ(dashboard->exitMessages, 0);

  EXPECT_FALSE(internal::session::IsExpired()) << "the login screen took the flag";
  EXPECT_NE(frame().find("Your session has expired. Please log in again."), std::string::npos) << frame();
  EXPECT_EQ(internal::config::LoginToken(), "");
  EXPECT_TRUE(internal::context::APIClient->Cookies().empty());
}

TEST_F(AppTest, AnExpiryOnTheLoginScreenOnlyClearsTheFlag) {
  app::App model(internal::route::Login);
  model.Init();
  internal::session::Expire();
  model.Update(Key("x"));
  // Already on the login: the screen stays and the flag is cleared, and no expiry message appears
  // because no switch happened.
  EXPECT_EQ(velko::CurrentScreen, internal::route::Login);
  EXPECT_FALSE(internal::session::IsExpired());
  EXPECT_EQ(frame().find("Your session has expired"), std::string::npos) << frame();
}

TEST_F(AppTest, EscOnAScreenGoesBackToTheOneBefore) {
  velko::RegisterScreen(testsupport::testroute::Probe, probe("probe"));
  app::App model(internal::route::Login);
  model.Init();
  velko::SwitchScreen(testsupport::testroute::Probe);
  EXPECT_NE(frame().find("probe"), std::string::npos);
  // esc reaches the probe screen, which goes back to the login it was opened from.
  deliver(model, model.Update(Key("esc")));
  EXPECT_EQ(velko::CurrentScreen, internal::route::Login);
}

}  // namespace
