#pragma once
// The building blocks of a frame: sizes, the element interfaces and the base classes that
// concrete widgets and layouts derive from.
//
// Widget and Focusable share IsActive, SetActive and Update through virtual bases, so a widget
// deriving from both BaseWidget and BaseFocusable has exactly one of each.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "velko/layoutkind.h"

namespace velko {

class FocusManager;

struct Size {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

inline Size NewSize(int width, int height) {
  return Size{width, height};
}

class Activable {
 public:
  virtual ~Activable() = default;
  [[nodiscard]] virtual bool IsActive() const = 0;
  virtual void SetActive(bool active) = 0;
};

class Updatable {
 public:
  virtual ~Updatable() = default;
  virtual platform::runtime::Cmd Update(const platform::runtime::Msg& msg) = 0;
};

// The rows an element asks for at some width: its minimum, preferred and preferred content heights.
struct Heights {
  int min = 0;
  int preferred = 0;
  int content = 0;
};

// Inactive elements are skipped by layouts and by the focus manager.
class Renderable : public virtual Activable {
 public:
  [[nodiscard]] virtual Size GetMinSize() const = 0;
  [[nodiscard]] virtual Size GetPreferredSize() const = 0;
  [[nodiscard]] virtual Size GetSize() const = 0;
  virtual std::string Render() = 0;
  virtual void Resize(Size size) = 0;
  virtual void SetMinSize(Size size) = 0;
  virtual void SetPreferredSize(Size size) = 0;
  // Blank rows between elements: a layout gives them rows last and draws them itself.
  [[nodiscard]] virtual bool IsSpacer() const { return false; }
  // What it is to the layout that shares rows among its elements; its minimum and preferred size are its forms.
  // A spacer is a spacer whatever this says.
  [[nodiscard]] virtual layout::Kind GetKind() const { return layout::Kind::Content; }
  // Decoration: its turn to grow back among the decoration of its stack, 0 first; ties go by rank, then place.
  [[nodiscard]] virtual int GetRegrowTurn() const { return 0; }
  // The rows of its preferred height that its content asks for, decoration (its own, or the frame of a field it
  // holds) at its shrunk form: a layout grows it that far with the content, the rest with the decoration.
  [[nodiscard]] virtual int GetPreferredContentHeight() const {
    return GetKind() == layout::Kind::Decoration ? GetMinSize().Height : GetPreferredSize().Height;
  }
  // The columns below which it cuts what it shows (a value dropped, a name cut short); 0 for what wraps or fills
  // any width. The side margins around it make way for them.
  [[nodiscard]] virtual int GetNeededWidth() const { return 0; }
  // The heights it would ask for at width w, without being resized to it: a layout weighs a width before it draws
  // at it. One whose height does not follow its width answers what it asks for now.
  [[nodiscard]] virtual Heights HeightsAt(int /*width*/) const {
    return {GetMinSize().Height, GetPreferredSize().Height, GetPreferredContentHeight()};
  }

 protected:
  // The heights of one whose content is its whole preferred height, unless it is decoration (then its minimum).
  [[nodiscard]] Heights heightsOf(int min, int preferred) const {
    return {min, preferred, GetKind() == layout::Kind::Decoration ? min : preferred};
  }
};

using RenderablePtr = std::shared_ptr<Renderable>;

class Layout : public virtual Renderable {
 public:
  [[nodiscard]] virtual std::vector<RenderablePtr> GetElements() const = 0;
  // Told by the screen host, and passed on by a layout that gives its element its whole area: the screen's own
  // layout says the screen is too small where it cannot work; one inside another leaves that to its host.
  virtual void SetScreenOwn(bool own) = 0;
};

class Widget : public virtual Renderable, public virtual Updatable {
 public:
  [[nodiscard]] virtual Size GetContentSize() const = 0;
  [[nodiscard]] virtual platform::style::Style GetStyle() const = 0;
  virtual void SetStyle(platform::style::Style style) = 0;
  virtual platform::runtime::Cmd Init() = 0;
};

class Focusable : public virtual Activable, public virtual Updatable {
 public:
  [[nodiscard]] virtual bool CanExitInputting() const = 0;
  [[nodiscard]] virtual std::optional<platform::key::Binding> GetEnterInputKeybind() const = 0;
  [[nodiscard]] virtual platform::key::Binding GetExitInputKeybind() const = 0;
  [[nodiscard]] virtual std::optional<platform::key::Binding> GetFocusKeybind() const = 0;
  [[nodiscard]] virtual bool IsFocused() const = 0;
  [[nodiscard]] virtual bool IsInputting() const = 0;
  virtual void OnBlur() = 0;
  virtual platform::runtime::Cmd OnEnterInput() = 0;
  virtual platform::runtime::Cmd OnExitInput() = 0;
  virtual void OnFocus() = 0;
  virtual void SetBlurredStyle(platform::style::Style style) = 0;
  virtual void SetFocusedStyle(platform::style::Style style) = 0;

