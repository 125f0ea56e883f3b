#include "velko/widget/widgetlist/widget.h"

#include <utf8proc.h>

#include <algorithm>
#include <map>
#include <optional>
#include <typeinfo>

#include "platform/fuzzy/fuzzy.h"
#include "platform/style/style.h"
#include "platform/text/ascii.h"
#include "velko/compact.h"
#include "velko/widget/paginator_theme.h"
#include "velko/widget/textinput/widget.h"

namespace velko::widget::widgetlist {

namespace rt = platform::runtime;
using platform::key::Binding;

namespace {

void lowerInto(std::string_view text, std::string& out) {
  out.clear();
  if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    for (char c : text) out.push_back(platform::text::AsciiLower(c));
    return;
  }
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  auto rest = static_cast<utf8proc_ssize_t>(text.size());
  while (rest > 0) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = utf8proc_iterate(bytes, rest, &cp);
    if (n <= 0) {
      // A stray byte stays as it is; it can only match itself.
      out.push_back(static_cast<char>(*bytes));
      ++bytes;
      --rest;
      continue;
    }
    utf8proc_uint8_t buf[4];
    const utf8proc_ssize_t len = utf8proc_encode_char(utf8proc_tolower(cp), buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(len));
    bytes += n;
    rest -= n;
  }
}

// One dot per page; when they are more than the width holds, the window of them around the
// current page, so the line never grows wider than the list.
std::string dotView(const platform::widget::Paginator& p, int width) {
  const int shown = std::min(p.TotalPages, std::max(width, 1));
  const int first = std::clamp(p.Page - shown / 2, 0, p.TotalPages - shown);
  std::string out;
  for (int i = first; i < first + shown; ++i) out += i == p.Page ? p.ActiveDot : p.InactiveDot;
  return out;
}

}  // namespace

std::string String(FilterState state) {
  switch (state) {
    case FilterState::Unfiltered:
      return "unfiltered";
    case FilterState::Filtering:
      return "filtering";
    case FilterState::FilterApplied:
      return "filter applied";
  }
  return "";
}

namespace {

FilteredItems rankedItems(std::vector<platform::fuzzy::Ranked>& ranked) {
  platform::fuzzy::SortByScore(ranked);
  FilteredItems out;
  out.reserve(ranked.size());
  for (const auto& r : ranked) out.push_back(FilteredItem{r.Index});
  return out;
}

}  // namespace

FilteredItems FuzzyFilterValues(const std::vector<std::string>& values, std::string_view needle) {
  const platform::fuzzy::Matcher matcher(needle);
  std::vector<platform::fuzzy::Ranked> ranked;
  for (int i = 0; i < static_cast<int>(values.size()); ++i) {
    if (const auto score = matcher.Score(values[i])) ranked.push_back({i, *score});
  }
  return rankedItems(ranked);
}

FilteredItems BasicFilterValues(const std::vector<std::string>& values, std::string_view needle) {
  std::string lowNeedle;
  lowerInto(needle, lowNeedle);
  FilteredItems out;
  std::string value;
  for (int i = 0; i < static_cast<int>(values.size()); ++i) {
    lowerInto(values[i], value);
    if (value.find(lowNeedle) != std::string::npos) out.push_back(FilteredItem{i});
  }
  return out;
}

struct BaseList::Cache {
  // Each row's height at the content size it was last measured at, and how many rows have each
  // height, so the paging needs no walk over the rows.
  std::vector<int> heights;
  std::map<int, int> heightCount;
  long long heightSum = 0;
  std::optional<Size> measuredAt;
  // Rows with a shorter form wear it: the list cannot show one of them whole.
  bool compact = false;
  // Some row may have a shorter form: a row added then may change which form they all wear.
  bool forms = false;

  // Rows seen in input mode; only the selected row gets keys, so only it can join them.
  std::vector<const Item*> inputting;

  // Each row's position among the matches of the applied filter, -1 where it is not one.
  std::vector<int> position;

  // Every row's filter value one after the other (row k's ends at ends[k]), read from the rows once
  // for all the filters applied until the rows change or the filter is cleared: a filter then reads
  // one block of text, not every row.
  struct Values {
    bool ready = false;
    std::string text;
    std::vector<std::size_t> ends;

    void Clear() {
      ready = false;
      text.clear();
      ends.clear();
    }
    [[nodiscard]] std::string_view Value(std::size_t k) const {
      const std::size_t from = k == 0 ? 0 : ends[k - 1];
      return std::string_view(text).substr(from, ends[k] - from);
    }
  };
  Values values;
  Values lowered;  // the same, lower-cased, for the basic filter

