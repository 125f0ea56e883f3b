// One typed key on the login form at 80 x 24: handling the key, drawing the frame and the renderer's
// diff, as the runtime does for each key. Letters and backspaces alternate, so the form stays the same.
// Under callgrind, `--toggle-collect=*typeKey*` counts the instructions of the keys alone; the number of
// keys typed is printed at exit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "alloc_counter.h"
#include "internal/config/config.h"
#include "internal/context/context.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/style/style.h"
#include "internal/theme/theme.h"
#include "platform/runtime/renderer.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "screen/login/screen.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"

namespace {

namespace rt = platform::runtime;

// Used for both the window size and every frame, so each diff compares frames of the same size.
constexpr int Width = 80;
constexpr int Height = 24;

// Shared state for all iterations: the temporary root, the last frame shown (the base for each
// diff), whether setup finished, and the number of keys typed.
struct Form {
  std::filesystem::path root;
  rt::Frame last;
  bool ok = false;
  long keys = 0;

  Form() {
    char tmpl[] = "/tmp/kestrune-bench-XXXXXX";
    // mkdtemp fills in the XXXXXX of the template. Settings and data are pointed into the new
    // directory before config::TryInit reads the environment.
    root = ::mkdtemp(tmpl);
    ::setenv("XDG_CONFIG_HOME", (root / "cfg").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    // On failure ok stays false, nothing else is initialised, and LoginFormKey skips with an
    // error.
    if (!internal::config::TryInit()) return;
    quaro::Init();
    quaro::AddTranslationFS(quaro::EmbeddedFiles(), "translations");
    quaro::SetLanguage("en");
    internal::context::Init();
    platform::style::SetColorProfile(platform::style::Profile::TrueColor);
    internal::keybind::Init();
    tipwell::Init();
    velko::Init();
    velko::SetTheme(internal::theme::NewKestruneDarkTheme());
    internal::style::InitHelpStyle();
    internal::keybind::InitContexts();
    // Registered only after the key bindings, help library, framework and theme are set up, as
    // RegisterScreens requires.
    velko::RegisterScreen(internal::route::Login, screen::login::New());
    velko::WindowSize = {Width, Height};
    (void)velko::SwitchScreen(internal::route::Login);
    // The first frame, so the first key's diff is taken against the login form as drawn.
    last = rt::MakeFrame(velko::Render(), Width, Height);
    ok = true;
  }
  // Runs at static destruction, after all benchmarks. Removal errors are caught in ec and ignored.
  ~Form() {
    std::fprintf(stderr, "keys typed: %ld\n", keys);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

// A function-local static is built on first use, only once, and shared by LoginFormKey and
// typeKey.
Form& form() {
  static Form f;
  return f;
}

// Kept out of line so callgrind's toggle can match its name. Returning the diff's size keeps the
// work from being optimised away.
[[gnu::noinline]] std::size_t typeKey(const rt::KeyMsg& key) {
  Form& f = form();
  (void)velko::Update(key);
  rt::Frame next = rt::MakeFrame(velko::Render(), Width, Height, &f.last);
  const std::string bytes = rt::RenderDiff(&f.last, next);
  // Replaced only after RenderDiff, which reads both the old and the new frame.
  f.last = std::move(next);
  ++f.keys;
  return bytes.size();
}

void LoginFormKey(benchmark::State& state) {
  if (!form().ok) {
    state.SkipWithError("settings not ready");
    return;
  }
  // A letter and then a backspace leave the field as it was, so every pair of iterations starts
  // from the same form.
  const rt::KeyMsg letter{.Text = std::string(1, 'a'), .Runes = std::string(1, 'a'), .Alt = false, .Paste = false};
  const rt::KeyMsg backspace{.Text = std::string("backspace"), .Runes = {}, .Alt = false, .Paste = false};
  bool typed = false;
  // Allocations are counted from here, so the setup in form() is excluded.
  const bench::AllocCount before = bench::Allocations();
  for (auto _ : state) {
    benchmark::DoNotOptimize(typeKey(typed ? backspace : letter));
    typed = !typed;
  }
  bench::ReportAllocations(state, before);
}
BENCHMARK(LoginFormKey)->Unit(benchmark::kMicrosecond);

}  // namespace
