#pragma once
// A focusable one-of-many selector over named values of any type that can describe itself as
// text, shown between a left and a right arrow and moved with the arrow keys.
#include <algorithm>
#include <concepts>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "velko/boxedfield.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::multivalueselector {

template <typename T>
concept Value = std::default_initializable<T> && requires(const T& v) {
  { v.RenderValue() } -> std::convertible_to<std::string>;
};

struct Style {
  platform::style::Style FocusedWidget;
  platform::style::Style BlurredWidget;
  platform::style::Style BlurredControl;
  platform::style::Style FocusedControl;
  platform::style::Style BlurredValue;
  platform::style::Style FocusedValue;
};

struct Keybind {
  platform::key::Binding Next;
  platform::key::Binding Previous;
};

// The owner hands it keys only while it has the focus; it does not check.
template <Value T>
class Widget : public velko::BaseWidget, public velko::BaseFocusable, public velko::BoxedField {
 public:
  Widget() : velko::BaseFocusable(this) {
    namespace th = velko::theme;
    const auto theme = velko::GetTheme();
    Style = multivalueselector::Style{
        .FocusedWidget = theme->Style(th::StyleFocused),
        .BlurredWidget = theme->Style(th::StyleBlurred),
        .BlurredControl = theme->Style(th::StyleSecondary),
        .FocusedControl = theme->Style(th::StyleName),
        .BlurredValue = theme->Style(th::StyleSecondary),
        .FocusedValue = theme->Style(th::StyleText),
    };
    Keybind.Next.Keys = {"right"};
    Keybind.Previous.Keys = {"left"};
    useStyles(false);
  }
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // The selection is clamped into the new list, so it always names one of the new values (or
  // nothing when the list is empty).
  void SetValues(std::vector<std::string> newKeys, std::map<std::string, T> newValues) {
    keys = std::move(newKeys);
    values = std::move(newValues);
    selectedIndex = std::clamp(selectedIndex, 0, std::max(count() - 1, 0));
  }
  void SetSelected(int index) {
    if (index >= 0 && index < count()) selectedIndex = index;
  }
  void SetSelectedKey(const std::string& key) {
    const auto it = std::ranges::find(keys, key);
    if (it == keys.end()) return;
    SetSelected(static_cast<int>(it - keys.begin()));
  }
  // Values are told apart by their display text alone.
  void SetSelectedValue(const T& value) {
    const std::string text = value.RenderValue();
    for (const auto& key : keys) {
      const auto found = values.find(key);
      if (found != values.end() && std::string(found->second.RenderValue()) == text) {
        SetSelectedKey(key);
        return;
      }
    }
  }
  // The zero value when nothing is selected.
  [[nodiscard]] T GetSelectedValue() const {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(keys.size())) return T{};
    const auto found = values.find(keys[static_cast<std::size_t>(selectedIndex)]);
    return found != values.end() ? found->second : T{};
  }

  // Never a command.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override {
    const auto* key = platform::runtime::As<platform::runtime::KeyMsg>(msg);
    if (key == nullptr) return {};
    const int last = std::max(count() - 1, 0);
    if (platform::key::Matches(*key, Keybind.Next)) {
      ++selectedIndex;
      if (selectedIndex > last) selectedIndex = Looping ? 0 : last;
    } else if (platform::key::Matches(*key, Keybind.Previous)) {
      --selectedIndex;
      if (selectedIndex < 0) selectedIndex = Looping ? last : 0;
    }
    return {};
  }

  std::string Render() override {
    noteOneRow();
    return view();
  }
  // As wide as anything; one row, or one row inside its frame, whatever the value: a longer one ends in "…".
  [[nodiscard]] velko::Size GetMinSize() const override { return velko::Size{1, 1}; }
  [[nodiscard]] velko::Size GetPreferredSize() const override { return velko::Size{1, boxedHeight()}; }
  [[nodiscard]] velko::layout::Kind GetKind() const override { return FieldKind; }
  // Its widest value whole between the arrows: the player steps through all of them.
  [[nodiscard]] int GetNeededWidth() const override {
    int widest = 0;
    for (const auto& [key, value] : values) widest = std::max(widest, platform::style::Width(value.RenderValue()));
    if (widest == 0) return 0;
    constexpr int arrows = 4;
    return widgetStyle.GetHorizontalFrameSize() + (ShowControls ? arrows : 0) + widest;
  }
  // Keeps the given width; the box where the height holds it, else one row.
  void Resize(velko::Size s) override {
    velko::BaseWidget::Resize(velko::Size{s.Width, fitForm(s.Height, boxedHeight())});
  }

  // Only the looks in use change.
  void OnFocus() override { useStyles(true); }
  void OnBlur() override { useStyles(false); }

  multivalueselector::Style Style;
  multivalueselector::Keybind Keybind;
  bool Looping = false;
  bool ShowControls = true;

 private:
  [[nodiscard]] int count() const { return static_cast<int>(values.size()); }
  [[nodiscard]] int boxedHeight() const { return 1 + widgetStyle.GetVerticalFrameSize(); }

  void useStyles(bool focusedLook) {
    widgetStyle = focusedLook ? Style.FocusedWidget : Style.BlurredWidget;
    controlStyle = focusedLook ? Style.FocusedControl : Style.BlurredControl;
    valueStyle = focusedLook ? Style.FocusedValue : Style.BlurredValue;
  }

  [[nodiscard]] std::string view() const {
    namespace st = platform::style;
    const int w = contentSize.Width;
    // The arrows need a cell of value between them; narrower, the value alone shows.
    const bool controls = ShowControls && w > 4;
    const int inner = controls ? w - 4 : w;
    std::string value(GetSelectedValue().RenderValue());
    // One row: a value wider than its room is cut, never wrapped below the box.
    std::ranges::replace(value, '\n', ' ');
    if (inner > 0) value = st::Truncate(value, inner, "\u2026");
    st::Style valueLook = valueStyle;
    valueLook.Width(inner).AlignHorizontal(st::Center);
    std::vector<std::string> parts;
    if (controls) parts.push_back(controlStyle.Render("< "));
    parts.push_back(valueLook.Render(value));
    if (controls) parts.push_back(controlStyle.Render(" >"));
    st::Style widgetLook = drawnStyle(widgetStyle, IsFocused());
    widgetLook.Width(w);
    return widgetLook.Render(st::JoinHorizontal(st::Top, parts));
  }

  std::map<std::string, T> values;
  std::vector<std::string> keys;
  int selectedIndex = 0;
  platform::style::Style widgetStyle;
  platform::style::Style controlStyle;
  platform::style::Style valueStyle;
};

template <Value T>
std::shared_ptr<Widget<T>> New() {
  return std::make_shared<Widget<T>>();
}

}  // namespace widget::multivalueselector
