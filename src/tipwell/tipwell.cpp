#include "tipwell/tipwell.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>

#include "platform/log/log.h"

namespace tipwell {

namespace st = platform::style;

namespace {

std::map<KeymapContext, KeymapPtr> contexts;
KeymapContext currentContext;
KeymapContext prevContext;

Style buildDefaultStyle() {
  Style s;
  s.EssentialKey = st::Style().Bold();
  s.EssentialKeyDescription = st::Style().Italic();
  s.EssentialKeySeparator = st::Style().Italic();
  s.EssentialKeySeparatorValue = " - ";
  s.EssentialColSeparator = st::Style().Bold();
  s.EssentialColSeparatorValue = " • ";
  s.FullKey = st::Style().Bold();
  s.FullKeyDescription = st::Style().Italic();
  s.FullKeySeparator = st::Style().Italic();
  s.FullKeySeparatorValue = " - ";
  s.FullColSeparator = st::Style().Italic();
  s.FullColSeparatorValue = "   ";
  return s;
}

KeymapPtr lookup(const KeymapContext& ctx) {
  const auto it = contexts.find(ctx);
  return it == contexts.end() ? nullptr : it->second;
}

void switchContext(const KeymapContext& ctx) {
  if (!contexts.contains(ctx)) platform::log::Print("tipwell: context not found");
  // Leaving a context undoes its hidden keys and temporary texts, even when re-entering it.
  if (const auto current = lookup(currentContext)) current->Reset();
  prevContext = currentContext;
  currentContext = ctx;
}

// One column of the full help; a null entry is an empty line.
std::string renderColumn(const std::vector<const Key*>& keys, const Style& style) {
  std::string helpKeys, separators, descriptions;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) {
      helpKeys += '\n';
      separators += '\n';
      descriptions += '\n';
    }
    if (keys[i] == nullptr) continue;
    helpKeys += style.FullKey.Render(keys[i]->Binding.HelpText.Key);
    // The mark that keys were left out has no text to separate.
    if (keys[i]->GetHelpDesc().empty()) continue;
    separators += style.FullKeySeparator.Render(style.FullKeySeparatorValue);
    descriptions += style.FullKeyDescription.Render(keys[i]->GetHelpDesc());
  }
  return st::JoinHorizontal(st::Center, {helpKeys, separators, descriptions});
}

}  // namespace

const std::string& Key::GetHelpDesc() const {
  return CustomHelpDesc.empty() ? Binding.HelpText.Desc : CustomHelpDesc;
}

void Keymap::NewKeyBinding(const platform::key::Binding& binding, bool essential) {
  Bindings.push_back(Key{binding, essential, {}, true});
}

namespace {

// Only the help key tells keys apart: a context may give a key other keys or another text.
template <typename Keys>
auto* findKey(Keys& keys, const platform::key::Binding& binding) {
  const auto it = std::find_if(keys.begin(), keys.end(),
                               [&](const Key& k) { return k.Binding.HelpText.Key == binding.HelpText.Key; });
  return it == keys.end() ? nullptr : &*it;
}

}  // namespace

Key* Keymap::keyOf(const platform::key::Binding& binding) {
  return findKey(Bindings, binding);
}

const Key* Keymap::keyOf(const platform::key::Binding& binding) const {
  return findKey(Bindings, binding);
}

void Keymap::SetHelpDesc(const platform::key::Binding& binding, std::string text) {
  if (Key* k = keyOf(binding)) k->Binding.HelpText.Desc = std::move(text);
}

void Keymap::Reset() {
  for (Key& k : Bindings) {
    k.CustomHelpDesc.clear();
    k.Visible = true;
  }
}

std::vector<Key> Keymap::AllBindings() const {
  std::vector<Key> out;
  std::copy_if(Bindings.begin(), Bindings.end(), std::back_inserter(out), [](const Key& k) { return k.Visible; });
  return out;
}

std::vector<Key> Keymap::EssentialBindings() const {
  std::vector<Key> out;
  std::copy_if(Bindings.begin(), Bindings.end(), std::back_inserter(out),
               [](const Key& k) { return k.Visible && k.Essential; });
  return out;
}

void Keymap::SetVisible(const platform::key::Binding& binding, bool visible) {
  if (Key* k = keyOf(binding)) k->Visible = visible;
}

bool Keymap::IsVisible(const platform::key::Binding& binding) const {
  const Key* k = keyOf(binding);
  return k != nullptr && k->Visible;
}

void Keymap::UpdateHelpDesc(const platform::key::Binding& binding, std::string text) {
  if (Key* k = keyOf(binding)) k->CustomHelpDesc = std::move(text);
}

void Init() {
  contexts.clear();
  DefaultStyle = buildDefaultStyle();
}

void Reset() {
  Init();
  currentContext = {};
  prevContext = {};
  ShowAll = false;
}

KeymapPtr NewKeymap() {
  auto keymap = std::make_shared<Keymap>();
  keymap->Style = DefaultStyle;
  return keymap;
}

