// A program built for end-to-end tests only: the framework's screen manager driven by the runtime,
// with the client's dark theme and help, the demo screens registered and the home screen entered
// first.
#include <cstdio>
#include <string>

#include "demo_screens.h"
#include "internal/keybind/keybind.h"
#include "internal/style/style.h"
#include "internal/theme/theme.h"
#include "platform/runtime/program.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"

namespace {

namespace rt = platform::runtime;

// Every message goes to the screen manager, and the frame is whatever it renders.
class Root : public rt::Model {
 public:
  rt::Cmd Init() override { return velko::SwitchScreen(demo::HomeID); }
  rt::Cmd Update(const rt::Msg& msg) override { return velko::Update(msg); }
  std::string View() override { return velko::Render(); }
};

}  // namespace

int main() {
  // In English: the demo's own texts are not translated.
  quaro::Init();
  internal::keybind::Init();
  tipwell::Init();
  velko::Init();
  velko::SetTheme(internal::theme::NewKestruneDarkTheme());
  internal::style::InitHelpStyle();
  demo::RegisterHelpContexts();
  demo::RegisterScreens();
  Root root;
  rt::Program program(root);
  if (auto r = program.Run(); !r) {
    std::fprintf(stderr, "framework demo: %s\n", r.error().c_str());
    return 1;
  }
  return 0;
}
