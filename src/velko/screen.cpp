#include "velko/screen.h"

#include <fmt/core.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/log/log.h"
#include "platform/style/style.h"
#include "velko/keygate.h"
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
// What layouts asked for while the current frame was drawn; whether the last frame said the window is too small,
// and whether the window changed size since.
std::optional<Size> noted;
bool shown = false;
bool resized = false;
bool shownHere = false;  // the message was shown on this screen or dialog since it came up
// No frame was drawn since the screen, the dialog or the window changed: what the player sees is not yet known.
bool frameStale = true;

struct Drawing {
  std::shared_ptr<Layout> layout;
  std::string text;
};

// The screen's layout drawn at the window's size, as a frame draws it.
Drawing draw(const ScreenPtr& source) {
  std::shared_ptr<Layout> layout = source->Render();
  if (layout == nullptr) return {};
  layout->SetScreenOwn(true);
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
    if (layout == nullptr) return {};
    layout->SetScreenOwn(true);
  }
  layout->Resize(WindowSize);
  noted.reset();
  if (SpendingKeys.DrawingStarts) SpendingKeys.DrawingStarts();
  std::string text = layout->Render();
  return {layout, std::move(text)};
}

// The smallest size at which the screen really draws, searched from the size asked: it grows by what a drawing
// there still lacks (a layout's own ask may miss a line wider than its minimum), then the rows and then the
// columns shrink back while the screen still draws. Each size tried is drawn as a frame at that size would be. The
// screen is drawn again at the window's size afterwards, so it keeps this frame's state.
Size drawingSize(const ScreenPtr& source, const Drawing& frame, Size asked) {
  struct Known {
    const Layout* layout = nullptr;
    Size window;
    std::string frame;
    Size needed;
  };
  // A screen that stays too small draws the same frame each time: the search runs once for it.
  static Known known;
  if (known.layout == frame.layout.get() && known.window == WindowSize && known.frame == frame.text) {
    return known.needed;
  }
  const Size window = WindowSize;
  Size lacking{0, 0};
  auto drawsAt = [&source, &lacking](Size candidate) {
    WindowSize = candidate;
    const Drawing d = draw(source);
    const Size drawn = drawnSize(d.text);
    lacking = Size{std::max(drawn.Width, noted ? noted->Width : 0), std::max(drawn.Height, noted ? noted->Height : 0)};
    return d.layout != nullptr && !noted && drawn.Width <= candidate.Width && drawn.Height <= candidate.Height;
  };
  const Size low{std::max(asked.Width, 1), std::max(asked.Height, 1)};
  // From the window's own size where it is larger: a player short of rows is told the rows they lack at about
  // the width they have, not a narrow window many rows taller.
  Size found{std::max(low.Width, window.Width), std::max(low.Height, window.Height)};
  bool draws = false;
  std::optional<Size> shortBefore;
  // Bounded: a screen that never draws is named by the last size tried.
  for (int step = 0; step < 32 && !draws; ++step) {
    draws = drawsAt(found);
    if (draws) break;
    const Size shortBy{lacking.Width - found.Width, lacking.Height - found.Height};
    Size next{std::max(found.Width, lacking.Width), std::max(found.Height, lacking.Height)};
    // It asks again for a size it has, or its drawing grew with the window and falls short by as much as
    // before (a line too narrow that wraps once more at every height): grow both sides by a quarter.
    const bool stuck = shortBefore && shortBy.Width >= shortBefore->Width && shortBy.Height >= shortBefore->Height;
    if (next == found || stuck) {
      next = Size{found.Width + std::max(1, found.Width / 4), found.Height + std::max(1, found.Height / 4)};
    }
    shortBefore = shortBy;
    found = next;
  }
  if (draws) {
    auto shrink = [&drawsAt](int from, int to, auto sizeOf) {
      // The smallest side in [from, to] at which it draws; it draws at to.
      while (from < to) {
        const int mid = from + (to - from) / 2;
        if (drawsAt(sizeOf(mid))) {
          to = mid;
        } else {
          from = mid + 1;
        }
      }
      return to;
    };
    // The size asked was measured at the window's width: at another width the screen may need less of either.
    found.Height = shrink(1, found.Height, [&found](int h) { return Size{found.Width, h}; });
    found.Width = shrink(1, found.Width, [&found](int w) { return Size{w, found.Height}; });
    // Narrower, a screen can need fewer rows (its side columns make way): the rows shrink again.
    found.Height = shrink(1, found.Height, [&found](int h) { return Size{found.Width, h}; });
  }
  WindowSize = window;
  (void)draw(source);
  noted.reset();
  known = Known{frame.layout.get(), window, frame.text, found};
  return found;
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
  // Not drawn yet: whether it fits is known at its first frame.
  shown = false;
  resized = false;
  shownHere = false;
  frameStale = true;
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
  shown = false;
  resized = false;
  shownHere = false;
  frameStale = true;
  return screen->OnEnter(param);
}