  // The last built-in filter's matches in list order: a needle that extends the last one only needs to
  // look at these.
  struct Narrow {
    bool fuzzy = true;
    platform::fuzzy::Matcher matcher{""};
    std::string lowNeedle;
    std::vector<int> rows;
  };
  std::optional<Narrow> narrow;
  // The storage of an older result, reused for the next one.
  Narrow spare;
  std::vector<platform::fuzzy::Ranked> ranked;

  // Whether rows of the last type asked have a shorter form. A failed cast through a row's virtual
  // bases costs more than measuring the row, and a list's rows are nearly always of one type.
  const std::type_info* formType = nullptr;
  bool formTypeHas = false;

  Compactable* FormOf(Item& row) {
    const std::type_info& type = typeid(row);
    if (formType != &type) {
      formType = &type;
      formTypeHas = dynamic_cast<Compactable*>(&row) != nullptr;
    }
    return formTypeHas ? dynamic_cast<Compactable*>(&row) : nullptr;
  }

  // Every row's filter value, lower-cased for the basic filter, read from the rows once.
  const Values& FilterValues(const std::vector<std::unique_ptr<Item>>& rows, bool lower) {
    if (!values.ready) {
      values.ends.reserve(rows.size());
      for (const auto& row : rows) {
        values.text += row->FilterValue();
        values.ends.push_back(values.text.size());
      }
      values.ready = true;
    }
    if (!lower) return values;
    if (!lowered.ready) {
      lowered.text.reserve(values.text.size());
      lowered.ends.reserve(values.ends.size());
      std::string one;
      for (std::size_t k = 0; k < values.ends.size(); ++k) {
        lowerInto(values.Value(k), one);
        lowered.text += one;
        lowered.ends.push_back(lowered.text.size());
      }
      lowered.ready = true;
    }
    return lowered;
  }

  // Rows added at the end from row `first` on: the values read so far stay.
  void AddValues(const std::vector<std::unique_ptr<Item>>& rows, std::size_t first) {
    narrow.reset();
    if (!values.ready) return;
    std::string one;
    for (std::size_t k = first; k < rows.size(); ++k) {
      values.text += rows[k]->FilterValue();
      values.ends.push_back(values.text.size());
      if (lowered.ready) {
        lowerInto(values.Value(k), one);
        lowered.text += one;
        lowered.ends.push_back(lowered.text.size());
      }
    }
  }

  // After any change of the rows or their records.
  void ForgetValues() {
    narrow.reset();
    values.Clear();
    lowered.Clear();
  }

  void SetHeight(int index, int height) {
    int& h = heights[static_cast<std::size_t>(index)];
    Forget(h);
    h = height;
    ++heightCount[h];
    heightSum += h;
  }
  void Forget(int height) {
    if (height < 0) return;
    if (auto it = heightCount.find(height); it != heightCount.end() && --it->second == 0) heightCount.erase(it);
    heightSum -= height;
  }
  [[nodiscard]] int MaxHeight() const { return heightCount.empty() ? 0 : heightCount.rbegin()->first; }
};

BaseList::BaseList() : BaseFocusable(this), tiFilter(textinput::New()), cache(std::make_unique<Cache>()) {
  keybinds = Keybinds{
      .CursorUp = platform::key::Keys({"up", "k"}),
      .CursorDown = platform::key::Keys({"down", "j"}),
      .EnterFilter = platform::key::Keys({"/"}),
      .ClearFilter = platform::key::Keys({"esc"}),
      .ApplyFilter = platform::key::Keys({"enter"}),
  };
  tiFilter->Placeholder = DefaultFilterPlaceholder;
  paginator.Type = platform::widget::PaginatorType::Dots;
  focusManager.ManageFocusNextPrevKeybind = false;
  focusManager.PreviousFocusKeybind = keybinds.CursorUp;
  focusManager.NextFocusKeybind = keybinds.CursorDown;
  minSize = Size{10, 5};
  preferredSize = Size{20, 10};
  OnBlur();
}

BaseList::~BaseList() = default;

rt::Cmd BaseList::Init() {
  clearFilter();
  focusManager.FocusFirst();
  return {};
}

int BaseList::VisibleLength() const {
  return visibleCount();
}

int BaseList::visibleCount() const {
  return filterApplied() ? static_cast<int>(filteredListItems.size()) : Length();
}

