// What a long play costs where logs are shown, at 120 x 40 with 30, 300 and 3,000 lines in the event log and
// the chat: the dashboard's frame and a tab key on it (focus to the next log, its frame and diff), the full event
// log's frame and a scroll key, the chat screen's frame and a typed key. Each cost should stay what it is at 30.
// The content comes from the fake game server, set before timing starts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "client_setup.h"
#include "internal/context/context.h"
#include "internal/route/route.h"
#include "platform/runtime/renderer.h"
#include "screen/chat/screen.h"
#include "screen/dashboard/screen.h"
#include "screen/logfull/screen.h"
#include "support/fakeserver_process.h"
#include "velko/screen.h"

namespace {

namespace rt = platform::runtime;
namespace ctx = internal::context;

constexpr int Width = 120;
constexpr int Height = 40;

// The fake server and the client's settings in a temporary directory, signed in once.
struct World {
  testsupport::FakeServerProcess server{FAKESERVER_BIN};
  std::filesystem::path root;
  nlohmann::json base;
  int lines = -1;
  bool ok = false;

  World() {
    if (!server.Ok()) return;
    root = bench::StartClient(server.BaseUrl());
    if (root.empty()) return;
    base = nlohmann::json::parse(server.World());
    auto res = server.Post("/auth/login", R"({"Email":"player@example.com","Password":"secret-pass"})");
    if (!res || res->status != 200) return;
    ctx::APIClient->SetCookies({{"jwt", nlohmann::json::parse(res->body)["Data"].get<std::string>()}});
    velko::WindowSize = {Width, Height};
    ok = true;
  }
  ~World() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // The server's event log and chat hold n lines each; the dashboard is entered afresh and loads them.
  void Hold(int n) {
    if (n == lines) return;
    lines = n;
    nlohmann::json world = base;
    for (int i = 0; i < n; ++i) {
      const std::string when = "2026-12-14T" + std::to_string(10 + i / 3600 % 10) + ":" +
                               (i / 60 % 60 < 10 ? "0" : "") + std::to_string(i / 60 % 60) + ":" +
                               (i % 60 < 10 ? "0" : "") + std::to_string(i % 60) + "Z";
      world["characters"][0]["EventLog"].push_back(
          {{"Timestamp", when},
           {"Order", i + 3},
           {"Value", "You mined " + std::to_string(i % 17 + 1) + " Copper Ore and found a little more on the way."}});
      world["chat"].push_back({{"Timestamp", when},
                               {"Name", i % 2 ? "Brann Oakheart" : "Sela Quill"},
                               {"Message", "Anyone selling copper ingots near the eastern gate today? Paying well."},
                               {"LocationName", "Eldmoor"}});
    }
    world["characters"][0]["Task"] = {
        {"Title", "Mine copper"}, {"HoursLeft", 1.5}, {"Reward", nlohmann::json::array()}};
    server.Post("/__test/world", nlohmann::json{{"characters", world["characters"]}, {"chat", world["chat"]}}.dump());
    ctx::ChatLines.clear();
    velko::RegisterScreen(internal::route::Dashboard, screen::dashboard::New());
    velko::RegisterScreen(internal::route::LogFull, screen::logfull::New());
    velko::RegisterScreen(internal::route::Chat, screen::chat::New());
    (void)velko::SwitchScreen(internal::route::Dashboard);
    (void)velko::Render();
  }
};

World& world() {
  static World w;
  return w;
}

rt::KeyMsg key(const char* text) {
  rt::KeyMsg k;
  k.Text = text;
  return k;
}

// Enters the screen with n lines held: the dashboard, or from it the full log (enter on the events) or the chat.
bool enter(benchmark::State& state, const velko::ScreenID& id) {
  if (!world().ok) {
    state.SkipWithError("fake server not ready");
    return false;
  }
  world().Hold(static_cast<int>(state.range(0)));
  (void)velko::SwitchScreen(internal::route::Dashboard);
  (void)velko::Render();
  if (id == internal::route::LogFull) {
    (void)velko::Update(key("enter"));
  } else if (id == internal::route::Chat) {
    (void)velko::SwitchScreen(internal::route::Chat);
  }
  (void)velko::Render();
  if (velko::CurrentScreen != id) {
    state.SkipWithError("the screen did not open");
    return false;
  }
  return true;
}

void frames(benchmark::State& state, const velko::ScreenID& id) {
  if (!enter(state, id)) return;
  for (auto _ : state) {
    std::string view = velko::Render();
    benchmark::DoNotOptimize(view);
  }
}

// Two keys taken in turn (each undoes the other, or both cycle): the key, the frame and the diff.
void keys(benchmark::State& state, const velko::ScreenID& id, const char* first, const char* second) {
  if (!enter(state, id)) return;
  rt::Frame last = rt::MakeFrame(velko::Render(), Width, Height);
  const rt::KeyMsg a = key(first);
  const rt::KeyMsg b = key(second);
  bool odd = false;
  for (auto _ : state) {
    (void)velko::Update(odd ? b : a);
    odd = !odd;
    rt::Frame next = rt::MakeFrame(velko::Render(), Width, Height, &last);
    std::string bytes = rt::RenderDiff(&last, next);
    benchmark::DoNotOptimize(bytes);
    last = std::move(next);
  }
}

void DashboardFrame(benchmark::State& state) {
  frames(state, internal::route::Dashboard);
}
void DashboardTab(benchmark::State& state) {
  keys(state, internal::route::Dashboard, "tab", "tab");
}
void LogFullFrame(benchmark::State& state) {
  frames(state, internal::route::LogFull);
}
void LogFullScroll(benchmark::State& state) {
  keys(state, internal::route::LogFull, "up", "down");
}
void ChatFrame(benchmark::State& state) {
  frames(state, internal::route::Chat);
}
void ChatTyped(benchmark::State& state) {
  keys(state, internal::route::Chat, "a", "backspace");
}

BENCHMARK(DashboardFrame)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(DashboardTab)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LogFullFrame)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LogFullScroll)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ChatFrame)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ChatTyped)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
