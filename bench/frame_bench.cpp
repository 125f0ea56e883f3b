// The cost of one frame of a 200 x 60 screen of bordered, coloured, wrapped blocks: laying it out,
// styling it, cutting it to the terminal and diffing it against the last frame; and the bytes the
// renderer writes when only one line changes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/runtime/msg.h"
#include "platform/runtime/renderer.h"
#include "platform/style/style.h"
#include "platform/widget/textinput.h"

namespace {

namespace style = platform::style;
using platform::runtime::Frame;
using platform::runtime::MakeFrame;
using platform::runtime::RenderDiff;

constexpr int FrameWidth = 200;
constexpr int FrameHeight = 60;

const char* const BodyText =
    "The caravan leaves the northern gate at dawn; traders, guards and a few travellers who paid for a "
    "seat. Prices at the market rose again after the storm, and the smiths ask twice the usual for "
    "repairs. Nobody knows when the mountain pass opens.";

// Three rows of four panels and a status line, as a busy screen of the client looks. counter changes
// the text of one panel's first line.
std::string buildView(int counter) {
  const style::Style title = style::Style().Bold().Foreground("#FFD75F").Background("#303030").Padding(0, 1);
  const style::Style body = style::Style().Foreground("252");
  std::vector<std::string> rows;
  for (int r = 0; r < 3; ++r) {
    std::vector<std::string> panels;
    for (int c = 0; c < 4; ++c) {
      int n = r * 4 + c;
      style::Style box = style::Style()
                             .BorderStyle(n % 2 == 0 ? style::RoundedBorder() : style::NormalBorder())
                             .BorderForeground(n % 3 == 0 ? "#5FAFFF" : "#AF87FF")
                             .Padding(0, 1)
                             .Width(46)
                             .Height(16);
      std::string heading = title.Render("Panel " + std::to_string(n) + (n == 5 ? " #" + std::to_string(counter) : ""));
      std::string content = body.Render(style::Wrap(BodyText, 44));
      panels.push_back(box.Render(style::JoinVertical(style::Left, {heading, "", content})));
    }
    rows.push_back(style::JoinHorizontal(style::Top, panels));
  }
  std::string status = style::Style()
                           .Foreground("#000000")
                           .Background("#87D787")
                           .Width(FrameWidth)
                           .Render(" ready  |  12 players online  |  ctrl+c quit");
  rows.push_back(status);
  return style::Place(FrameWidth, FrameHeight, style::Center, style::Top, style::JoinVertical(style::Left, rows));
}

// Layout, styling, cutting and diffing of a frame in which one panel's title changed.
void WholeFrame(benchmark::State& state) {
  style::SetColorProfile(style::Profile::TrueColor);
  Frame last = MakeFrame(buildView(0), FrameWidth, FrameHeight);
  int counter = 0;
  std::size_t bytes = 0;
  const bench::AllocCount before = bench::Allocations();
  for (auto _ : state) {
    std::string view = buildView(++counter);
    Frame next = MakeFrame(view, FrameWidth, FrameHeight, &last);
    std::string out = RenderDiff(&last, next);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
    last = std::move(next);
  }
  bench::ReportAllocations(state, before);
  state.counters["bytes_written"] = static_cast<double>(bytes);
}
BENCHMARK(WholeFrame)->Unit(benchmark::kMicrosecond);

// The renderer alone: cut and diff of a prepared view with one changed line.
void RenderDiffOneLine(benchmark::State& state) {
  style::SetColorProfile(style::Profile::TrueColor);
  std::string a = buildView(1);
  std::string b = buildView(2);
  Frame last = MakeFrame(a, FrameWidth, FrameHeight);
  std::size_t bytes = 0;
  for (auto _ : state) {
    Frame next = MakeFrame(b, FrameWidth, FrameHeight, &last);
    std::string out = RenderDiff(&last, next);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes_written"] = static_cast<double>(bytes);
}
BENCHMARK(RenderDiffOneLine)->Unit(benchmark::kMicrosecond);

// A full repaint (first frame, resize, clear) for comparison.
void FullRepaint(benchmark::State& state) {
  style::SetColorProfile(style::Profile::TrueColor);
  std::string view = buildView(1);
  std::size_t bytes = 0;
  for (auto _ : state) {
    Frame f = MakeFrame(view, FrameWidth, FrameHeight);
    std::string out = RenderDiff(nullptr, f);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes_written"] = static_cast<double>(bytes);
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMicrosecond);

// A key typed into a focused input of an 80 x 24 form (a bordered panel with a title, two captioned
// inputs and a help line, each part in its own colours): the bytes written per key, the figure the
// player's terminal link carries.
void TypedKey(benchmark::State& state) {
  style::SetColorProfile(style::Profile::TrueColor);
  const style::Style caption = style::Style().Foreground("#5FAF5F").Bold();
  const style::Style text = style::Style().Foreground("#D0D0D0");
  platform::widget::TextInput name, password;
  for (auto* input : {&name, &password}) {
    input->Prompt = "> ";
    input->PromptStyle = style::Style().Foreground("#186318");
    input->TextStyle = text;
    input->Cur.Style = text;
    input->Cur.TextStyle = text;
    input->SetWidth(40);
  }
  password.Placeholder = "password";
  (void)name.Focus();
  (void)name.Cur.SetMode(platform::widget::CursorMode::Static);
  auto view = [&] {
    const std::string form = style::JoinVertical(
        style::Left, {style::Style().Bold().Foreground("#FFD75F").Render("Log in"), "", caption.Render("E-mail"),
                      name.View(), "", caption.Render("Password"), password.View()});
    const std::string panel = style::Style()
                                  .BorderStyle(style::RoundedBorder())
                                  .BorderForeground("#87AF87")
                                  .Padding(1, 2)
                                  .Width(50)
                                  .Render(form);
    const std::string help = style::Style().Foreground("#626262").Render("enter log in  tab next  ctrl+c quit");
    return style::Place(80, 24, style::Center, style::Center, style::JoinVertical(style::Center, {panel, "", help}));
  };
  const std::string typed = "player.one@example.com";
  std::size_t written = 0;
  std::int64_t keys = 0;
  for (auto _ : state) {
    state.PauseTiming();
    name.Reset();
    Frame last = MakeFrame(view(), 80, 24);
    state.ResumeTiming();
    for (const char c : typed) {
      platform::runtime::KeyMsg key;
      key.Text = std::string(1, c);
      key.Runes = key.Text;
      (void)name.Update(key);
      Frame next = MakeFrame(view(), 80, 24, &last);
      written += RenderDiff(&last, next).size();
      ++keys;
      last = std::move(next);
    }
  }
  state.counters["bytes_per_key"] = static_cast<double>(written) / static_cast<double>(std::max<std::int64_t>(keys, 1));
}
BENCHMARK(TypedKey)->Unit(benchmark::kMicrosecond);

}  // namespace