int BaseList::visibleRow(int position) const {
  if (position < 0 || position >= visibleCount()) return -1;
  return filterApplied() ? filteredListItems[position].Index : position;
}

int BaseList::positionOf(int index) const {
  if (!filterApplied()) return index;
  if (!validRow(index) || static_cast<std::size_t>(index) >= cache->position.size()) return -1;
  return cache->position[static_cast<std::size_t>(index)];
}

void BaseList::setFiltered(FilteredItems items) {
  // A filter of the owner's may name rows that are not there.
  std::erase_if(items, [this](const FilteredItem& f) { return !validRow(f.Index); });
  filteredListItems = std::move(items);
  cache->position.assign(listItems.size(), -1);
  for (int p = static_cast<int>(filteredListItems.size()) - 1; p >= 0; --p) {
    cache->position[static_cast<std::size_t>(filteredListItems[static_cast<std::size_t>(p)].Index)] = p;
  }
}

void BaseList::measureRow(int index) {
  if (!validRow(index)) return;
  Item& row = *listItems[static_cast<std::size_t>(index)];
  row.Resize(contentSize);
  cache->SetHeight(index, row.GetSize().Height);
}

// Every row once, in its full form, then the shorter forms where they are needed.
void BaseList::measureAll() {
  cache->compact = false;
  bool anyForm = false;
  for (int i = 0; i < Length(); ++i) {
    if (Compactable* c = cache->FormOf(*listItems[static_cast<std::size_t>(i)])) {
      anyForm = true;
      c->SetCompact(false);
    }
    measureRow(i);
  }
  cache->measuredAt = contentSize;
  cache->forms = anyForm;
  if (anyForm) fitRowForms();
}

// Rows with a shorter form (a card without the rule under its header), measured in their full form, take it
// where the list cannot show one of them whole beside its page dots: the rule makes way before a row is cut.
// Only then are those rows measured a second time.
void BaseList::fitRowForms() {
  int room = contentSize.Height - (filterable ? tiFilter->GetSize().Height : 0);
  if (visibleCount() > 1) --room;  // the page dots, once a page holds one row
  if (cache->MaxHeight() <= room) return;
  cache->compact = true;
  for (int i = 0; i < Length(); ++i) {
    if (Compactable* c = cache->FormOf(*listItems[static_cast<std::size_t>(i)])) {
      c->SetCompact(true);
      measureRow(i);
    }
  }
}

// The bookkeeping of a row just placed at index: its height, its focus key, its input mode.
void BaseList::addRowState(int index) {
  cache->heights.insert(cache->heights.begin() + index, -1);
  if (Compactable* c = cache->FormOf(*listItems[static_cast<std::size_t>(index)])) {
    cache->forms = true;
    c->SetCompact(cache->compact);
  }
  measureRow(index);
  const Item& row = *listItems[static_cast<std::size_t>(index)];
  if (row.GetFocusKeybind()) focusManager.MemberFocusKeybinds = true;
  if (row.IsInputting()) cache->inputting.push_back(&row);
  cache->ForgetValues();
}

bool BaseList::rowsInputting() const {
  auto& rows = cache->inputting;
  std::erase_if(rows, [](const Item* row) { return !row->IsInputting(); });
  return !rows.empty();
}

void BaseList::noteInputting() {
  const int current = focusManager.TabIndex();
  if (!validRow(current)) return;
  const Item* row = listItems[static_cast<std::size_t>(current)].get();
  if (row->IsInputting() && std::ranges::find(cache->inputting, row) == cache->inputting.end()) {
    cache->inputting.push_back(row);
  }
}

void BaseList::focusRow(int index) {
  if (!validRow(index)) return;
  const int before = focusManager.TabIndex();
  focusManager.Focus(index);
  // A focused row may wear another frame.
  if (before != index) {
    measureRow(before);
    measureRow(index);
  }
}

void BaseList::paginatorUpdate(bool keepRow) {
  maxItemHeight = std::max(maxItemHeight, cache->MaxHeight());
  int available = contentSize.Height;
  if (filterable) available -= tiFilter->GetSize().Height;
  const int n = visibleCount();
  paginator.PerPage = std::max(1, available / std::max(1, maxItemHeight));
  // Rows on more than one page leave a line to the page dots.
  if (n > paginator.PerPage) paginator.PerPage = std::max(1, (available - 1) / std::max(1, maxItemHeight));
  paginator.TotalPages = n == 0 ? 0 : (n + paginator.PerPage - 1) / paginator.PerPage;
  clampCursorState(keepRow);
}

