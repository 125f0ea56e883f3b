// A program built for end-to-end tests only: the runtime with a model that shows the last key,
// the last paste and the window size, and quits on ctrl+c.
#include <cstdio>
#include <string>

#include "platform/runtime/program.h"

namespace {

using platform::runtime::As;
using platform::runtime::Cmd;
using platform::runtime::Msg;

class Demo : public platform::runtime::Model {
 public:
  Cmd Update(const Msg& msg) override {
    if (const auto* k = As<platform::runtime::KeyMsg>(msg)) {
      ++keys_;
      lastKey_ = k->Text;
      if (k->Text == "ctrl+c") return platform::runtime::Quit();
    } else if (const auto* p = As<platform::runtime::PasteMsg>(msg)) {
      lastPaste_ = p->Text;
    } else if (const auto* w = As<platform::runtime::WindowSizeMsg>(msg)) {
      width_ = w->Width;
      height_ = w->Height;
    }
    return {};
  }

  std::string View() override {
    std::string v = "runtime demo\n";
    v += "size: " + std::to_string(width_) + "x" + std::to_string(height_) + "\n";
    v += "key: [" + lastKey_ + "]\n";
    v += "keys: " + std::to_string(keys_) + "\n";
    v += "paste: [" + lastPaste_ + "]";
    // The last row shows that a resize repaints the whole frame at the new size.
    for (int row = 5; row < height_ - 1; ++row) v += "\n";
    if (height_ > 5) v += "\nbottom row " + std::to_string(height_);
    return v;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  int keys_ = 0;
  std::string lastKey_;
  std::string lastPaste_;
};

}  // namespace

int main() {
  Demo demo;
  platform::runtime::Program program(demo);
  if (auto r = program.Run(); !r) {
    std::fprintf(stderr, "runtime demo: %s\n", r.error().c_str());
    return 1;
  }
  return 0;
}