void RegisterContext(const KeymapContext& ctx, KeymapPtr keymap) {
  contexts[ctx] = std::move(keymap);
}

void SwitchContext(const KeymapContext& ctx) {
  switchContext(ctx);
  ShowAll = false;
}

void SoftSwitchContext(const KeymapContext& ctx) {
  switchContext(ctx);
}

void SwitchToPreviousContext() {
  // A copy: the switch overwrites prevContext.
  const KeymapContext target = prevContext;
  SwitchContext(target);
}

const KeymapContext& CurrentContext() {
  return currentContext;
}

const KeymapContext& PreviousContext() {
  return prevContext;
}

KeymapPtr GetCurrentContextKeymap() {
  return lookup(currentContext);
}

void SetKeybindVisible(const platform::key::Binding& binding, bool visible) {
  if (const auto keymap = GetCurrentContextKeymap()) keymap->SetVisible(binding, visible);
}

bool IsKeybindVisible(const platform::key::Binding& binding) {
  const auto keymap = GetCurrentContextKeymap();
  return keymap != nullptr && keymap->IsVisible(binding);
}

void UpdateKeybindHelpDesc(const platform::key::Binding& binding, std::string text) {
  if (const auto keymap = GetCurrentContextKeymap()) keymap->UpdateHelpDesc(binding, std::move(text));
}

std::string View(int width) {
  const auto keymap = GetCurrentContextKeymap();
  if (keymap == nullptr) return std::string(UnknownContextText);
  return ShowAll ? ViewAll(*keymap, width) : ViewEssential(*keymap, width);
}

namespace {

std::string drawEssential(const Keymap& keymap, int width) {
  const Style& s = keymap.Style;
  const std::string separator = s.EssentialColSeparator.Render(s.EssentialColSeparatorValue);
  const int separatorWidth = st::Width(separator);
  // A help key and its text stay on one line: the help breaks only between keys, where the separator
  // would have stood.
  std::vector<std::string> lines;
  int lineWidth = 0;
  for (const Key& k : keymap.EssentialBindings()) {
    const std::string item = s.EssentialKey.Render(k.Binding.HelpText.Key) +
                             s.EssentialKeySeparator.Render(s.EssentialKeySeparatorValue) +
                             s.EssentialKeyDescription.Render(k.GetHelpDesc());
    const int itemWidth = st::Width(item);
    if (lines.empty() || (width > 0 && lineWidth + separatorWidth + itemWidth > width)) {
      lines.push_back(item);
      lineWidth = itemWidth;
    } else {
      lines.back() += separator + item;
      lineWidth += separatorWidth + itemWidth;
    }
  }
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  if (width <= 0) return text;
  return st::Style().AlignHorizontal(st::Center).Width(width).Render(text);
}

// The blank between two columns of the full help, rows tall.
std::string columnSeparator(const Style& style, std::size_t rows) {
  std::string separator = style.FullColSeparatorValue;
  for (std::size_t i = 1; i < rows; ++i) separator += "\n" + style.FullColSeparatorValue;
  return separator;
}

// The full help in c columns, filled top to bottom.
std::string viewColumns(const Keymap& keymap, const std::vector<Key>& keys, std::size_t c) {
  const auto n = keys.size();
  const std::size_t rows = (n + c - 1) / c;

  std::vector<std::vector<const Key*>> columns;
  if (rows >= 2) {
    for (std::size_t i = 0; i < n; i += rows) {
      auto& column = columns.emplace_back();
      for (std::size_t j = i; j < std::min(i + rows, n); ++j) column.push_back(&keys[j]);
    }
    // A lone last key never opens a column short of the last one on its first line.
    if (columns.size() < c && columns.back().size() == 1) columns.back().insert(columns.back().begin(), nullptr);
  } else if (n == 2 && c >= 2) {
    columns.push_back({&keys[0], &keys[1]});
  } else {
    for (const Key& k : keys) columns.push_back({&k});
  }

  std::size_t height = 0;
  for (const auto& column : columns) height = std::max(height, column.size());
  const std::string separator = columnSeparator(keymap.Style, height);

  std::vector<std::string> blocks;
  for (const auto& column : columns) {
    if (!blocks.empty()) blocks.push_back(separator);
    blocks.push_back(renderColumn(column, keymap.Style));
  }
  return st::JoinHorizontal(st::Top, blocks);
}

// Each line of a view cut to width, ending in "…".
std::string cutLines(const std::string& view, int width) {
  std::string cut;
  std::size_t start = 0;
  while (start <= view.size()) {
    std::size_t end = view.find('\n', start);
    if (end == std::string::npos) end = view.size();
    if (start > 0) cut += '\n';
    cut += st::Truncate(std::string_view(view).substr(start, end - start), width, "…");
    start = end + 1;
  }
  return cut;
}

std::string drawAll(const Keymap& keymap, int width) {
  const std::vector<Key> keys = keymap.AllBindings();
  if (keys.empty()) return "";
  // As many of the context's columns as the width holds; in one column a line too wide ends in "…".
  for (auto c = static_cast<std::size_t>(std::max(keymap.ShowAllColumnCount, 1)); c > 1; --c) {
    std::string view = viewColumns(keymap, keys, c);
    if (width <= 0 || st::Width(view) <= width) return view;
  }
  std::string view = viewColumns(keymap, keys, 1);
  if (width <= 0 || st::Width(view) <= width) return view;
  return cutLines(view, width);
}

// What a help was last drawn from, and the drawing. The helps are asked for at every frame and by the size
// getters of the help line and panel; what they are drawn from changes far less often.
struct Drawn {
  struct Seen {
    std::string key;
    std::string desc;
    bool visible = false;
    bool essential = false;
  };
  bool valid = false;
  std::vector<Seen> keys;
  int columns = 0;
  int width = 0;
  st::Profile profile = st::Profile::NoColor;
  Style style;
  std::string text;