 private:
  // Only the focus manager moves focus and input mode.
  friend class FocusManager;
  virtual void setFocused(bool focused) = 0;
  virtual void setInputting(bool inputting) = 0;
};

class BaseActivable : public virtual Activable {
 public:
  [[nodiscard]] bool IsActive() const override { return active; }
  void SetActive(bool a) override { active = a; }

 protected:
  bool active = true;
};

// Active, size 0 x 0, minimum and preferred size 1 x 1.
class BaseRenderable : public BaseActivable, public virtual Renderable {
 public:
  [[nodiscard]] Size GetMinSize() const override { return minSize; }
  [[nodiscard]] Size GetPreferredSize() const override { return preferredSize; }
  [[nodiscard]] Size GetSize() const override { return size; }
  void Resize(Size s) override { size = s; }
  void SetMinSize(Size s) override { minSize = s; }
  void SetPreferredSize(Size s) override { preferredSize = s; }
  [[nodiscard]] layout::Kind GetKind() const override { return kind; }
  [[nodiscard]] int GetRegrowTurn() const override { return regrowTurn; }
  // What it is to the layout that holds it, declared with its sizes where its type does not say.
  void SetKind(layout::Kind k) { kind = k; }
  void SetRegrowTurn(int turn) { regrowTurn = turn; }

 protected:
  Size size{0, 0};
  Size minSize{1, 1};
  Size preferredSize{1, 1};
  layout::Kind kind = layout::Kind::Content;
  int regrowTurn = 0;
};

class BaseLayout : public BaseRenderable, public virtual Layout {
 public:
  explicit BaseLayout(std::vector<RenderablePtr> elements = {});
  // The active elements only, in order.
  [[nodiscard]] std::vector<RenderablePtr> GetElements() const override;
  // Sets every element's flag, then the layout's own.
  void SetActive(bool a) override;
  void SetScreenOwn(bool own) override { screenOwn = own; }

 protected:
  std::vector<RenderablePtr> elements;
  bool screenOwn = false;
};

// Starts with the theme's blurred frame (the look of an unfocused widget).
class BaseWidget : public BaseRenderable, public virtual Widget {
 public:
  BaseWidget();
  platform::runtime::Cmd Init() override { return {}; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& /*msg*/) override { return {}; }
  // Stores the size; the content size is what the style's frame leaves, floored at 0.
  void Resize(Size s) override;
  [[nodiscard]] Size GetContentSize() const override { return contentSize; }
  [[nodiscard]] platform::style::Style GetStyle() const override { return style; }
  void SetStyle(platform::style::Style s) override { style = std::move(s); }

 protected:
  platform::style::Style style;
  Size contentSize{0, 0};
};

// Gives a widget the focus protocol: focus swaps the widget's style between the focused and the
// blurred frame. It refers to its widget, so it is neither copied nor moved.
class BaseFocusable : public virtual Focusable {
 public:
  explicit BaseFocusable(Widget* widget);
  BaseFocusable(const BaseFocusable&) = delete;
  BaseFocusable& operator=(const BaseFocusable&) = delete;

  [[nodiscard]] bool CanExitInputting() const override { return true; }
  [[nodiscard]] std::optional<platform::key::Binding> GetEnterInputKeybind() const override { return std::nullopt; }
  [[nodiscard]] platform::key::Binding GetExitInputKeybind() const override;
  [[nodiscard]] std::optional<platform::key::Binding> GetFocusKeybind() const override { return std::nullopt; }
  [[nodiscard]] bool IsFocused() const override { return focused; }
  [[nodiscard]] bool IsInputting() const override { return inputting; }
  void OnBlur() override;
  void OnFocus() override;
  platform::runtime::Cmd OnEnterInput() override { return {}; }
  platform::runtime::Cmd OnExitInput() override { return {}; }
  // Take effect at the next OnFocus or OnBlur.
  void SetBlurredStyle(platform::style::Style s) override { blurredStyle = std::move(s); }
  void SetFocusedStyle(platform::style::Style s) override { focusedStyle = std::move(s); }