void BaseList::clampCursorState(bool keepRow) {
  paginator.Page = std::max(std::min(paginator.Page, paginator.TotalPages - 1), 0);
  if (filterApplied()) {
    // A new page size moves the rows between pages: the selected match stays selected.
    if (const int p = keepRow ? positionOf(globalIndex) : -1; p >= 0) {
      paginator.Page = p / pageSize();
      cursor = p % pageSize();
      return;
    }
    const int k = paginator.ItemsOnPage(visibleCount());
    if (k < 1) {
      cursor = -1;
      globalIndex = -1;
      return;
    }
    cursor = std::clamp(cursor, 0, k - 1);
    globalIndex = visibleRow(paginator.Page * pageSize() + cursor);
  } else if (!listItems.empty()) {
    globalIndex = std::clamp(globalIndex, 0, Length() - 1);
    paginator.Page = globalIndex / pageSize();
    cursor = globalIndex % pageSize();
  } else {
    cursor = 0;
    globalIndex = 0;
  }
}

void BaseList::callCursorMovingCallback(int index) {
  if (!blockCursorMovingCallback && validRow(index) && CursorMovingCallback) CursorMovingCallback(index);
}

void BaseList::callCursorMovedCallback() {
  if (validRow(globalIndex) && CursorMovedCallback) CursorMovedCallback(globalIndex);
}

void BaseList::moveCursor(int index) {
  if (index < 0) return;
  const int p = positionOf(index);
  if (p < 0) return;
  paginator.Page = p / pageSize();
  cursor = p % pageSize();
  callCursorMovedCallback();
}

void BaseList::focusSelected() {
  if (validRow(globalIndex)) {
    focusRow(globalIndex);
  } else if (globalIndex < 0) {
    focusManager.BlurCurrent();
  }
}

void BaseList::NextItem() {
  if (listItems.empty()) return;
  callCursorMovingCallback(globalIndex);
  if (filterApplied()) {
    nextFilteredItem();
    return;
  }
  ++globalIndex;
  if (globalIndex >= Length()) globalIndex = InfiniteScroll ? 0 : Length() - 1;
  moveCursor(globalIndex);
}

void BaseList::PreviousItem() {
  if (listItems.empty()) return;
  callCursorMovingCallback(globalIndex);
  if (filterApplied()) {
    previousFilteredItem();
    return;
  }
  --globalIndex;
  if (globalIndex < 0) globalIndex = InfiniteScroll ? Length() - 1 : 0;
  moveCursor(globalIndex);
}

void BaseList::nextFilteredItem() {
  const int n = visibleCount();
  if (n == 0) return;
  const int k = paginator.ItemsOnPage(n);
  ++cursor;
  if (cursor >= k && paginator.OnLastPage()) {
    if (InfiniteScroll) {
      paginator.Page = 0;
      cursor = 0;
      globalIndex = visibleRow(0);
    } else {
      cursor = k - 1;
      globalIndex = visibleRow(paginator.Page * pageSize() + k - 1);
    }
  } else if (cursor > k - 1) {
    paginator.NextPage();
    cursor = 0;
    globalIndex = visibleRow(paginator.Page * pageSize());
  } else {
    globalIndex = visibleRow(paginator.Page * pageSize() + cursor);
  }
  callCursorMovedCallback();
}

void BaseList::previousFilteredItem() {
  const int n = visibleCount();
  if (n == 0) return;
  --cursor;
  if (cursor >= 0) {
    globalIndex = visibleRow(paginator.Page * pageSize() + cursor);
  } else if (paginator.Page > 0) {
    paginator.PrevPage();
    cursor = paginator.ItemsOnPage(n) - 1;
    globalIndex = visibleRow(paginator.Page * pageSize() + cursor);
  } else if (InfiniteScroll) {
    paginator.Page = paginator.TotalPages - 1;
    cursor = paginator.ItemsOnPage(n) - 1;
    globalIndex = visibleRow(n - 1);
  } else {
    cursor = 0;
    globalIndex = visibleRow(0);
  }
  callCursorMovedCallback();
}

void BaseList::FocusFirst() {
  if (filterApplied()) {
    paginator.Page = 0;
    globalIndex = visibleRow(0);
    cursor = globalIndex < 0 ? -1 : 0;
  } else {
    globalIndex = 0;
  }
  focusSelected();
  moveCursor(globalIndex);
}

