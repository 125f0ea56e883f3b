// One key on the dashboard when the server names the character with a very long name: handling the
// key, laying out and drawing the frame, and the renderer's diff, at 80 x 24. The name's length is the
// argument (a short one for comparison, then 10 KiB, 100 KiB and 1000 KiB).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "client_setup.h"
#include "internal/context/context.h"
#include "internal/route/route.h"
#include "platform/runtime/renderer.h"
#include "screen/dashboard/screen.h"
#include "support/fakeserver_process.h"
#include "velko/screen.h"

namespace {

namespace rt = platform::runtime;
namespace ctx = internal::context;

constexpr int Width = 80;
constexpr int Height = 24;

struct World {
  testsupport::FakeServerProcess server{FAKESERVER_BIN};
  std::filesystem::path root;
  nlohmann::json characters;
  bool ok = false;

  World() {
    if (!server.Ok()) return;
    root = bench::StartClient(server.BaseUrl());
    if (root.empty()) return;
    characters = nlohmann::json::parse(server.World())["characters"];
    auto res = server.Post("/auth/login", R"({"Email":"player@example.com","Password":"secret-pass"})");
    if (!res || res->status != 200) return;
    ctx::APIClient->SetCookies({{"jwt", nlohmann::json::parse(res->body)["Data"].get<std::string>()}});
    velko::RegisterScreen(internal::route::Dashboard, screen::dashboard::New());
    velko::WindowSize = {Width, Height};
    ok = true;
  }
  ~World() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // The dashboard entered afresh with a first name of that many letters.
  void EnterWithName(std::size_t length) {
    nlohmann::json changed = characters;
    changed[0]["FirstName"] = std::string(length, 'A');
    server.Post("/__test/world", nlohmann::json{{"characters", changed}}.dump());
    ctx::CachedCharacterInfo.reset();
    (void)velko::SwitchScreen(internal::route::Dashboard);
  }
};

World& world() {
  static World w;
  return w;
}

// "tab" moves the focus between the dashboard's panels, so every key changes the frame.
void DashboardKeyWithLongName(benchmark::State& state) {
  if (!world().ok) {
    state.SkipWithError("fake server or dashboard not ready");
    return;
  }
  world().EnterWithName(static_cast<std::size_t>(state.range(0)));
  rt::Frame last = rt::MakeFrame(velko::Render(), Width, Height);
  rt::KeyMsg tab;
  tab.Text = "tab";
  for (auto _ : state) {
    (void)velko::Update(tab);
    rt::Frame next = rt::MakeFrame(velko::Render(), Width, Height, &last);
    std::string bytes = rt::RenderDiff(&last, next);
    benchmark::DoNotOptimize(bytes);
    last = std::move(next);
  }
}
// A short name for comparison, then 1x, 10x and 100x (10 KiB, 100 KiB, 1000 KiB) for the table of growth.
BENCHMARK(DashboardKeyWithLongName)
    ->Arg(6)
    ->Arg(10 << 10)
    ->Arg(100 << 10)
    ->Arg(1000 << 10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