 protected:
  Widget* widget;
  bool focused = false;
  bool inputting = false;
  platform::style::Style focusedStyle;
  platform::style::Style blurredStyle;

 private:
  void setFocused(bool f) override { focused = f; }
  void setInputting(bool i) override { inputting = i; }
};

// A plain text element.
class SimpleRenderable : public BaseRenderable {
 public:
  explicit SimpleRenderable(std::string value) : value(std::move(value)) {}

  // The same value again keeps what was cut and measured of it: screens set their texts at every drawing.
  void SetValue(std::string v) {
    if (v == value) return;
    value = std::move(v);
    shownBound = {};
    measured.reset();
  }
  // With SizeConstraint the text is given the element's size less the style's frame.
  std::string Render() override;
  // A stored 1 x 1 counts as unset: the measured size of the text is reported instead.
  [[nodiscard]] Size GetMinSize() const override;
  [[nodiscard]] Size GetPreferredSize() const override;
  // A constrained text, at another width: as high as it would wrap there.
  [[nodiscard]] Heights HeightsAt(int width) const override;

  platform::style::Style Style;
  bool SizeConstraint = false;

 private:
  // What of the value can ever show within the bound (window or box, whichever is larger), kept until
  // the value or the bound changes: a text from outside can be any length.
  [[nodiscard]] std::string_view shown(Size box) const;

  // The size of what shows of the value in a style, kept while the value, the style and the bound are those it
  // was measured in: layouts ask for it several times a frame, and the text can be any length.
  [[nodiscard]] Size measuredSize() const;

  std::string value;
  mutable std::optional<Size> measured;
  mutable platform::style::Style measuredStyle;
  mutable Size measuredBound;
  mutable int measuredWidth = 0;
  mutable Size shownBound;
  mutable bool shownCut = false;
  mutable std::string shownText;
};

inline std::shared_ptr<SimpleRenderable> NewSimpleRenderable(std::string value) {
  return std::make_shared<SimpleRenderable>(std::move(value));
}

// Decoration with a short form (a banner that shrinks to the name on one line): its minimum is the short form,
// its preferred size the whole text, and it draws the whole text where it has the rows for it.
class ShrinkingText : public BaseRenderable {
 public:
  ShrinkingText(std::string whole, std::string shortForm);
  [[nodiscard]] Size GetMinSize() const override { return shortSize; }
  [[nodiscard]] Size GetPreferredSize() const override { return wholeSize; }
  [[nodiscard]] layout::Kind GetKind() const override { return layout::Kind::Decoration; }
  std::string Render() override;

 private:
  std::string whole;
  std::string shortForm;
  Size wholeSize;
  Size shortSize;
};

// A caption over a rule (its style's bottom border): the rule is decoration, drawn where the rows hold it. Its
// minimum is the caption alone, its preferred size the caption with its rule.
class RuledText : public SimpleRenderable {
 public:
  using SimpleRenderable::SimpleRenderable;
  [[nodiscard]] Size GetMinSize() const override;
  [[nodiscard]] Heights HeightsAt(int width) const override;
  [[nodiscard]] layout::Kind GetKind() const override { return layout::Kind::Decoration; }
  std::string Render() override;
};

// A spacer of vertical layouts: a single line break, 0 cells wide and 2 lines high. Each layout holds its own,
// so that one layout sizing or hiding it leaves the others' alone.
class BlankLine : public SimpleRenderable {
 public:
  BlankLine() : SimpleRenderable("\n") {}
  [[nodiscard]] bool IsSpacer() const override { return true; }
};
inline std::shared_ptr<SimpleRenderable> NewBlankLine() {
  return std::make_shared<BlankLine>();
}

// The text rendered in the style, measured: widest line in cells, number of lines.
Size GetRenderSize(std::string_view text, const platform::style::Style& style);

// Splits a width in two halves, the first taking the odd cell.
inline std::pair<int, int> DivideSizeFull(int n) {
  return {n / 2 + n % 2, n / 2};
}

}  // namespace velko
