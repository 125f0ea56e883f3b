// Inputs holding a very long value (a 1 MiB paste): the paste itself, a key at the end, and jumping to
// the start and back must each stay far below a frame, and the memory in proportion to the value. Every
// kind of input is here: the bare single-line input and text area, and the framework's boxes around them.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "platform/runtime/msg.h"
#include "platform/widget/textarea.h"
#include "platform/widget/textinput.h"
#include "velko/screen.h"
#include "velko/widget/textarea/widget.h"
#include "velko/widget/textinput/widget.h"

namespace {

namespace rt = platform::runtime;
using platform::widget::TextInput;

const std::string& mebibyte() {
  static const std::string text = [] {
    std::string s;
    while (s.size() < std::size_t{1024} * 1024) s += "player.name+tag@example.com ";
    s.resize(std::size_t{1024} * 1024);
    return s;
  }();
  return text;
}

rt::KeyMsg key(const std::string& text) {
  return rt::KeyMsg{text, text.size() == 1 ? text : "", false, false};
}

// One character typed at the end of the value and removed again, with the view drawn after each key.
void typeAndErase(TextInput& in, benchmark::State& state) {
  for (auto _ : state) {
    in.Update(key("x"));
    benchmark::DoNotOptimize(in.View());
    in.Update(key("backspace"));
    benchmark::DoNotOptimize(in.View());
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

void prepare(TextInput& in, bool validate) {
  (void)in.Focus();
  in.SetWidth(60);
  if (validate)
    in.Validate = [](const std::string& v) -> std::optional<std::string> {
      return v.find('\t') == std::string::npos ? std::nullopt : std::optional<std::string>("tab");
    };
}

void PasteMebibyte(benchmark::State& state) {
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
BENCHMARK(PasteMebibyte)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One character typed and removed again at the end of the long value, with the view drawn after each.
void KeyAfterMebibyte(benchmark::State& state) {
  TextInput in;
  prepare(in, state.range(0) != 0);
  in.Update(rt::PasteMsg{mebibyte()});
  typeAndErase(in, state);
}
BENCHMARK(KeyAfterMebibyte)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void HomeEndMebibyte(benchmark::State& state) {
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
BENCHMARK(HomeEndMebibyte)->Unit(benchmark::kMicrosecond);

// The framework's single-line box, validated, drawn after each key as a screen draws it.
void BoxKeyAfterMebibyte(benchmark::State& state) {
  velko::Init();
  auto in = velko::widget::textinput::New();
  in->Validate = [](const std::string& v) -> std::optional<std::string> {
    return v.find('\t') == std::string::npos ? std::nullopt : std::optional<std::string>("tab");
  };
  in->Resize({62, 3});
  in->OnFocus();
  in->Update(rt::PasteMsg{mebibyte()});
  for (auto _ : state) {
    in->Update(key("x"));
    benchmark::DoNotOptimize(in->Render());
    in->Update(key("backspace"));
    benchmark::DoNotOptimize(in->Render());
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BoxKeyAfterMebibyte)->Unit(benchmark::kMicrosecond);

// The text the area holds: one line of 1 MiB (arg 0), or lines of about 70 characters (arg 1).
const std::string& areaText(bool lines) {
  static const std::string text = [] {
    std::string s = mebibyte();
    for (std::size_t i = 69; i < s.size(); i += 70) s[i] = '\n';
    return s;
  }();
  return lines ? text : mebibyte();
}

// A character typed and removed at the end of the text, then a line up and down, each drawn.
void AreaKeyAfterMebibyte(benchmark::State& state) {
  platform::widget::TextArea in;
  (void)in.Focus();
  in.SetWidth(80);
  in.SetHeight(20);
  in.Update(rt::PasteMsg{areaText(state.range(0) != 0)});
  for (auto _ : state) {
    for (const char* k : {"x", "backspace", "up", "down"}) {
      in.Update(key(k));
      benchmark::DoNotOptimize(in.View());
    }
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(AreaKeyAfterMebibyte)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The worst case of the wrap: a character typed and removed at the start (arg 0) or in the middle
// (arg 1) of one line of 1 MiB without a space, whose every row after it then begins one character
// further on.
void AreaKeyInMebibyteWord(benchmark::State& state) {
  platform::widget::TextArea in;
  (void)in.Focus();
  in.SetWidth(80);
  in.SetHeight(20);
  in.Update(rt::PasteMsg{std::string(std::size_t{1024} * 1024, 'x')});
  in.Update(key("alt+<"));
  if (state.range(0) != 0) in.SetCursor(512 * 1024);
  for (auto _ : state) {
    for (const char* k : {"y", "backspace"}) {
      in.Update(key(k));
      benchmark::DoNotOptimize(in.View());
    }
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(AreaKeyInMebibyteWord)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void AreaBoxKeyAfterMebibyte(benchmark::State& state) {
  velko::Init();
  auto in = velko::widget::textarea::New();
  in->ShowLineNumbers = false;
  in->Resize({80, 20});
  in->OnFocus();
  in->Update(rt::PasteMsg{areaText(state.range(0) != 0)});
  for (auto _ : state) {
    for (const char* k : {"x", "backspace", "up", "down"}) {
      in->Update(key(k));
      benchmark::DoNotOptimize(in->Render());
    }
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(AreaBoxKeyAfterMebibyte)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The same keys at 1x, 10x and 100x of the text's length (10 KiB, 100 KiB, 1000 KiB), for the table of
// growth: a key costs what the view shows, not what the input holds.
std::string textOf(std::size_t length, bool lines) {
  std::string s;
  while (s.size() < length) s += "player.name+tag@example.com ";
  s.resize(length);
  if (lines)
    for (std::size_t i = 69; i < s.size(); i += 70) s[i] = '\n';
  return s;
}

void InputKeyAtLength(benchmark::State& state) {
  TextInput in;
  prepare(in, true);
  in.Update(rt::PasteMsg{textOf(static_cast<std::size_t>(state.range(0)), false)});
  typeAndErase(in, state);
}
BENCHMARK(InputKeyAtLength)->Arg(10 << 10)->Arg(100 << 10)->Arg(1000 << 10)->Unit(benchmark::kMicrosecond);

void AreaKeyAtLength(benchmark::State& state) {
  platform::widget::TextArea in;
  (void)in.Focus();
  in.SetWidth(80);
  in.SetHeight(20);
  in.Update(rt::PasteMsg{textOf(static_cast<std::size_t>(state.range(0)), true)});
  for (auto _ : state) {
    for (const char* k : {"x", "backspace", "up", "down"}) {
      in.Update(key(k));
      benchmark::DoNotOptimize(in.View());
    }
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(AreaKeyAtLength)->Arg(10 << 10)->Arg(100 << 10)->Arg(1000 << 10)->Unit(benchmark::kMicrosecond);

void BoxKeyAtLength(benchmark::State& state) {
  velko::Init();
  auto in = velko::widget::textinput::New();
  in->Resize({62, 3});
  in->OnFocus();
  in->Update(rt::PasteMsg{textOf(static_cast<std::size_t>(state.range(0)), false)});
  for (auto _ : state) {
    in->Update(key("x"));
    benchmark::DoNotOptimize(in->Render());
    in->Update(key("backspace"));
    benchmark::DoNotOptimize(in->Render());
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BoxKeyAtLength)->Arg(10 << 10)->Arg(100 << 10)->Arg(1000 << 10)->Unit(benchmark::kMicrosecond);

}  // namespace