FilteredItems BaseList::builtinFilter(bool fuzzy, std::string_view needle) {
  Cache::Narrow next = std::move(cache->spare);
  next.rows.clear();
  next.fuzzy = fuzzy;
  if (fuzzy) {
    next.matcher = platform::fuzzy::Matcher(needle);
  } else {
    lowerInto(needle, next.lowNeedle);
  }
  const std::optional<Cache::Narrow>& last = cache->narrow;
  const bool narrows =
      last && last->fuzzy == fuzzy &&
      (fuzzy ? next.matcher.Narrows(last->matcher) : next.lowNeedle.find(last->lowNeedle) != std::string::npos);
  const int candidates = narrows ? static_cast<int>(last->rows.size()) : Length();
  const Cache::Values& values = cache->FilterValues(listItems, !fuzzy);
  std::vector<platform::fuzzy::Ranked>& ranked = cache->ranked;
  ranked.clear();
  ranked.reserve(static_cast<std::size_t>(candidates));
  next.rows.reserve(static_cast<std::size_t>(candidates));
  for (int k = 0; k < candidates; ++k) {
    const int index = narrows ? last->rows[static_cast<std::size_t>(k)] : k;
    const std::string_view value = values.Value(static_cast<std::size_t>(index));
    if (fuzzy) {
      const auto score = next.matcher.Score(value);
      if (!score) continue;
      ranked.push_back({index, *score});
    } else {
      if (value.find(next.lowNeedle) == std::string_view::npos) continue;
      ranked.push_back({index, 0});
    }
    next.rows.push_back(index);
  }
  if (auto& old = cache->narrow) cache->spare = std::move(*old);
  cache->narrow = std::move(next);
  if (!fuzzy) {
    FilteredItems out;
    out.reserve(ranked.size());
    for (const auto& r : ranked) out.push_back(FilteredItem{r.Index});
    return out;
  }
  return rankedItems(ranked);
}

void BaseList::enterFilter() {
  focusManager.BlurCurrent();
  tiFilter->OnFocus();
  filterState = widgetlist::FilterState::Filtering;
  paginatorUpdate();
}

void BaseList::filter(std::string_view needle) {
  if (needle.empty()) {
    clearFilter();
  } else {
    tiFilter->OnBlur();
    filterNeedle = std::string(needle);
    setFiltered(runFilter(filterNeedle));
    filterState = widgetlist::FilterState::FilterApplied;
    paginatorUpdate();
  }
  FocusFirst();
}

void BaseList::clearFilter() {
  tiFilter->Reset();
  tiFilter->OnBlur();
  filterNeedle.clear();
  filteredListItems.clear();
  cache->position.clear();
  cache->ForgetValues();
  if (filterState != widgetlist::FilterState::Unfiltered) {
    for (const auto& row : listItems) row->SetActive(true);
  }
  filterState = widgetlist::FilterState::Unfiltered;
  paginatorUpdate();
}

void BaseList::SetFilter(std::string_view text) {
  tiFilter->SetValue(text);
  filter(text);
}

void BaseList::SetFilterable(bool value) {
  filterable = value;
  tiFilter->SetActive(value);
}

void BaseList::SetFilterPlaceholder(std::string text) {
  ownPlaceholder = true;
  tiFilter->Placeholder = std::move(text);
}

void BaseList::SetCursorMovementKeybinds(Binding up, Binding down) {
  keybinds.CursorUp = std::move(up);
  keybinds.CursorDown = std::move(down);
  focusManager.PreviousFocusKeybind = keybinds.CursorUp;
  focusManager.NextFocusKeybind = keybinds.CursorDown;
}

void BaseList::ExitCurrentInput() {
  focusManager.ExitCurrentInput();
}

void BaseList::BlurCurrent() {
  focusManager.BlurCurrent();
}

void BaseList::dropRows() {
  neededWidth.reset();
  // The focus manager lets go of the rows before they are destroyed; it keeps its place for the new ones.
  focusManager.Clear();
  filteredListItems.clear();
  cache->position.clear();
  cache->heights.clear();
  cache->heightCount.clear();
  cache->heightSum = 0;
  cache->inputting.clear();
  cache->ForgetValues();
  listItems.clear();
}

