#include "velko/screen.h"

#include <fmt/core.h>

#include <algorithm>
#include <string_view>

#include "platform/log/log.h"
#include "platform/style/style.h"
#include "velko/toosmall.h"

namespace velko {

namespace rt = platform::runtime;

namespace {
ScreenPtr registered(const ScreenID& id) {
  auto it = ScreenRegistry.find(id);
  return it == ScreenRegistry.end() ? nullptr : it->second;
}

// The cells a rendering draws on: trailing blanks of a line and blank lines below the last drawn one
// do not count.
Size drawnSize(const std::string& text) {
  Size drawn{0, 0};
  int row = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    ++row;
    if (line.find_first_not_of(' ') != std::string_view::npos) {
      std::string plain = platform::style::Strip(line);
      const auto last = plain.find_last_not_of(' ');
      if (last != std::string::npos) {
        plain.resize(last + 1);
        drawn.Width = std::max(drawn.Width, platform::style::Width(plain));
        drawn.Height = row;
      }
    }
    start = end + 1;
  }
  return drawn;
}
}  // namespace

void Init() {
  QuitKeybind = platform::key::Binding{{"ctrl+c"}, {}, true};
  QuitKeybindEnabled = true;
  WindowSize = Size{100, 100};
  ScreenRegistry.clear();
  CurrentTheme = theme::NewDefaultDarkTheme();
}

void RegisterScreen(const ScreenID& id, ScreenPtr screen) {
  if (screen == nullptr) return;
  ScreenRegistry[id] = std::move(screen);
}

void SetTheme(std::shared_ptr<theme::Theme> theme) {
  if (theme != nullptr) CurrentTheme = std::move(theme);
}

std::shared_ptr<theme::Theme> GetTheme() {
  return CurrentTheme;
}

rt::Cmd SwitchScreen(const ScreenID& id) {
  ScreenPtr next = registered(id);
  if (next == nullptr) platform::log::Fatal(fmt::format("Velko : Screen with ID {} does not exist", id.Text()));

  std::any param;
  if (!CurrentScreen.Empty()) {
    if (ScreenPtr current = registered(CurrentScreen)) param = current->OnExit();
  }
  PreviousScreen = CurrentScreen;
  CurrentScreen = id;
  return next->OnEnter(param);
}

rt::Cmd SwitchToPreviousScreen() {
  if (PreviousScreen.Empty()) return {};
  // SwitchScreen overwrites PreviousScreen, so pass a copy.
  const ScreenID target = PreviousScreen;
  return SwitchScreen(target);
}

void SetPreviousScreen(const ScreenID& id) {
  PreviousScreen = id;
}

rt::Cmd OpenDialog(const DialogID& id, ScreenPtr screen, std::any param) {
  if (screen == nullptr) return {};
  CurrentDialog = Dialog{id, screen};
  return screen->OnEnter(param);
}

rt::Cmd CloseDialog() {
  if (!CurrentDialog) return {};
  // Keeps the dialog alive while its OnExit runs, even when it closes itself from its Update.
  Dialog closing = *CurrentDialog;
  std::any result = closing.Screen->OnExit();
  CurrentDialog.reset();
  return [id = closing.DialogID, result = std::move(result)]() -> rt::Msg { return DialogExitMsg{id, result}; };
}

rt::Cmd Update(const rt::Msg& msg) {
  if (const auto* size = rt::As<rt::WindowSizeMsg>(msg)) {
    WindowSize = Size{size->Width, size->Height};
  } else if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    if (QuitKeybindEnabled && platform::key::Matches(*key, QuitKeybind)) return rt::Quit();
  }
  if (CurrentScreen.Empty()) return {};
  // Hold a reference: a dialog or screen may close or replace itself while handling the message.
  ScreenPtr target = CurrentDialog ? CurrentDialog->Screen : registered(CurrentScreen);
  if (target == nullptr) return {};
  return target->Update(msg);
}

std::string Render() {
  if (CurrentScreen.Empty()) return "Velko : No Current Screen";
  ScreenPtr source = CurrentDialog ? CurrentDialog->Screen : registered(CurrentScreen);
  if (source == nullptr) return "";
  std::shared_ptr<Layout> layout = source->Render();
  if (layout == nullptr) return "";
  // A layout last drawn at another size (the window changed while another screen was up) or by another
  // screen measures some heights at the widths of that drawing; one drawing first makes every width this
  // frame's.
  static const Layout* lastDrawn = nullptr;
  if (layout.get() != lastDrawn || layout->GetSize() != WindowSize) {
    lastDrawn = layout.get();
    layout->Resize(WindowSize);
    (void)layout->Render();
    // Asked again: a screen that sizes its parts before handing out its layout sees this drawing's widths.
    layout = source->Render();
    if (layout == nullptr) return "";
  }
  layout->Resize(WindowSize);
  std::string text = layout->Render();
  if (TooSmallView) {
    // The key help sits at the bottom and the boxes close at the right: a cut frame loses both.
    if (const Size drawn = drawnSize(text); drawn.Width > WindowSize.Width || drawn.Height > WindowSize.Height) {
      text = RenderTooSmall(WindowSize,
                            Size{std::max(drawn.Width, WindowSize.Width), std::max(drawn.Height, WindowSize.Height)});
    }
  }
  platform::style::Style frame;
  frame.MaxWidth(WindowSize.Width).MaxHeight(WindowSize.Height);
  return frame.Render(text);
}

std::string RenderTooSmall(Size area, Size needed) {
  return TooSmallView ? RenderCentered(area, TooSmallView(needed)) : "";
}

std::string RenderCentered(Size area, const std::string& text) {
  const int w = std::max(area.Width, 1);
  namespace st = platform::style;
  return st::Place(w, std::max(area.Height, 1), st::Center, st::Center,
                   st::Style().Width(w).Align(st::Center).Render(text));
}

rt::Cmd TickCmd(rt::Clock::duration duration, std::uint64_t tag) {
  // The timer runs from this call, not from when the runtime gets to the command.
  const auto deadline = std::chrono::steady_clock::now() + duration;
  return [deadline, tag]() -> rt::Msg {
    const auto remaining =
        std::max(std::chrono::steady_clock::duration::zero(), deadline - std::chrono::steady_clock::now());
    return rt::Tick(std::chrono::duration_cast<rt::Clock::duration>(remaining),
                    [tag](rt::Clock::time_point at) -> rt::Msg {
                      return TickMsg{at, tag};
                    })();
  };
}

std::pair<rt::KeyMsg, bool> GetKeyMsg(const rt::Msg& msg) {
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) return {*key, true};
  return {rt::KeyMsg{}, false};
}

}  // namespace velko
