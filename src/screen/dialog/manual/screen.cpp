/*
 * Shows the manual text of one topic in a scrolling viewer under its title, with key help. Open
 * passes the topic as the entry parameter. OnEnter looks the topic up, fills the title and the
 * viewer, remembers the host's help context and switches to the manual's. OnExit switches the help
 * back. Update handles quit, back, paging, home and end itself and hands every other message to
 * the viewer.
 */
#include "screen/dialog/manual/screen.h"

#include <any>
#include <memory>

#include "internal/keybind/keybind.h"
#include "internal/manual/manual.h"
#include "internal/route/route.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "tipwell/tipwell.h"
#include "velko/layout/center.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "widget/help/widget.h"
#include "widget/simplelogviewer/widget.h"

namespace screen::dialog::manual {

namespace {

// Lines moved by one PageUp or PageDown, whatever the window's height.
constexpr int pageLines = 10;

class Screen : public velko::Screen {
 public:
  Screen();

  // The parameter is the topic; without a topic, or without a manual for it, the dialog closes at once.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::simplelogviewer::Widget> logViewer;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::layout::CenterLayout> layout;
  // The host's help context, given back on closing.
  tipwell::KeymapContext previousContext;
};

}  // namespace

Screen::Screen()
    : title(velko::NewSimpleRenderable("")), logViewer(widget::simplelogviewer::New("")), help(widget::help::New()) {
  const auto theme = velko::GetTheme();
  title->Style = theme->Style(velko::theme::StyleTitle);
  logViewer->Style = widget::simplelogviewer::Style{theme->Style(velko::theme::StyleFocused),
                                                    theme->Style(velko::theme::StyleBlurred),
                                                    theme->Style(internal::theme::StyleTitleRule),
                                                    theme->Style(internal::theme::StyleSubtitleRule),
                                                    {}};
  logViewer->SetAutoScroll(false);
  // Focused once here and blurred nowhere, as the viewer is the only widget that takes input.
  logViewer->OnFocus();
  layout = velko::layout::NewCenterLayout(
      velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, 1, title, logViewer, help));
}

platform::runtime::Cmd Screen::OnEnter(const std::any& param) {
  const auto* topic = std::any_cast<std::string>(&param);
  // A parameter holding any type other than std::string counts as no topic; Open always stores a
  // std::string.
  if (topic == nullptr) return velko::CloseDialog();
  auto text = internal::manual::Get(*topic);
  if (!text) return velko::CloseDialog();
  title->SetValue(text->Title);
  logViewer->SetContent(std::move(text->Lines));
  // Returns to the top on each entry, since a reused screen would otherwise keep the scroll of its
  // last topic.
  logViewer->GotoTop();
  // Saved only after both lookups succeeded, so a dialog that closes at once never switches the
  // help. Its OnExit then finds an empty context and leaves the help alone.
  previousContext = tipwell::CurrentContext();
  tipwell::SwitchContext(internal::route::help::Manual);
  return {};
}

std::any Screen::OnExit() {
  if (!previousContext.Empty()) {
    tipwell::SwitchContext(previousContext);
    // Cleared so that a second OnExit without a new OnEnter does not switch again.
    previousContext = {};
  }
  return {};
}

platform::runtime::Cmd Screen::Update(const platform::runtime::Msg& msg) {
  namespace kb = internal::keybind;
  if (const auto* key = platform::runtime::As<platform::runtime::KeyMsg>(msg)) {
    // Each matched key returns at once and never reaches the viewer.
    if (platform::key::Matches(*key, kb::Quit)) return platform::runtime::Quit();
    if (platform::key::Matches(*key, kb::Back)) return velko::CloseDialog();
    if (platform::key::Matches(*key, kb::PageUp)) {
      logViewer->ScrollUp(pageLines);
      return {};
    }
    if (platform::key::Matches(*key, kb::PageDown)) {
      logViewer->ScrollDown(pageLines);
      return {};
    }
    if (platform::key::Matches(*key, kb::Home)) {
      logViewer->GotoTop();
      return {};
    }
    if (platform::key::Matches(*key, kb::End)) {
      logViewer->GotoBottom();
      return {};
    }
  }
  // Every other message, keys included, goes to the viewer.
  return logViewer->Update(msg);
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

platform::runtime::Cmd Open(const std::string& topic) {
  return velko::OpenDialog(DialogID, New(), topic);
}

}  // namespace screen::dialog::manual
