// A list of rows (10,000, and 1,000 to 100,000 for the growth table): a key, a frame and a filter must stay well
// inside a frame, and filling grows no faster than its rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "velko/widget/widgetlist/widget.h"

namespace {

namespace wl = velko::widget::widgetlist;

std::vector<std::string> names(int n) {
  static const char* const words[] = {"Iron", "Sword", "Leather", "Boots", "Elder", "Staff", "Copper", "Ring"};
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    out.push_back(std::string(words[i % 8]) + " " + words[(i / 8) % 8] + " of the " + words[(i / 64) % 8] + " #" +
                  std::to_string(i));
  }
  return out;
}

std::shared_ptr<wl::Widget<std::string>> list(int n, bool basic) {
  auto l = wl::New<std::string>(wl::SimpleListItemConstructor);
  if (basic) l->Filter = wl::BasicFilter<std::string>;
  l->SetItems(names(n));
  l->Resize(velko::Size{120, 40});
  l->FocusFirst();
  return l;
}

void FuzzyFilter(benchmark::State& state) {
  auto l = list(static_cast<int>(state.range(0)), false);
  const bench::AllocCount before = bench::Allocations();
  for (auto _ : state) {
    l->SetFilter("irsw");
    benchmark::DoNotOptimize(l->VisibleLength());
  }
  bench::ReportAllocations(state, before);
}
BENCHMARK(FuzzyFilter)->Arg(10000)->Unit(benchmark::kMillisecond);

// The figure a player feels: a filter typed, then the first page of what matches drawn.
void FuzzyFilterAndPage(benchmark::State& state) {
  auto l = list(static_cast<int>(state.range(0)), false);
  const bench::AllocCount before = bench::Allocations();
  for (auto _ : state) {
    l->SetFilter("irsw");
    benchmark::DoNotOptimize(l->Render());
  }
  bench::ReportAllocations(state, before);
}
BENCHMARK(FuzzyFilterAndPage)->Arg(10000)->Unit(benchmark::kMillisecond);

void BasicFilter(benchmark::State& state) {
  auto l = list(static_cast<int>(state.range(0)), true);
  for (auto _ : state) {
    l->SetFilter("sword of");
    benchmark::DoNotOptimize(l->VisibleLength());
  }
}
BENCHMARK(BasicFilter)->Arg(10000)->Unit(benchmark::kMillisecond);

void RenderPage(benchmark::State& state) {
  auto l = list(static_cast<int>(state.range(0)), false);
  for (int i = 0; i < 5000; ++i) l->NextItem();
  for (auto _ : state) benchmark::DoNotOptimize(l->Render());
}
BENCHMARK(RenderPage)->Arg(10000)->Unit(benchmark::kMicrosecond);

// What a frame costs: the layout resizes the list, then it draws the current page.
void ResizeAndRenderPage(benchmark::State& state) {
  auto l = list(static_cast<int>(state.range(0)), false);
  for (int i = 0; i < 5000; ++i) l->NextItem();
  for (auto _ : state) {
    l->Resize(velko::Size{120, 40});
    benchmark::DoNotOptimize(l->Render());
  }
}
BENCHMARK(ResizeAndRenderPage)->Arg(10000)->Unit(benchmark::kMicrosecond);

void KeyDown(benchmark::State& state) {
  auto l = list(static_cast<int>(state.range(0)), false);
  platform::runtime::KeyMsg down;
  down.Text = "down";
  for (auto _ : state) benchmark::DoNotOptimize(l->Update(down));
}
BENCHMARK(KeyDown)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Filling a list: time per row is the figure (real time / rows).
void Fill(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const std::vector<std::string> records = names(n);
  auto l = wl::New<std::string>(wl::SimpleListItemConstructor);
  l->Resize(velko::Size{120, 40});
  const bench::AllocCount before = bench::Allocations();
  for (auto _ : state) {
    l->SetItems(records);
    benchmark::DoNotOptimize(l->Length());
  }
  bench::ReportAllocations(state, before);
  state.counters["us_per_row"] = benchmark::Counter(
      static_cast<double>(n) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(Fill)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One move of the selection, down and back up in turn, and the frame that shows it: the layout
// resizes the list, then it draws its page.
void MoveAndPage(benchmark::State& state) {
  auto l = list(static_cast<int>(state.range(0)), false);
  for (int i = 0; i < 5000; ++i) l->NextItem();
  const platform::runtime::KeyMsg down{.Text = "down", .Runes = ""}, up{.Text = "up", .Runes = ""};
  bool goingDown = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(l->Update(goingDown ? down : up));
    goingDown = !goingDown;
    l->Resize(velko::Size{120, 40});
    benchmark::DoNotOptimize(l->Render());
  }
}
BENCHMARK(MoveAndPage)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A one-letter query that nearly every row matches, then its first page.
void OneLetterFilterAndPage(benchmark::State& state) {
  auto l = list(static_cast<int>(state.range(0)), false);
  for (auto _ : state) {
    l->SetFilter("e");
    benchmark::DoNotOptimize(l->Render());
  }
}
BENCHMARK(OneLetterFilterAndPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A four-letter query typed key by key, the page drawn after each: the time is for the four keys.
void TypeFourLetters(benchmark::State& state) {
  auto l = list(static_cast<int>(state.range(0)), false);
  for (auto _ : state) {
    for (const char* query : {"i", "ir", "irs", "irsw"}) {
      l->SetFilter(query);
      benchmark::DoNotOptimize(l->Render());
    }
  }
  state.counters["ms_per_key"] =
      benchmark::Counter(4e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(TypeFourLetters)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The same costs at 1x, 10x and 100x rows (1k, 10k, 100k), for the table of growth: move and page stay
// flat, filter and fill grow at most as n log n.

// One key that moves the selection, down and up in turn, from the middle of the rows.
void ScaleMove(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto l = list(n, false);
  for (int i = 0; i < n / 2; ++i) l->NextItem();
  const platform::runtime::KeyMsg down{.Text = "down", .Runes = ""}, up{.Text = "up", .Runes = ""};
  bool goingDown = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(l->Update(goingDown ? down : up));
    goingDown = !goingDown;
  }
}
BENCHMARK(ScaleMove)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A frame of the list: resized by the layout, then its page drawn, the selection in the middle.
void ScalePage(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto l = list(n, false);
  for (int i = 0; i < n / 2; ++i) l->NextItem();
  for (auto _ : state) {
    l->Resize(velko::Size{120, 40});
    benchmark::DoNotOptimize(l->Render());
  }
}
BENCHMARK(ScalePage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A one-letter filter applied afresh, then its first page: "e" and "o" in turn, so neither narrows the
// other's result.
void ScaleFilter(benchmark::State& state) {
  auto l = list(static_cast<int>(state.range(0)), false);
  bool e = true;
  for (auto _ : state) {
    l->SetFilter(e ? "e" : "o");
    e = !e;
    benchmark::DoNotOptimize(l->Render());
  }
}
BENCHMARK(ScaleFilter)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

[[gnu::noinline]] void fillOnce(wl::Widget<std::string>& l, const std::vector<std::string>& records) {
  l.SetItems(records);
}

// Filling a sized list (callgrind: --toggle-collect='*fillOnce*' counts one fill per call).
void ScaleFill(benchmark::State& state) {
  const std::vector<std::string> records = names(static_cast<int>(state.range(0)));
  auto l = wl::New<std::string>(wl::SimpleListItemConstructor);
  l->Resize(velko::Size{120, 40});
  for (auto _ : state) {
    fillOnce(*l, records);
    benchmark::DoNotOptimize(l->Length());
  }
}
BENCHMARK(ScaleFill)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