void BaseList::replaceRows(std::vector<std::unique_ptr<Item>> rows) {
  neededWidth.reset();
  // The focus manager lets go of the old rows before they are destroyed.
  std::vector<Focusable*> members;
  members.reserve(rows.size());
  for (const auto& row : rows) members.push_back(row.get());
  focusManager.SetWidgets(std::move(members));
  listItems = std::move(rows);
  cache->heights.assign(listItems.size(), -1);
  cache->heightCount.clear();
  cache->heightSum = 0;
  cache->inputting.clear();
  cache->ForgetValues();
  focusManager.MemberFocusKeybinds = false;
  for (const auto& row : listItems) {
    if (row->GetFocusKeybind()) focusManager.MemberFocusKeybinds = true;
    if (row->IsInputting()) cache->inputting.push_back(row.get());
  }
  measureAll();
  if (filterApplied()) setFiltered(runFilter(filterNeedle));
  paginatorUpdate();
  if (validRow(globalIndex)) focusRow(globalIndex);
}

void BaseList::appendRows(std::vector<std::unique_ptr<Item>> rows) {
  neededWidth.reset();
  const std::size_t first = listItems.size();
  std::vector<Focusable*> members;
  members.reserve(first + rows.size());
  for (const auto& row : listItems) members.push_back(row.get());
  for (const auto& row : rows) members.push_back(row.get());
  focusManager.SetWidgets(std::move(members));
  bool anyForm = cache->forms;
  for (auto& row : rows) {
    if (row->GetFocusKeybind()) focusManager.MemberFocusKeybinds = true;
    if (row->IsInputting()) cache->inputting.push_back(row.get());
    if (cache->FormOf(*row) != nullptr) anyForm = true;
    listItems.push_back(std::move(row));
  }
  cache->heights.resize(listItems.size(), -1);
  cache->AddValues(listItems, first);
  if (anyForm) {
    // Whether rows wear their shorter form depends on every row's full one.
    measureAll();
  } else {
    for (int i = static_cast<int>(first); i < Length(); ++i) measureRow(i);
  }
  if (filterApplied()) setFiltered(runFilter(filterNeedle));
  paginatorUpdate();
  if (validRow(globalIndex)) focusRow(globalIndex);
}

void BaseList::rowDataChanged(int index) {
  neededWidth.reset();
  cache->ForgetValues();
  measureRow(index);
  if (listItems[static_cast<std::size_t>(index)]->GetFocusKeybind()) focusManager.MemberFocusKeybinds = true;
  if (filterApplied()) filter(filterNeedle);
}

void BaseList::rowHeightsChanged() {
  maxItemHeight = 1;
  measureAll();
  paginatorUpdate(true);
}

void BaseList::appendRow(std::unique_ptr<Item> row) {
  neededWidth.reset();
  clearFilter();
  focusManager.Add(row.get());
  listItems.push_back(std::move(row));
  addRowState(Length() - 1);
  paginatorUpdate();
  if (AutoFocusNewItem) {
    callCursorMovingCallback(globalIndex);
    globalIndex = Length() - 1;
    moveCursor(globalIndex);
    focusRow(globalIndex);
  }
}

void BaseList::insertRow(int index, std::unique_ptr<Item> row) {
  neededWidth.reset();
  clearFilter();
  if (listItems.empty() || index >= Length()) {
    appendRow(std::move(row));
    return;
  }
  if (index < 0) return;
  focusManager.Insert(index, row.get());
  listItems.insert(listItems.begin() + index, std::move(row));
  addRowState(index);
  paginatorUpdate();
  if (AutoFocusNewItem) {
    callCursorMovingCallback(globalIndex);
    globalIndex = index;
    moveCursor(globalIndex);
    focusRow(globalIndex);
  } else if (globalIndex >= index) {
    NextItem();
  }
}

std::unique_ptr<Item> BaseList::takeRow(int index) {
  neededWidth.reset();
  if (!validRow(index)) return nullptr;
  focusManager.Remove(index);
  std::unique_ptr<Item> row = std::move(listItems[index]);
  listItems.erase(listItems.begin() + index);
  cache->Forget(cache->heights[static_cast<std::size_t>(index)]);
  cache->heights.erase(cache->heights.begin() + index);
  std::erase(cache->inputting, row.get());
  cache->ForgetValues();
  return row;
}

