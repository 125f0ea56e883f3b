// Entering the dashboard against the fake game server on loopback: the seven requests of its load over
// the client's kept-alive connection, with the server writing each answer in two parts (its header,
// then its body, without TCP_NODELAY, as many real servers do) or at once.
#include <benchmark/benchmark.h>

#include <any>
#include <filesystem>
#include <memory>

#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/style/style.h"
#include "internal/theme/theme.h"
#include "platform/style/style.h"
#include "screen/dashboard/screen.h"
#include "support/client_home.h"
#include "support/fakeserver_process.h"
#include "support/screen_setup.h"
#include "velko/screen.h"

namespace {

struct World {
  testsupport::FakeServerProcess server{FAKESERVER_BIN};
  std::filesystem::path root;
  velko::ScreenPtr dashboard;
  bool ok = false;

  World() {
    if (!server.Ok() || !testsupport::MakeClientHome("bench", server.BaseUrl(), root)) return;
    if (testsupport::LoadTranslations()) return;
    quaro::SetLanguage("en");
    testsupport::ConnectClient();
    platform::style::SetColorProfile(platform::style::Profile::TrueColor);
    velko::Init();
    velko::SetTheme(internal::theme::NewKestruneDarkTheme());
    testsupport::InitKeyBindings();
    if (!testsupport::LogInDirectly(server, "player@example.com", "secret-pass")) return;
    dashboard = screen::dashboard::New();
    velko::RegisterScreen(internal::route::Dashboard, dashboard);
    ok = true;
  }
  ~World() { testsupport::RemoveClientHome(root); }
};

World& world() {
  static World w;
  return w;
}

void EnterDashboard(benchmark::State& state) {
  World& w = world();
  if (!w.ok || !w.server.SetTwoPartWrites(state.range(0) != 0)) {
    state.SkipWithError("fake server or dashboard not ready");
    return;
  }
  // A first entry opens the kept-alive connection.
  (void)w.dashboard->OnEnter(std::any{});
  for (auto _ : state) {
    auto cmd = w.dashboard->OnEnter(std::any{});
    benchmark::DoNotOptimize(cmd);
  }
}
BENCHMARK(EnterDashboard)->ArgName("two_parts")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
