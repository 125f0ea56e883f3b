// A single-line input holding a very long value (a 1 MiB paste): the paste itself, a key at the end,
// and jumping to the start and back must each stay far below a frame, and the memory in proportion
// to the value.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "platform/runtime/msg.h"
#include "platform/widget/textinput.h"

namespace {

namespace rt = platform::runtime;
using platform::widget::TextInput;

const std::string& mebibyte() {
  static const std::string text = [] {
    std::string s;
    while (s.size() < 1024 * 1024) s += "player.name+tag@example.com ";
    s.resize(1024 * 1024);
    return s;
  }();
  return text;
}

rt::KeyMsg key(const std::string& text) {
  return rt::KeyMsg{text, text.size() == 1 ? text : "", false, false};
}

void prepare(TextInput& in, bool validate) {
  (void)in.Focus();
  in.SetWidth(60);
  if (validate)
    in.Validate = [](const std::string& v) -> std::optional<std::string> {
      return v.find('\t') == std::string::npos ? std::nullopt : std::optional<std::string>("tab");
    };
}

void BM_PasteMebibyte(benchmark::State& state) {
  std::size_t heap = 0;
  for (auto _ : state) {
    TextInput in;
    prepare(in, state.range(0) != 0);
    const auto m0 = mallinfo2();
    const std::size_t before = m0.uordblks + m0.hblkhd;
    in.Update(rt::PasteMsg{mebibyte()});
    const auto m1 = mallinfo2();
    heap = m1.uordblks + m1.hblkhd - before;
    benchmark::DoNotOptimize(in.View());
  }
  state.counters["heap_bytes_per_byte"] = static_cast<double>(heap) / static_cast<double>(mebibyte().size());
}
BENCHMARK(BM_PasteMebibyte)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One character typed and removed again at the end of the long value, with the view drawn after each.
void BM_KeyAfterMebibyte(benchmark::State& state) {
  TextInput in;
  prepare(in, state.range(0) != 0);
  in.Update(rt::PasteMsg{mebibyte()});
  for (auto _ : state) {
    in.Update(key("x"));
    benchmark::DoNotOptimize(in.View());
    in.Update(key("backspace"));
    benchmark::DoNotOptimize(in.View());
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeyAfterMebibyte)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_HomeEndMebibyte(benchmark::State& state) {
  TextInput in;
  prepare(in, false);
  in.Update(rt::PasteMsg{mebibyte()});
  for (auto _ : state) {
    in.Update(key("home"));
    benchmark::DoNotOptimize(in.View());
    in.Update(key("end"));
    benchmark::DoNotOptimize(in.View());
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_HomeEndMebibyte)->Unit(benchmark::kMicrosecond);

}  // namespace