void BaseList::RemoveItem(int index) {
  if (!validRow(index)) return;
  const int selected = globalIndex;
  const int selectedPosition = selected >= 0 ? positionOf(selected) : -1;
  (void)takeRow(index);
  if (filterApplied()) setFiltered(runFilter(filterNeedle));
  paginatorUpdate();

  const int n = visibleCount();
  int target = 0;
  if (n == 0) {
    target = filterApplied() ? -1 : 0;
  } else if (selected >= 0 && selected != index) {
    target = selected - (index < selected ? 1 : 0);
    if (positionOf(target) < 0) target = visibleRow(0);
  } else if (selectedPosition > 0) {
    target = visibleRow(std::min(selectedPosition - 1, n - 1));
  } else {
    target = visibleRow(InfiniteScroll && selectedPosition == 0 ? n - 1 : 0);
  }

  globalIndex = target;
  if (target < 0) {
    cursor = -1;
    paginator.Page = 0;
  } else {
    moveCursor(target);
  }
  focusSelected();
}

rt::Cmd BaseList::Update(const rt::Msg& msg) {
  const auto* key = rt::As<rt::KeyMsg>(msg);
  if (filterState == widgetlist::FilterState::Filtering) {
    if (key != nullptr && platform::key::Matches(*key, keybinds.ApplyFilter)) {
      filter(tiFilter->Value());
      return {};
    }
    if (key != nullptr && platform::key::Matches(*key, keybinds.ClearFilter)) {
      clearFilter();
      FocusFirst();
      return {};
    }
    return tiFilter->Update(msg);
  }

  if (!rowsInputting() && key != nullptr) {
    if (platform::key::Matches(*key, focusManager.PreviousFocusKeybind)) {
      PreviousItem();
    } else if (platform::key::Matches(*key, focusManager.NextFocusKeybind)) {
      NextItem();
    } else if (filterable && platform::key::Matches(*key, keybinds.EnterFilter)) {
      enterFilter();
      return {};
    } else if (filterable && filterApplied() && platform::key::Matches(*key, keybinds.ClearFilter)) {
      clearFilter();
      FocusFirst();
      return {};
    }
  }

  rt::Cmd cmd = focusManager.Update(msg);
  noteInputting();
  if (validRow(globalIndex)) focusRow(globalIndex);
  return cmd;
}

std::string BaseList::Render() {
  namespace st = platform::style;
  const auto [start, end] = paginator.GetSliceBounds(visibleCount());
  std::string rows;
  for (int p = start; p < end; ++p) {
    if (p > start) rows += '\n';
    rows += listItems[visibleRow(p)]->Render();
  }

  std::vector<std::string> parts;
  int used = 0;
  if (filterable) {
    if (!ownPlaceholder) tiFilter->Placeholder = DefaultFilterPlaceholder;
    parts.push_back(tiFilter->Render());
    used += st::Height(parts.back());
  }
  used += st::Height(rows);
  parts.push_back(std::move(rows));
  // The page dots take a row the list has to spare; at its minimum a list has none, and they go into its frame's
  // bottom line, so a list cut to one row still shows that more follow.
  const bool paged = paginator.TotalPages > 1;
  const bool dots = paged && used < contentSize.Height;
  const bool dotsInFrame = paged && !dots && style.GetBorderBottomSize() == 1 && contentSize.Width > 0;
  std::string dotLine;
  if (dots) {
    dotLine = dotView(paginator, contentSize.Width);
    used += st::Height(dotLine);
  }
  // The filler puts the dots on the last content line.
  if (const int r = contentSize.Height - used; r > 0) parts.emplace_back(static_cast<std::size_t>(r - 1), '\n');
  if (dots) parts.push_back(std::move(dotLine));

  st::Style frame = style;
  frame.Width(contentSize.Width).Height(contentSize.Height);
  if (!dotsInFrame) return frame.Render(st::JoinVertical(st::Center, parts));
  const std::string body = frame.BorderBottom(false).Render(st::JoinVertical(st::Center, parts));
  const int width = st::Width(body.substr(0, body.find('\n')));
  const st::Border& b = style.GetBorder();
  const int corners = st::Width(b.BottomLeft) + st::Width(b.BottomRight);
  const std::string shown = dotView(paginator, std::max(width - corners - 2, 1));
  const int run = std::max(width - corners - st::Width(shown), 0);
  st::Style line;
  line.Foreground(style.GetBorderForeground()).Background(style.GetBorderBackground());
  auto edge = [&b](int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += b.Bottom;
    return out;
  };
  return body + "\n" + line.Render(b.BottomLeft + edge(run / 2)) + shown +
         line.Render(edge(run - run / 2) + b.BottomRight);
}

