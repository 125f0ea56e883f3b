#include "tipwell/tipwell.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <utility>

#include "platform/log/log.h"
#include "platform/style/lines.h"

namespace tipwell {

namespace st = platform::style;

namespace {

std::map<KeymapContext, KeymapPtr> contexts;
KeymapContext currentContext;
KeymapContext prevContext;
// Keys that spend only under one name of a shared keymap, by context and help key.
std::map<KeymapContext, std::map<std::string, Spend, std::less<>>> spendsByContext;

// The frame being drawn: the help keys of the entries drawn whole, and the amounts noted by the key spending them.
std::set<std::string, std::less<>> keysDrawn;
std::map<std::string, bool, std::less<>> amountsDrawn;
KeymapContext contextDrawn;
bool anythingDrawn = false;

void noteDrawn(const std::vector<std::string>& keys) {
  keysDrawn.insert(keys.begin(), keys.end());
}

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

void Keymap::NewKeyBinding(const platform::key::Binding& binding, bool essential, tipwell::Spend spend) {
  Bindings.push_back(Key{binding, essential, {}, true, spend, Trial::Asked});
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
    k.Trial = Trial::Asked;
  }
}

std::vector<Key> Keymap::AllBindings() const {
  std::vector<Key> out;
  std::copy_if(Bindings.begin(), Bindings.end(), std::back_inserter(out),
               [](const Key& k) { return k.Visible && k.Trial == Trial::Asked; });
  return out;
}

std::vector<Key> Keymap::EssentialBindings() const {
  std::vector<Key> out;
  std::copy_if(Bindings.begin(), Bindings.end(), std::back_inserter(out),
               [](const Key& k) { return k.Visible && k.Trial == Trial::Asked && k.Essential; });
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
  spendsByContext.clear();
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

void RegisterContext(const KeymapContext& ctx, KeymapPtr keymap,
                     const std::vector<std::pair<platform::key::Binding, Spend>>& spendsHere) {
  contexts[ctx] = std::move(keymap);
  auto& spends = spendsByContext[ctx];
  spends.clear();
  for (const auto& [binding, spend] : spendsHere) spends[binding.HelpText.Key] = spend;
}

Spend SpendOf(const Key& key) {
  const auto context = spendsByContext.find(currentContext);
  if (context != spendsByContext.end()) {
    const auto it = context->second.find(key.Binding.HelpText.Key);
    if (it != context->second.end()) return it->second;
  }
  return key.Spend;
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

bool IsKeybindOffered(const platform::key::Binding& binding) {
  const auto keymap = GetCurrentContextKeymap();
  if (keymap == nullptr) return false;
  const auto* key = findKey(keymap->Bindings, binding);
  return key != nullptr && key->Visible && OnScreen(*key);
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

// Measuring leaves out a key squeezed into the rows the help took without it; drawing shows it.
enum class Mode { Measure, Draw };

bool shows(const Key& k, Mode mode) {
  return k.Visible && (k.Trial == Trial::Asked || (mode == Mode::Draw && k.Trial == Trial::Squeezed));
}

std::vector<Key> keysShown(const Keymap& keymap, Mode mode, bool essentialOnly) {
  std::vector<Key> out;
  std::copy_if(keymap.Bindings.begin(), keymap.Bindings.end(), std::back_inserter(out),
               [&](const Key& k) { return shows(k, mode) && (k.Essential || !essentialOnly); });
  return out;
}

// A help as drawn, with the row each key's entry ends on (from 0), so that a cut to fewer rows knows which keys it
// keeps whole. A key whose entry is cut in every case is not listed.
struct Drawing {
  std::string text;
  std::vector<std::pair<std::string, int>> lastRows;

  void Note(int rows) const {
    std::vector<std::string> whole;
    for (const auto& [key, row] : lastRows) {
      if (rows <= 0 || row < rows) whole.push_back(key);
    }
    noteDrawn(whole);
  }
};

// Keys one after another on lines of width, as the one-line help draws its keys. A key without text is the mark
// that keys were left out.
Drawing drawFlow(const Keymap& keymap, const std::vector<Key>& keys, int width) {
  const Style& s = keymap.Style;
  const std::string separator = s.EssentialColSeparator.Render(s.EssentialColSeparatorValue);
  const int separatorWidth = st::Width(separator);
  // A help key and its text stay on one line: the help breaks only between keys, where the separator
  // would have stood.
  struct Line {
    std::string text;
    std::vector<std::string> keys;
  };
  std::vector<Line> lines;
  int lineWidth = 0;
  for (const Key& k : keys) {
    std::string item = s.EssentialKey.Render(k.Binding.HelpText.Key);
    if (!k.GetHelpDesc().empty()) {
      item += s.EssentialKeySeparator.Render(s.EssentialKeySeparatorValue) +
              s.EssentialKeyDescription.Render(k.GetHelpDesc());
    }
    const int itemWidth = st::Width(item);
    if (lines.empty() || (width > 0 && lineWidth + separatorWidth + itemWidth > width)) {
      lines.push_back({item, {}});
      lineWidth = itemWidth;
    } else {
      lines.back().text += separator + item;
      lineWidth += separatorWidth + itemWidth;
    }
    if (!k.GetHelpDesc().empty()) lines.back().keys.push_back(k.Binding.HelpText.Key);
  }
  Drawing drawing;
  const st::Style aligned = st::Style().AlignHorizontal(st::Center).Width(width);
  int row = 0;
  for (const Line& line : lines) {
    drawing.text += (drawing.text.empty() ? "" : "\n") + line.text;
    // A key wider than the line wraps onto rows of its own.
    row += width > 0 ? st::Height(aligned.Render(line.text)) : 1;
    for (const std::string& key : line.keys) drawing.lastRows.emplace_back(key, row - 1);
  }
  if (width > 0) drawing.text = aligned.Render(drawing.text);
  return drawing;
}

Drawing drawEssential(const Keymap& keymap, int width, Mode mode) {
  return drawFlow(keymap, keysShown(keymap, mode, true), width);
}

// The blank between two columns of the full help, rows tall.
std::string columnSeparator(const Style& style, std::size_t rows) {
  std::string separator = style.FullColSeparatorValue;
  for (std::size_t i = 1; i < rows; ++i) separator += "\n" + style.FullColSeparatorValue;
  return separator;
}

// Columns of keys side by side; a null entry is an empty line, the mark (a key without text) is no key shown.
Drawing drawColumns(const Keymap& keymap, const std::vector<std::vector<const Key*>>& columns) {
  std::size_t height = 0;
  for (const auto& column : columns) height = std::max(height, column.size());
  const std::string separator = columnSeparator(keymap.Style, height);
  Drawing drawing;
  std::vector<std::string> blocks;
  for (const auto& column : columns) {
    if (!blocks.empty()) blocks.push_back(separator);
    blocks.push_back(renderColumn(column, keymap.Style));
    for (std::size_t row = 0; row < column.size(); ++row) {
      if (column[row] != nullptr && !column[row]->GetHelpDesc().empty()) {
        drawing.lastRows.emplace_back(column[row]->Binding.HelpText.Key, static_cast<int>(row));
      }
    }
  }
  drawing.text = st::JoinHorizontal(st::Top, blocks);
  return drawing;
}

// The full help in c columns, filled top to bottom.
Drawing viewColumns(const Keymap& keymap, const std::vector<Key>& keys, std::size_t c) {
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
  return drawColumns(keymap, columns);
}

// Each line of a drawing cut to width, ending in "…"; a key on a cut line is no longer whole.
Drawing cutLines(const Drawing& drawing, int width) {
  Drawing cut;
  std::vector<int> cutRows;
  std::size_t start = 0;
  for (int row = 0; start <= drawing.text.size(); ++row) {
    std::size_t end = drawing.text.find('\n', start);
    if (end == std::string::npos) end = drawing.text.size();
    if (start > 0) cut.text += '\n';
    const std::string_view line = std::string_view(drawing.text).substr(start, end - start);
    if (st::Width(line) > width) cutRows.push_back(row);
    cut.text += st::Truncate(line, width, "…");
    start = end + 1;
  }
  for (const auto& entry : drawing.lastRows) {
    if (std::find(cutRows.begin(), cutRows.end(), entry.second) == cutRows.end()) cut.lastRows.push_back(entry);
  }
  return cut;
}

Drawing drawAll(const Keymap& keymap, int width, Mode mode) {
  const std::vector<Key> keys = keysShown(keymap, mode, false);
  if (keys.empty()) return {};
  // As many of the context's columns as the width holds; in one column a line too wide ends in "…".
  for (auto c = static_cast<std::size_t>(std::max(keymap.ShowAllColumnCount, 1)); c > 1; --c) {
    Drawing view = viewColumns(keymap, keys, c);
    if (width <= 0 || st::Width(view.text) <= width) return view;
  }
  Drawing view = viewColumns(keymap, keys, 1);
  if (width <= 0 || st::Width(view.text) <= width) return view;
  return cutLines(view, width);
}

// What a help was last worked out from, and what came of it (a drawing, or the rows it needs). The helps are
// asked for at every frame and by the size getters of the help line and panel; what they come from changes far
// less often.
template <typename T>
struct Kept {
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
  T value{};

  [[nodiscard]] bool From(const Keymap& keymap, int w, Mode mode, st::Profile p) const {
    if (!valid || w != width || p != profile || keymap.ShowAllColumnCount != columns) return false;
    if (keys.size() != keymap.Bindings.size()) return false;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const Key& k = keymap.Bindings[i];
      const Seen& s = keys[i];
      if (s.visible != shows(k, mode) || s.essential != k.Essential || s.key != k.Binding.HelpText.Key ||
          s.desc != k.GetHelpDesc()) {
        return false;
      }
    }
    return style == keymap.Style;
  }

  template <typename Make>
  const T& Get(const Keymap& keymap, int w, Mode mode, Make make) {
    const st::Profile p = st::ColorProfile();
    if (From(keymap, w, mode, p)) return value;
    value = make();
    keys.clear();
    for (const Key& k : keymap.Bindings)
      keys.push_back({k.Binding.HelpText.Key, k.GetHelpDesc(), shows(k, mode), k.Essential});
    columns = keymap.ShowAllColumnCount;
    width = w;
    profile = p;
    style = keymap.Style;
    valid = true;
    return value;
  }
};

using Drawn = Kept<Drawing>;

// Measured and drawn apart: they differ only while a key is squeezed in.
std::array<Drawn, 2> essentialDrawn;
std::array<Drawn, 2> allDrawn;

const Drawing& essential(const Keymap& keymap, int width, Mode mode = Mode::Measure) {
  return essentialDrawn.at(static_cast<std::size_t>(mode)).Get(keymap, width, mode, [&] {
    return drawEssential(keymap, width, mode);
  });
}

const Drawing& all(const Keymap& keymap, int width, Mode mode = Mode::Measure) {
  return allDrawn.at(static_cast<std::size_t>(mode)).Get(keymap, width, mode, [&] {
    return drawAll(keymap, width, mode);
  });
}

// The first count keys in columns of rows keys; with cut, the last place holds a mark that keys were left out.
Drawing columnsOf(const Keymap& keymap, const std::vector<Key>& keys, std::size_t count, std::size_t rows, bool cut) {
  Key mark;
  mark.Binding.HelpText.Key = "…";
  std::vector<const Key*> shown;
  for (std::size_t i = 0; i < count; ++i) shown.push_back(&keys[i]);
  if (cut) shown.back() = &mark;
  std::vector<std::vector<const Key*>> blocks;
  for (std::size_t i = 0; i < shown.size(); i += rows) {
    const auto end = std::min(i + rows, shown.size());
    blocks.emplace_back(shown.begin() + static_cast<std::ptrdiff_t>(i),
                        shown.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return drawColumns(keymap, blocks);
}

// The keys of the one-line help first, then the others, each group in the table's order.
std::vector<Key> essentialFirst(const Keymap& keymap, Mode mode) {
  std::vector<Key> keys = keysShown(keymap, mode, true);
  for (const Key& k : keysShown(keymap, mode, false)) {
    if (!k.Essential) keys.push_back(k);
  }
  return keys;
}

// How many of the keys the one-line help names a drawing shows whole in its first rows.
std::size_t essentialShown(const Keymap& keymap, const Drawing& drawing, int rows) {
  std::size_t n = 0;
  for (const auto& [key, row] : drawing.lastRows) {
    if (row >= rows) continue;
    n += std::any_of(keymap.Bindings.begin(), keymap.Bindings.end(),
                     [&key](const Key& k) { return k.Essential && k.Binding.HelpText.Key == key; })
             ? 1
             : 0;
  }
  return n;
}

// The keys flowing as in the one-line help, in its first rows; where keys were left out, the last row ends in a
// mark if it has the room for one (a mark never takes a key's place: the one-line help shows as many).
Drawing flowIn(const Keymap& keymap, const std::vector<Key>& keys, int width, int rows) {
  Drawing whole = drawFlow(keymap, keys, width);
  if (st::Height(whole.text) <= rows) return whole;
  Drawing cut;
  cut.text = platform::style::FirstLines(whole.text, rows);
  for (const auto& entry : whole.lastRows) {
    if (entry.second < rows) cut.lastRows.push_back(entry);
  }
  std::vector<Key> marked(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(cut.lastRows.size()));
  Key mark;
  mark.Binding.HelpText.Key = "…";
  marked.push_back(mark);
  if (Drawing withMark = drawFlow(keymap, marked, width); st::Height(withMark.text) <= rows) return withMark;
  return cut;
}

// The full help in columns of rows keys (see ViewAllIn).
Drawing columnsIn(const Keymap& keymap, int width, int rows, Mode mode) {
  const auto perColumn = static_cast<std::size_t>(rows);
  const auto fits = [&](const std::string& view) { return width <= 0 || st::Width(view) <= width; };
  const auto columns = [&](const std::vector<Key>& keys, std::size_t count, bool cut) {
    return columnsOf(keymap, keys, count, perColumn, cut);
  };
  // While every key fits, the table's order holds: as many columns of these rows as the keys take.
  const std::vector<Key> ordered = keysShown(keymap, mode, false);
  if (Drawing view = columns(ordered, ordered.size(), false); fits(view.text)) return view;
  // Short of room, the keys the one-line help names matter most: the player reads them first.
  const std::vector<Key> keys = essentialFirst(keymap, mode);
  // As many whole columns as the width holds.
  std::size_t count = std::min(perColumn, keys.size());
  while (count < keys.size() && fits(columns(keys, std::min(count + perColumn, keys.size()), false).text)) {
    count = std::min(count + perColumn, keys.size());
  }
  if (count == keys.size()) return columns(keys, count, false);
  // A mark is narrower than the key it replaces; the column it would open might not fit.
  if (Drawing view = columns(keys, count + 1, true); fits(view.text)) return view;
  // A lone key that fits is cut a cell short so that its "…" marks the keys left out.
  if (count == 1) {
    const Drawing view = columns(keys, 1, false);
    return cutLines(view, std::min(width, st::Width(view.text) - 1));
  }
  Drawing view = columns(keys, count, true);
  return fits(view.text) ? view : cutLines(view, width);
}

Drawing allIn(const Keymap& keymap, int width, int rows, Mode mode = Mode::Draw) {
  const Drawing& whole = all(keymap, width, mode);
  if (rows <= 0 || st::Height(whole.text) <= rows) return whole;
  Drawing view = columnsIn(keymap, width, rows, mode);
  // Columns that leave out a key the one-line help would show in these rows give way to the keys flowing as
  // there: an open full help never shows fewer keys than the help it replaces.
  if (essentialShown(keymap, view, rows) == keysShown(keymap, mode, true).size()) return view;
  Drawing flowed = flowIn(keymap, essentialFirst(keymap, mode), width, rows);
  return essentialShown(keymap, flowed, rows) > essentialShown(keymap, view, rows) ? flowed : view;
}

// The fewest rows in which every key shows in the table's order, column by column, at width; the rows of the whole
// full help where no fewer do.
int rowsForEvery(const Keymap& keymap, int width) {
  const std::vector<Key> keys = keysShown(keymap, Mode::Measure, false);
  if (keys.empty()) return 0;
  const int whole = st::Height(all(keymap, width, Mode::Measure).text);
  for (int rows = 1; rows < whole; ++rows) {
    const Drawing view = columnsOf(keymap, keys, keys.size(), static_cast<std::size_t>(rows), false);
    if (width <= 0 || st::Width(view.text) <= width) return rows;
  }
  return whole;
}

// Kept for the last two widths: a stack weighs a narrow and a wide one in each frame.
std::array<Kept<int>, 2> rowsKept;
std::size_t nextRowsKept = 0;

}  // namespace

std::string ViewEssential(const Keymap& keymap, int width) {
  return essential(keymap, width).text;
}

std::string ViewAll(const Keymap& keymap, int width) {
  return all(keymap, width).text;
}

std::string ViewAllIn(const Keymap& keymap, int width, int rows) {
  Drawing drawing = allIn(keymap, width, rows);
  drawing.Note(rows);
  return std::move(drawing.text);
}

int FullHelpRows(const Keymap& keymap, int width) {
  const st::Profile p = st::ColorProfile();
  for (const Kept<int>& kept : rowsKept) {
    if (kept.From(keymap, width, Mode::Measure, p)) return kept.value;
  }
  Kept<int>& kept = rowsKept.at(nextRowsKept);
  nextRowsKept = (nextRowsKept + 1) % rowsKept.size();
  return kept.Get(keymap, width, Mode::Measure, [&] { return rowsForEvery(keymap, width); });
}

std::string ViewIn(int width, int rows) {
  const auto keymap = GetCurrentContextKeymap();
  if (keymap == nullptr) return std::string(UnknownContextText);
  if (ShowAll) return ViewAllIn(*keymap, width, rows);
  const Drawing& drawing = essential(*keymap, width, Mode::Draw);
  drawing.Note(rows);
  return platform::style::FirstLines(drawing.text, rows);
}

void ForgetDrawn() {
  keysDrawn.clear();
  amountsDrawn.clear();
  contextDrawn = currentContext;
  anythingDrawn = true;
}

bool DrawnInCurrentContext() {
  return anythingDrawn && contextDrawn == currentContext;
}

void NoteAmountDrawn(const platform::key::Binding& binding, bool whole) {
  amountsDrawn.insert_or_assign(binding.HelpText.Key, whole);
}

bool KeyDrawn(const Key& key) {
  return keysDrawn.contains(key.Binding.HelpText.Key);
}

bool AmountDrawn(const Key& key) {
  const auto it = amountsDrawn.find(key.Binding.HelpText.Key);
  return it != amountsDrawn.end() && it->second;
}

bool OnScreen(const Key& key) {
  const Spend spend = SpendOf(key);
  if (spend == Spend::None) return true;
  if (!shows(key, Mode::Draw) || !KeyDrawn(key)) return false;
  return spend != Spend::Amount || AmountDrawn(key);
}

}  // namespace tipwell
