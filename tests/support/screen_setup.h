#pragma once

// The client's screen machinery for tests that drive real screens: translations, key bindings and
// help, and the screen manager. Header only: a test links quaro, velko, tipwell, internal_keybind,
// internal_style and internal_config.
#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "internal/config/config.h"
#include "internal/keybind/keybind.h"
#include "internal/style/style.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"

namespace testsupport {

// Loads the client's embedded translations; the error when they do not load.
inline auto LoadTranslations() {
  quaro::Init();
  return quaro::AddTranslationFS(quaro::EmbeddedFiles(), "translations");
}

// An empty screen manager: no screens, dialog or history, the default window and theme, and no help
// contexts.
inline void ClearScreens() {
  velko::CurrentDialog.reset();
  velko::CurrentScreen = {};
  velko::PreviousScreen = {};
  velko::Init();
  tipwell::Reset();
}

// The key bindings in the current language, the help style from the current theme, and the help
// contexts.
inline void InitKeyBindings() {
  internal::keybind::Init();
  internal::style::InitHelpStyle();
  internal::keybind::InitContexts();
}

// Rebuilds the bindings and help contexts when the language changes, as the client does.
inline void RebuildKeyBindingsOnLanguageChange() {
  internal::config::SetLanguageRebuildHook([] {
    internal::keybind::Init();
    internal::keybind::InitContexts();
  });
}

// Runs a command and every command its messages lead to, as the runtime would, for at most maxSteps
// commands. Ticks are dropped; a quit goes to onQuit; terminal output goes to onOutput, or without one
// to the screens like any other message.
inline void RunCommands(platform::runtime::Cmd first, int maxSteps, const std::function<void()>& onQuit,
                        const std::function<void(const std::string&)>& onOutput = nullptr) {
  namespace rt = platform::runtime;
  std::deque<rt::Cmd> pending{std::move(first)};
  for (int steps = 0; !pending.empty() && steps < maxSteps; ++steps) {
    rt::Cmd cmd = std::move(pending.front());
    pending.pop_front();
    if (!cmd) continue;
    rt::Msg msg = cmd();
    if (const auto* batch = rt::As<rt::BatchMsg>(msg)) {
      for (const auto& c : batch->Cmds) pending.push_back(c);
    } else if (const auto* seq = rt::As<rt::SequenceMsg>(msg)) {
      for (const auto& c : seq->Cmds) pending.push_back(c);
    } else if (const auto* must = rt::As<rt::MustFinishMsg>(msg)) {
      pending.push_back(must->Inner);
    } else if (const auto* raw = rt::As<rt::RawOutputMsg>(msg); raw != nullptr && onOutput) {
      onOutput(raw->Bytes);
    } else if (rt::As<rt::QuitMsg>(msg) != nullptr) {
      onQuit();
    } else if (rt::As<rt::TickRequestMsg>(msg) == nullptr && msg.has_value()) {
      pending.push_back(velko::Update(msg));
    }
  }
}

// A screen that is not under test: it counts its entries, keeps the last entry parameter and goes
// back on "esc".
class Recorder : public velko::Screen {
 public:
  Recorder() = default;
  explicit Recorder(std::string name) : name(std::move(name)) {}
  platform::runtime::Cmd OnEnter(const std::any& param) override {
    ++entries;
    lastParam = param;
    return {};
  }
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return nullptr; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override {
    if (const auto* key = platform::runtime::As<platform::runtime::KeyMsg>(msg); key && key->Text == "esc")
      return velko::SwitchToPreviousScreen();
    return {};
  }
  std::string name;
  int entries = 0;
  std::any lastParam;
};

}  // namespace testsupport
