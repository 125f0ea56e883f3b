#include "app/app.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/request/request.h"
#include "app/placeholder.h"
#include "app/screens.h"
#include "app/startup.h"
#include "internal/config/config.h"
#include "internal/context/context.h"
#include "internal/session/session.h"
#include "platform/http/http.h"
#include "platform/secret/secret.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "widget/widget.h"


namespace rt = platform::runtime;

namespace {

// A dialog that records whether its exit message ever reached the screen below.
class RecordingScreen : public velko::Screen {
 public:
  rt::Cmd OnEnter(const std::any&) override { return {}; }
  std::any OnExit() override { return std::string("dialog answer"); }
  std::shared_ptr<velko::Layout> Render() override { return nullptr; }
  rt::Cmd Update(const rt::Msg& msg) override {
    ++updates;
    if (rt::As<velko::DialogExitMsg>(msg) != nullptr) ++exitMessages;
    return [] { return rt::Msg(std::string("screen command")); };
  }
  int updates = 0;
  int exitMessages = 0;
};

rt::KeyMsg key(const std::string& text) {
  rt::KeyMsg k;
  k.Text = text;
  return k;
}

// Runs a command and feeds what it yields back through the model, once.
void deliver(app::App& model, const rt::Cmd& cmd) {
  if (cmd) model.Update(cmd());
}

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kestrune-app-XXXXXX";
    root_ = ::mkdtemp(tmpl);
    ::setenv("XDG_CONFIG_HOME", (root_ / "cfg").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    platform::secret::SetBackend(platform::secret::Backend::KeyFile);
    platform::secret::ResetCache();
    internal::config::Reset();
    ASSERT_TRUE(internal::config::TryInit().has_value());
    internal::context::APIClient = platform::http::NewAPIClient("http://127.0.0.1:9");
    core::request::Init(internal::context::APIClient);
    internal::session::Clear();
    velko::CurrentScreen.clear();
    velko::PreviousScreen.clear();
    velko::CurrentDialog.reset();
    quaro::Init();
    app::InitInterface();
    app::RegisterScreens();
  }
  void TearDown() override {
    internal::session::Clear();
    internal::config::Reset();
    platform::secret::SetBackend(platform::secret::Backend::Auto);
    std::filesystem::remove_all(root_);
  }
  static std::string frame() { return platform::style::Strip(velko::Render()); }

  std::filesystem::path root_;
};

TEST_F(AppTest, RegistersThirtyTwoDistinctScreens) {
  std::set<std::string> ids(app::ScreenIDs.begin(), app::ScreenIDs.end());
  EXPECT_EQ(ids.size(), 32u);
  EXPECT_EQ(velko::ScreenRegistry.size(), 32u);
  for (const auto& id : ids) EXPECT_TRUE(velko::ScreenRegistry.contains(id)) << id;
}

TEST_F(AppTest, StartsOnItsStartScreenWithNothingBefore) {
  app::App model("clientupdate");
  deliver(model, model.Init());
  EXPECT_EQ(velko::CurrentScreen, "clientupdate");
  EXPECT_EQ(velko::PreviousScreen, "");
  EXPECT_NE(frame().find("clientupdate"), std::string::npos) << frame();
}

TEST_F(AppTest, AnExpiredSessionLogsOutClosesTheDialogAndShowsTheLogin) {
  ASSERT_FALSE(internal::config::SetLoginToken("fakejwt.1.2").has_value());
  internal::context::APIClient->SetCookies({{"jwt", "fakejwt.1.2"}});
  auto dashboard = std::make_shared<RecordingScreen>();
  velko::RegisterScreen("dashboard", dashboard);
  app::App model("login");
  model.Init();
  velko::SwitchScreen("dashboard");
  auto dialog = std::make_shared<RecordingScreen>();
  velko::OpenDialog("popup", dialog);

  internal::session::Expire();
  rt::Cmd cmd = model.Update(key("x"));
  EXPECT_EQ(dialog->updates, 1) << "the message still reached the dialog";
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_EQ(velko::CurrentScreen, "login");
  // The switch's command replaces the screen's own and the dialog's exit message.
  if (cmd) {
    const rt::Msg yielded = cmd();
    EXPECT_EQ(std::any_cast<std::string>(&yielded), nullptr);
    EXPECT_EQ(rt::As<velko::DialogExitMsg>(yielded), nullptr);
  }
  EXPECT_EQ(dashboard->exitMessages, 0);

  EXPECT_FALSE(internal::session::IsExpired()) << "the login screen took the flag";
  EXPECT_NE(frame().find("Your session has expired. Please log in again."), std::string::npos) << frame();
  EXPECT_EQ(internal::config::LoginToken(), "");
  EXPECT_TRUE(internal::context::APIClient->Cookies().empty());
}

TEST_F(AppTest, AnExpiryOnTheLoginScreenOnlyClearsTheFlag) {
  app::App model("login");
  model.Init();
  internal::session::Expire();
  model.Update(key("x"));
  EXPECT_EQ(velko::CurrentScreen, "login");
  EXPECT_FALSE(internal::session::IsExpired());
  EXPECT_EQ(frame().find("Your session has expired"), std::string::npos) << frame();
}

TEST_F(AppTest, PlaceholdersShowTheirMessageAndGoBackOnEsc) {
  app::App model("login");
  model.Init();
  velko::SwitchScreen("bank");
  EXPECT_NE(frame().find("bank"), std::string::npos);
  deliver(model, model.Update(key("esc")));
  EXPECT_EQ(velko::CurrentScreen, "login");

  auto placeholder = app::NewPlaceholder("shop");
  placeholder->OnEnter(widget::StatusMessageParam{"Bought it", widget::MessageSuccess});
  velko::RegisterScreen("shop", placeholder);
  velko::CurrentScreen = "shop";
  EXPECT_NE(frame().find("Bought it"), std::string::npos) << frame();
}

}  // namespace