  [[nodiscard]] bool DrawnFrom(const Keymap& keymap, int w, st::Profile p) const {
    if (!valid || w != width || p != profile || keymap.ShowAllColumnCount != columns) return false;
    if (keys.size() != keymap.Bindings.size()) return false;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const Key& k = keymap.Bindings[i];
      const Seen& s = keys[i];
      if (s.visible != k.Visible || s.essential != k.Essential || s.key != k.Binding.HelpText.Key ||
          s.desc != k.GetHelpDesc()) {
        return false;
      }
    }
    return style == keymap.Style;
  }

  template <typename Draw>
  const std::string& Get(const Keymap& keymap, int w, Draw draw) {
    const st::Profile p = st::ColorProfile();
    if (DrawnFrom(keymap, w, p)) return text;
    text = draw();
    keys.clear();
    for (const Key& k : keymap.Bindings)
      keys.push_back({k.Binding.HelpText.Key, k.GetHelpDesc(), k.Visible, k.Essential});
    columns = keymap.ShowAllColumnCount;
    width = w;
    profile = p;
    style = keymap.Style;
    valid = true;
    return text;
  }
};

Drawn essentialDrawn;
Drawn allDrawn;

}  // namespace

std::string ViewEssential(const Keymap& keymap, int width) {
  return essentialDrawn.Get(keymap, width, [&] { return drawEssential(keymap, width); });
}

std::string ViewAll(const Keymap& keymap, int width) {
  return allDrawn.Get(keymap, width, [&] { return drawAll(keymap, width); });
}

std::string ViewAllIn(const Keymap& keymap, int width, int rows) {
  std::string whole = ViewAll(keymap, width);
  if (rows <= 0 || st::Height(whole) <= rows) return whole;
  // Short of rows, the keys the one-line help names matter most: the player reads them first.
  std::vector<Key> keys = keymap.EssentialBindings();
  for (const Key& k : keymap.AllBindings()) {
    if (!k.Essential) keys.push_back(k);
  }
  const auto perColumn = static_cast<std::size_t>(rows);
  const std::string separator = columnSeparator(keymap.Style, perColumn);
  // The columns of the first keys; with cut, the last place holds a mark that keys were left out.
  Key mark;
  mark.Binding.HelpText.Key = "…";
  const auto columns = [&](std::size_t count, bool cut) {
    std::vector<const Key*> shown;
    for (std::size_t i = 0; i < count; ++i) shown.push_back(&keys[i]);
    if (cut) shown.back() = &mark;
    std::vector<std::string> blocks;
    for (std::size_t i = 0; i < shown.size(); i += perColumn) {
      if (!blocks.empty()) blocks.push_back(separator);
      const auto end = std::min(i + perColumn, shown.size());
      blocks.push_back(renderColumn(std::vector<const Key*>(shown.begin() + static_cast<std::ptrdiff_t>(i),
                                                            shown.begin() + static_cast<std::ptrdiff_t>(end)),
                                    keymap.Style));
    }
    return st::JoinHorizontal(st::Top, blocks);
  };
  const auto fits = [&](const std::string& view) { return width <= 0 || st::Width(view) <= width; };
  // As many whole columns as the width holds.
  std::size_t count = std::min(perColumn, keys.size());
  while (count < keys.size() && fits(columns(std::min(count + perColumn, keys.size()), false))) {
    count = std::min(count + perColumn, keys.size());
  }
  if (count == keys.size()) return columns(count, false);
  // A mark is narrower than the key it replaces; the column it would open might not fit.
  if (fits(columns(count + 1, true))) return columns(count + 1, true);
  // A lone key that fits is cut a cell short so that its "…" marks the keys left out.
  if (count == 1) {
    const std::string view = columns(1, false);
    return cutLines(view, std::min(width, st::Width(view) - 1));
  }
  std::string view = columns(count, true);
  return fits(view) ? view : cutLines(view, width);
}

}  // namespace tipwell
