// A program built for end-to-end tests only: the client's root model and screens, started on a
// stand-in for the home screen that logs in at start and asks for the character on "r", so that a
// session the server refuses later can be followed back to the login screen.
#include <cstdio>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/screens.h"
#include "app/startup.h"
#include "core/data/api/account.h"
#include "core/request/request.h"
#include "internal/config/config.h"
#include "internal/context/context.h"
#include "internal/helper/request.h"
#include "internal/route/route.h"
#include "platform/log/log.h"
#include "platform/runtime/program.h"
#include "quaro/quaro.h"
#include "velko/layout/center.h"
#include "velko/renderable.h"
#include "velko/screen.h"

namespace {

namespace rt = platform::runtime;
namespace ctx = internal::context;

class Probe : public velko::Screen {
 public:
  rt::Cmd OnEnter(const std::any&) override { return {}; }
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override {
    return velko::layout::NewCenterLayout(velko::NewSimpleRenderable("probe: " + state));
  }
  rt::Cmd Update(const rt::Msg& msg) override {
    const auto* key = rt::As<rt::KeyMsg>(msg);
    if (key == nullptr || key->Text != "r") return {};
    auto info = ctx::RefreshCharacterInfo(true);
    state = info ? "character " + std::to_string(info->Info.ID) : "error " + info.error().Text;
    return {};
  }
  std::string state = "logged in";
};

}  // namespace

int main() {
  internal::config::Init();
  platform::log::SetOutputFile(internal::config::DebugLogPath());
  platform::log::SetPrefix("debug ");
  ctx::Init();
  core::request::Init(ctx::APIClient);
  quaro::Init();
  if (auto err = quaro::AddTranslationFS(quaro::EmbeddedFiles(), "translations")) return 1;
  quaro::SetLanguage("en");

  auto login = internal::helper::Fetch(core::request::Login({"player@example.com", "secret-pass"}));
  if (!login) {
    std::fprintf(stderr, "login failed: %s\n", login.error().Text.c_str());
    return 1;
  }
  ctx::APIClient->SetCookies({{"jwt", login->Data}});
  (void)internal::config::SetLoginToken(login->Data);
  (void)internal::config::Write();

  app::InitInterface();
  app::RegisterScreens();
  velko::RegisterScreen(internal::route::Dashboard, std::make_shared<Probe>());
  app::App model(internal::route::Dashboard);
  rt::Program program(model);
  if (auto ran = program.Run(); !ran) return 1;
  return 0;
}