void BaseList::Resize(Size size) {
  maxItemHeight = 1;
  BaseWidget::Resize(size);
  // The filter's box is the list's decoration: drawn where the list keeps its minimum beside it, else the filter
  // takes one row.
  const int boxed = tiFilter->GetPreferredSize().Height;
  const bool box = filterable && size.Height - GetMinSize().Height >= boxed - tiFilter->GetMinSize().Height;
  tiFilter->Resize(Size{contentSize.Width, box ? boxed : 1});
  if (cache->measuredAt != contentSize) {
    measureAll();
  } else {
    // Only the rows on show can have changed their look since they were measured.
    const auto [start, end] = paginator.GetSliceBounds(visibleCount());
    for (int p = start; p < end; ++p) measureRow(visibleRow(p));
  }
  paginatorUpdate(true);
}

Size BaseList::GetMinSize() const {
  Size min = BaseWidget::GetMinSize();
  // One row: a short window still shows the selection and pages through the rest.
  const int rows = std::min(1, visibleCount());
  if (rows < 1) return min;
  // The rows as measured, also before a page was laid out at this size.
  // The page dots belong to the preferred size: how many rows there are never raises the minimum.
  int h = rows * std::max(maxItemHeight, cache->MaxHeight()) + style.GetVerticalFrameSize();
  if (filterable) h += tiFilter->GetMinSize().Height;
  min.Height = std::max(min.Height, h);
  return min;
}

Size BaseList::GetPreferredSize() const {
  Size preferred = BaseWidget::GetPreferredSize();
  // Every row, or three: what a list shows at the home size.
  const int rows = PreferEveryRow ? visibleCount() : std::min(3, visibleCount());
  int h = rows * std::max(maxItemHeight, cache->MaxHeight()) + style.GetVerticalFrameSize();
  if (visibleCount() > rows) ++h;  // the page dots
  if (filterable) h += tiFilter->GetPreferredSize().Height;
  // A list that takes what its screen leaves asks for the rows it holds, whatever fixed wish it was given.
  preferred.Height = std::max({PreferEveryRow ? 0 : preferred.Height, h, GetMinSize().Height});
  return preferred;
}

int BaseList::GetNeededWidth() const {
  // Every row, whatever page the height makes: the margins would move as the page changes. Measured again when the
  // rows change; between, only the selected row (whose keys may change what it shows) is asked again.
  if (!neededWidth) {
    int widest = 0;
    for (const auto& row : listItems) widest = std::max(widest, row->GetNeededWidth());
    neededWidth = widest;
  }
  int widest = *neededWidth;
  if (validRow(globalIndex))
    widest = std::max(widest, listItems[static_cast<std::size_t>(globalIndex)]->GetNeededWidth());
  if (filterable) {
    // The default placeholder follows the language, and is set again when the list is drawn.
    const int placeholder = ownPlaceholder ? tiFilter->GetNeededWidth()
                                           : tiFilter->GetStyle().GetHorizontalFrameSize() +
                                                 platform::style::Width(DefaultFilterPlaceholder);
    widest = std::max(widest, placeholder);
  }
  return widest == 0 ? 0 : style.GetHorizontalFrameSize() + widest;
}

int BaseList::GetPreferredContentHeight() const {
  const int box = filterable ? tiFilter->GetPreferredSize().Height - tiFilter->GetMinSize().Height : 0;
  return GetPreferredSize().Height - box;
}

void BaseList::OnFocus() {
  BaseFocusable::OnFocus();
  UpdatePaginatorTheme(paginator);
}

void BaseList::OnBlur() {
  BaseFocusable::OnBlur();
  UpdatePaginatorTheme(paginator);
}

bool BaseList::IsInputting() const {
  return rowsInputting() || inputting;
}

// The base widget already wears the blurred frame.
SimpleListItem::SimpleListItem(std::string value) : BaseFocusable(this), value(std::move(value)) {}

std::string SimpleListItem::Render() {
  platform::style::Style s = style;
  s.Width(contentSize.Width);
  // Its row is one line tall: a longer value ends in "…" rather than wrap past the row.
  return s.Render(platform::style::Truncate(value, contentSize.Width, "…"));
}

int SimpleListItem::GetNeededWidth() const {
  // A value longer than any window counts as that long.
  constexpr std::size_t most = 1024;
  return style.GetHorizontalFrameSize() + platform::style::Width(std::string_view(value).substr(0, most));
}

void SimpleListItem::Resize(Size size) {
  BaseWidget::Resize(Size{size.Width, 3});
}

std::unique_ptr<ListItem<std::string>> SimpleListItemConstructor(const std::string& value) {
  return std::make_unique<SimpleListItem>(value);
}

}  // namespace velko::widget::widgetlist
