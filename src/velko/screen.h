#pragma once
// The screen manager: a registry of screens by ID, one current screen, at most one modal dialog,
// the window size, the current theme and the quit key. All of it lives on the update loop.
#include <any>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/key/key.h"
#include "platform/name/name.h"
#include "platform/runtime/msg.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"

namespace velko {

// The names the manager knows screens and dialogs by (the client's come from internal/route).
using ScreenID = platform::name::Name<struct ScreenTag>;
using DialogID = platform::name::Name<struct DialogTag>;

// A screen's name with the types of data it may be entered with: the previous screen's OnExit hands
// one over with Carry, and the screen reads it with Read. Either with any other type fails the build.
template <typename... Entries>
class Route : public ScreenID {
 public:
  using ScreenID::ScreenID;

  template <typename Given>
  [[nodiscard]] std::any Carry(Given&& entry) const {
    static_assert((std::is_same_v<std::remove_cvref_t<Given>, Entries> || ...),
                  "this screen is not entered with data of this type (see its route)");
    return std::any(std::remove_cvref_t<Given>(std::forward<Given>(entry)));
  }

  // The entry when it is of this type, else null.
  template <typename Entry>
  [[nodiscard]] const Entry* Read(const std::any& param) const {
    static_assert((std::is_same_v<Entry, Entries> || ...),
                  "this screen is not entered with data of this type (see its route)");
    return std::any_cast<Entry>(&param);
  }
  // A route of one type reads it without naming it.
  [[nodiscard]] auto Read(const std::any& param) const requires(sizeof...(Entries) == 1) {
    return Read<std::tuple_element_t<0, std::tuple<Entries...>>>(param);
  }
};

// Every screen and every dialog.
class Screen {
 public:
  virtual ~Screen() = default;
  // param is what the previous screen's OnExit returned, or empty (always empty for a dialog).
  virtual platform::runtime::Cmd OnEnter(const std::any& param) = 0;
  // Handed to the next screen's OnEnter, or carried in the dialog's DialogExitMsg.
  virtual std::any OnExit() = 0;
  // None gives an empty frame.
  virtual std::shared_ptr<Layout> Render() = 0;
  virtual platform::runtime::Cmd Update(const platform::runtime::Msg& msg) = 0;
};

using ScreenPtr = std::shared_ptr<Screen>;

struct Dialog {
  velko::DialogID DialogID;
  ScreenPtr Screen;
};

// Reaches the screen below once its dialog has closed.
struct DialogExitMsg {
  velko::DialogID DialogID;
  std::any Param;
};

struct TickMsg {
  platform::runtime::Clock::time_point Time;
  std::uint64_t Tag = 0;
};

inline std::map<ScreenID, ScreenPtr> ScreenRegistry;
inline ScreenID CurrentScreen;
inline ScreenID PreviousScreen;
inline std::optional<Dialog> CurrentDialog;
inline Size WindowSize{100, 100};
inline platform::key::Binding QuitKeybind{{"ctrl+c"}, {}, true};
inline bool QuitKeybindEnabled = true;
// Set from the start so that widgets built before Init still find a theme.
inline std::shared_ptr<theme::Theme> CurrentTheme = theme::NewDefaultDarkTheme();

// Resets the quit key, the window size, the registry and the theme; the current screen, the
// previous screen and the open dialog are left as they are.
void Init();
void RegisterScreen(const ScreenID& id, ScreenPtr screen);
// A null theme is ignored.
void SetTheme(std::shared_ptr<theme::Theme> theme);
std::shared_ptr<theme::Theme> GetTheme();

// An unregistered ID is a programming error: the terminal is restored and the process ends.
platform::runtime::Cmd SwitchScreen(const ScreenID& id);
platform::runtime::Cmd SwitchToPreviousScreen();
void SetPreviousScreen(const ScreenID& id);

// Replaces an open dialog without its OnExit and without an exit message.
platform::runtime::Cmd OpenDialog(const DialogID& id, ScreenPtr screen, std::any param = {});
// The command yields the DialogExitMsg; no command when no dialog is open.
platform::runtime::Cmd CloseDialog();

platform::runtime::Cmd Update(const platform::runtime::Msg& msg);
std::string Render();

// A one-shot timer that starts now and yields a TickMsg with the tag; zero fires at once.
platform::runtime::Cmd TickCmd(platform::runtime::Clock::duration duration, std::uint64_t tag);

std::pair<platform::runtime::KeyMsg, bool> GetKeyMsg(const platform::runtime::Msg& msg);

}  // namespace velko
