// One frame of the dashboard at 200 x 60 with the content a player sees: laying out and drawing the
// whole screen, and the same followed by the renderer's diff against the previous frame. The
// content comes from the fake game server, fetched once before timing starts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "alloc_counter.h"
#include "client_setup.h"
#include "internal/context/context.h"
#include "internal/route/route.h"
#include "platform/runtime/renderer.h"
#include "screen/characterselection/screen.h"
#include "screen/dashboard/screen.h"
#include "support/fakeserver_process.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"

namespace {

namespace rt = platform::runtime;
namespace ctx = internal::context;

// The fake server, the client's settings in a temporary directory and the dashboard entered once.
struct World {
  testsupport::FakeServerProcess server{FAKESERVER_BIN};
  std::filesystem::path root;
  bool ok = false;

  World() {
    if (!server.Ok()) return;
    root = bench::StartClient(server.BaseUrl());
    if (root.empty()) return;

    // A long event log and a busy chat, as after an evening of play.
    nlohmann::json world = nlohmann::json::parse(server.World());
    for (int i = 0; i < 300; ++i) {
      const std::string when = "2026-12-14T1" + std::to_string(i / 60 % 10) + ":" + (i % 60 < 10 ? "0" : "") +
                               std::to_string(i % 60) + ":00Z";
      world["characters"][0]["EventLog"].push_back(
          {{"Timestamp", when},
           {"Order", i + 3},
           {"Value", "You mined " + std::to_string(i % 17 + 1) + " Copper Ore."}});
      world["chat"].push_back({{"Timestamp", when},
                               {"Name", i % 2 ? "Brann Oakheart" : "Sela Quill"},
                               {"Message", "Anyone selling copper ingots near the eastern gate today?"},
                               {"LocationName", "Eldmoor"}});
    }
    world["characters"][0]["Task"] = {
        {"Title", "Mine copper"}, {"HoursLeft", 1.5}, {"Reward", nlohmann::json::array()}};
    server.Post("/__test/world", nlohmann::json{{"characters", world["characters"]}, {"chat", world["chat"]}}.dump());
    auto res = server.Post("/auth/login", R"({"Email":"player@example.com","Password":"secret-pass"})");
    if (!res || res->status != 200) return;
    ctx::APIClient->SetCookies({{"jwt", nlohmann::json::parse(res->body)["Data"].get<std::string>()}});

    velko::RegisterScreen(internal::route::Dashboard, screen::dashboard::New());
    velko::RegisterScreen(internal::route::CharacterSelection, screen::characterselection::New());
    (void)velko::SwitchScreen(internal::route::Dashboard);
    velko::WindowSize = {200, 60};
    ok = true;
  }
  ~World() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

World& world() {
  static World w;
  return w;
}

void DashboardFrame(benchmark::State& state) {
  if (!world().ok) {
    state.SkipWithError("fake server or dashboard not ready");
    return;
  }
  const bench::AllocCount before = bench::Allocations();
  for (auto _ : state) {
    std::string view = velko::Render();
    benchmark::DoNotOptimize(view);
  }
  bench::ReportAllocations(state, before);
}
BENCHMARK(DashboardFrame)->Unit(benchmark::kMicrosecond);

void DashboardFrameWithDiff(benchmark::State& state) {
  if (!world().ok) {
    state.SkipWithError("fake server or dashboard not ready");
    return;
  }
  rt::Frame last = rt::MakeFrame(velko::Render(), 200, 60);
  const bench::AllocCount before = bench::Allocations();
  for (auto _ : state) {
    rt::Frame next = rt::MakeFrame(velko::Render(), 200, 60, &last);
    std::string bytes = rt::RenderDiff(&last, next);
    benchmark::DoNotOptimize(bytes);
    last = std::move(next);
  }
  bench::ReportAllocations(state, before);
}
BENCHMARK(DashboardFrameWithDiff)->Unit(benchmark::kMicrosecond);

// One move of the selection in the character list, down and back up in turn: handling the key,
// the frame and the bytes written for it.
void CharacterListMove(benchmark::State& state) {
  if (!world().ok) {
    state.SkipWithError("fake server or dashboard not ready");
    return;
  }
  (void)velko::SwitchScreen(internal::route::CharacterSelection);
  rt::Frame last = rt::MakeFrame(velko::Render(), 200, 60);
  rt::KeyMsg down, up;
  down.Text = "down";
  up.Text = "up";
  bool goingDown = true;
  std::size_t written = 0;
  std::int64_t moves = 0;
  const bench::AllocCount before = bench::Allocations();
  for (auto _ : state) {
    (void)velko::Update(goingDown ? down : up);
    goingDown = !goingDown;
    rt::Frame next = rt::MakeFrame(velko::Render(), 200, 60, &last);
    std::string bytes = rt::RenderDiff(&last, next);
    written += bytes.size();
    ++moves;
    last = std::move(next);
  }
  bench::ReportAllocations(state, before);
  state.counters["bytes_per_move"] =
      static_cast<double>(written) / static_cast<double>(std::max<std::int64_t>(moves, 1));
  (void)velko::SwitchScreen(internal::route::Dashboard);
}
BENCHMARK(CharacterListMove)->Unit(benchmark::kMicrosecond);

}  // namespace