rt::Cmd CloseDialog() {
  if (!CurrentDialog) return {};
  // Keeps the dialog alive while its OnExit runs, even when it closes itself from its Update.
  Dialog closing = *CurrentDialog;
  std::any result = closing.Screen->OnExit();
  CurrentDialog.reset();
  shown = false;
  resized = false;
  shownHere = false;
  frameStale = true;
  return [id = closing.DialogID, result = std::move(result)]() -> rt::Msg { return DialogExitMsg{id, result}; };
}

rt::Cmd Update(const rt::Msg& msg) {
  if (const auto* size = rt::As<rt::WindowSizeMsg>(msg)) {
    WindowSize = Size{size->Width, size->Height};
    // The message was drawn at the old size: whether it still holds is known when this size is drawn.
    resized = shown || shownHere;
    frameStale = true;
  } else if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    if (QuitKeybindEnabled && platform::key::Matches(*key, QuitKeybind)) return rt::Quit();
    // The player sees only the message: a key it does not name must not act on a screen they cannot see.
    // A key that comes after a new size but before its frame is judged by that frame.
    if (resized && TooSmallView && !CurrentScreen.Empty()) (void)Render();
    if (TooSmallShown() && !(TooSmallWayOut && TooSmallWayOut(*key))) return {};
    // A key that spends acts only while the player sees it with what it spends: judged by the frame drawn, or by
    // the one the player is about to see where none was drawn since the screen, the window or the help changed.
    if (SpendingKeys.Spends && SpendingKeys.Spends(*key)) {
      const bool current = !frameStale && (!SpendingKeys.Current || SpendingKeys.Current());
      if (!current && !CurrentScreen.Empty()) (void)Render();
      if (!SpendingKeys.Shown || !SpendingKeys.Shown(*key)) return {};
    }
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
  if (SpendingKeys.FrameStarts) SpendingKeys.FrameStarts();
  Drawing drawing = draw(source);
  // A key whose amount the rows cannot hold leaves the help, and comes back where the rows it gave show the amount:
  // the frame is drawn again, at most three times in all.
  for (int again = 0; again < 3 && drawing.layout != nullptr && SpendingKeys.FrameDrawn && SpendingKeys.FrameDrawn();
       ++again) {
    drawing = draw(source);
  }
  frameStale = false;
  if (drawing.layout == nullptr) return "";
  std::string text = drawing.text;
  shown = false;
  resized = false;
  if (TooSmallView) {
    // The key help sits at the bottom and the boxes close at the right: a cut frame loses both.
    const Size drawn = drawnSize(text);
    if (noted || drawn.Width > WindowSize.Width || drawn.Height > WindowSize.Height) {
      const Size asked =
          noted ? *noted : Size{std::max(drawn.Width, WindowSize.Width), std::max(drawn.Height, WindowSize.Height)};
      text = RenderTooSmall(WindowSize, drawingSize(source, drawing, asked));
      // Nothing of the screen is on screen: no key that spends acts.
      if (SpendingKeys.DrawingStarts) SpendingKeys.DrawingStarts();
      shown = true;
      shownHere = true;
    }
  }
  platform::style::Style frame;
  frame.MaxWidth(WindowSize.Width).MaxHeight(WindowSize.Height);
  return frame.Render(text);
}

bool TooSmallShown() {
  return shown && !resized;
}

void NoteTooSmall(Size needed) {
  noted = noted ? Size{std::max(noted->Width, needed.Width), std::max(noted->Height, needed.Height)} : needed;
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
