/*
 * The auction house's entry menu: a title and three buttons (sell, buy, manage) stacked in a
 * narrow centred column above the key help. Each button, and its letter key, switches to the
 * matching auction screen. "esc" returns to the previous screen, which OnEnter sets to the
 * dashboard on each entry. The focus manager cycles the buttons with the up and down keybinds and
 * receives every message the screen does not handle itself.
 */
#include "screen/auctionhouse/menu/screen.h"

#include <any>
#include <memory>

#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/focus_manager.h"
#include "velko/layout/center.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "widget/button/widget.h"
#include "widget/help/widget.h"

namespace screen::auctionhouse::menu {

namespace rt = platform::runtime;
namespace kb = internal::keybind;
namespace layout = velko::layout;

namespace {

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  [[nodiscard]] int FocusIndex() const { return focusManager.TabIndex(); }

 private:
  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::button::Widget> btSell;
  std::shared_ptr<widget::button::Widget> btBuy;
  std::shared_ptr<widget::button::Widget> btManage;
  std::shared_ptr<widget::help::Widget> help;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::Layout> layout;
};

}  // namespace

Screen::Screen()
    : title(velko::NewSimpleRenderable("auction house")),
      btSell(widget::button::New("sell")),
      btBuy(widget::button::New("buy")),
      btManage(widget::button::New("manage")),
      help(widget::help::New()) {
  title->Style = velko::GetTheme()->Style(velko::theme::StyleTitle);
  btSell->OnClickedCallback = [] { return velko::SwitchScreen(internal::route::AuctionSell); };
  btBuy->OnClickedCallback = [] { return velko::SwitchScreen(internal::route::AuctionBuy); };
  btManage->OnClickedCallback = [] { return velko::SwitchScreen(internal::route::AuctionManage); };
  // Added in this order, so the focus index reads 0 for sell, 1 for buy and 2 for manage; with
  // ClickWithEnter set, "enter" on the focused button runs its callback.
  for (auto* button : {btSell.get(), btBuy.get(), btManage.get()}) {
    button->ClickWithEnter = true;
    focusManager.Add(button);
  }
  const auto blank = velko::NewBlankLine();
  auto buttons =
      layout::NewDefinedWidthVerticalLayout(10, 30, velko::Size{10, 4}, title, blank, btSell, btBuy, btManage);
  auto helpLine = layout::NewDefinedWidthVerticalLayout(10, 100, velko::Size{10, 4}, help);
  layout = layout::NewCenterLayout(layout::NewMaxWidthVBoxLayout(0, buttons, blank, helpLine));
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext(internal::route::help::AuctionMenu);
  // Taken on entry: the bindings are rebuilt when the language changes.
  focusManager.NextFocusKeybind = kb::Down;
  focusManager.PreviousFocusKeybind = kb::Up;
  // Each entry starts on the sell button, whatever was focused when the menu was left.
  focusManager.FocusFirst();
  // Labels are set here rather than in the constructor so they follow the current language each
  // time the menu opens.
  title->SetValue(quaro::L("Auction house"));
  btSell->SetLabel(quaro::L("(S)ell"));
  btBuy->SetLabel(quaro::L("(B)uy"));
  btManage->SetLabel(quaro::L("(M)anage"));
  // However the menu was reached, "esc" leads to the dashboard.
  velko::SetPreviousScreen(internal::route::Dashboard);
  return {};
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  // The letter shortcuts are checked before the focus manager, so they act whichever button has
  // focus; any other key, and any other message, reaches the focus manager below.
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    if (platform::key::Matches(*key, kb::Back)) return velko::SwitchToPreviousScreen();
    if (platform::key::Matches(*key, kb::KeyS)) return velko::SwitchScreen(internal::route::AuctionSell);
    if (platform::key::Matches(*key, kb::KeyB)) return velko::SwitchScreen(internal::route::AuctionBuy);
    if (platform::key::Matches(*key, kb::KeyM)) return velko::SwitchScreen(internal::route::AuctionManage);
  }
  return focusManager.Update(msg);
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

namespace detail {

int FocusIndex(const velko::Screen& screen) {
  // A reference dynamic_cast throws std::bad_cast when the screen is not this menu's Screen.
  return dynamic_cast<const Screen&>(screen).FocusIndex();
}

}  // namespace detail

}  // namespace screen::auctionhouse::menu
