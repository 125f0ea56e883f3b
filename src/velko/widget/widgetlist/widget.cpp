#include "velko/widget/widgetlist/widget.h"

#include <utf8proc.h>

#include <algorithm>

#include "platform/fuzzy/fuzzy.h"
#include "platform/style/style.h"
#include "velko/widget/paginator_theme.h"
#include "velko/widget/textinput/widget.h"

namespace velko::widget::widgetlist {

namespace rt = platform::runtime;
using platform::key::Binding;

namespace {

Binding keysOnly(std::vector<std::string> keys) {
  Binding b;
  b.Keys = std::move(keys);
  return b;
}

void lowerInto(std::string_view text, std::string& out) {
  out.clear();
  if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    for (char c : text) out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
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

FilteredItems FuzzyFilterValues(const std::vector<std::string>& values, std::string_view needle) {
  FilteredItems out;
  for (const auto& match : platform::fuzzy::Find(needle, values)) out.push_back(FilteredItem{match.Index});
  return out;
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

BaseList::BaseList() : BaseFocusable(this), tiFilter(textinput::New()) {
  keybinds = Keybinds{
      .cursorUp = keysOnly({"up", "k"}),
      .cursorDown = keysOnly({"down", "j"}),
      .enterFilter = keysOnly({"/"}),
      .clearFilter = keysOnly({"esc"}),
      .applyFilter = keysOnly({"enter"}),
  };
  tiFilter->Placeholder = DefaultFilterPlaceholder;
  paginator.Type = platform::widget::PaginatorType::Dots;
  focusManager.ManageFocusNextPrevKeybind = false;
  focusManager.PreviousFocusKeybind = keybinds.cursorUp;
  focusManager.NextFocusKeybind = keybinds.cursorDown;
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
  for (int p = 0; p < static_cast<int>(filteredListItems.size()); ++p) {
    if (filteredListItems[p].Index == index) return p;
  }
  return -1;
}

void BaseList::paginatorUpdate() {
  int sum = 0;
  for (const auto& row : listItems) {
    row->Resize(contentSize);
    const int h = row->GetSize().Height;
    maxItemHeight = std::max(maxItemHeight, h);
    sum += h;
  }
  int available = contentSize.Height;
  if (sum > contentSize.Height) --available;
  if (filterable) available -= tiFilter->GetSize().Height;
  paginator.PerPage = std::max(1, available / std::max(1, maxItemHeight));
  const int n = visibleCount();
  paginator.TotalPages = n == 0 ? 0 : (n + paginator.PerPage - 1) / paginator.PerPage;
  clampCursorState();
}

void BaseList::clampCursorState() {
  paginator.Page = std::max(std::min(paginator.Page, paginator.TotalPages - 1), 0);
  if (filterApplied()) {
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
    focusManager.Focus(globalIndex);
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
    filteredListItems = runFilter(filterNeedle);
    // A filter of the owner's may name rows that are not there.
    std::erase_if(filteredListItems, [this](const FilteredItem& f) { return !validRow(f.Index); });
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
  for (const auto& row : listItems) row->SetActive(true);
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
  keybinds.cursorUp = std::move(up);
  keybinds.cursorDown = std::move(down);
  focusManager.PreviousFocusKeybind = keybinds.cursorUp;
  focusManager.NextFocusKeybind = keybinds.cursorDown;
}

void BaseList::ExitCurrentInput() {
  focusManager.ExitCurrentInput();
}

void BaseList::BlurCurrent() {
  focusManager.BlurCurrent();
}

void BaseList::replaceRows(std::vector<std::unique_ptr<Item>> rows) {
  // The focus manager lets go of the old rows before they are destroyed.
  std::vector<Focusable*> members;
  members.reserve(rows.size());
  for (const auto& row : rows) members.push_back(row.get());
  focusManager.SetWidgets(std::move(members));
  listItems = std::move(rows);
  if (filterApplied()) {
    filteredListItems = runFilter(filterNeedle);
    std::erase_if(filteredListItems, [this](const FilteredItem& f) { return !validRow(f.Index); });
  }
  paginatorUpdate();
  if (validRow(globalIndex)) focusManager.Focus(globalIndex);
}

void BaseList::rowDataChanged() {
  if (filterApplied()) filter(filterNeedle);
}

void BaseList::appendRow(std::unique_ptr<Item> row) {
  clearFilter();
  focusManager.Add(row.get());
  listItems.push_back(std::move(row));
  paginatorUpdate();
  if (AutoFocusNewItem) {
    callCursorMovingCallback(globalIndex);
    globalIndex = Length() - 1;
    moveCursor(globalIndex);
    focusManager.Focus(globalIndex);
  }
}

void BaseList::insertRow(int index, std::unique_ptr<Item> row) {
  clearFilter();
  if (listItems.empty() || index >= Length()) {
    appendRow(std::move(row));
    return;
  }
  if (index < 0) return;
  focusManager.Insert(index, row.get());
  listItems.insert(listItems.begin() + index, std::move(row));
  paginatorUpdate();
  if (AutoFocusNewItem) {
    callCursorMovingCallback(globalIndex);
    globalIndex = index;
    moveCursor(globalIndex);
    focusManager.Focus(globalIndex);
  } else if (globalIndex >= index) {
    NextItem();
  }
}

std::unique_ptr<Item> BaseList::takeRow(int index) {
  if (!validRow(index)) return nullptr;
  focusManager.Remove(index);
  std::unique_ptr<Item> row = std::move(listItems[index]);
  listItems.erase(listItems.begin() + index);
  return row;
}

void BaseList::RemoveItem(int index) {
  if (!validRow(index)) return;
  const int selected = globalIndex;
  const int selectedPosition = selected >= 0 ? positionOf(selected) : -1;
  (void)takeRow(index);
  if (filterApplied()) {
    filteredListItems = runFilter(filterNeedle);
    std::erase_if(filteredListItems, [this](const FilteredItem& f) { return !validRow(f.Index); });
  }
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
    if (key != nullptr && platform::key::Matches(*key, keybinds.applyFilter)) {
      filter(tiFilter->Value());
      return {};
    }
    if (key != nullptr && platform::key::Matches(*key, keybinds.clearFilter)) {
      clearFilter();
      FocusFirst();
      return {};
    }
    return tiFilter->Update(msg);
  }

  const bool rowInputting =
      std::ranges::any_of(listItems, [](const std::unique_ptr<Item>& row) { return row->IsInputting(); });
  if (!rowInputting && key != nullptr) {
    if (platform::key::Matches(*key, focusManager.PreviousFocusKeybind)) {
      PreviousItem();
    } else if (platform::key::Matches(*key, focusManager.NextFocusKeybind)) {
      NextItem();
    } else if (filterable && platform::key::Matches(*key, keybinds.enterFilter)) {
      enterFilter();
      return {};
    } else if (filterable && filterApplied() && platform::key::Matches(*key, keybinds.clearFilter)) {
      clearFilter();
      FocusFirst();
      return {};
    }
  }

  rt::Cmd cmd = focusManager.Update(msg);
  if (validRow(globalIndex)) focusManager.Focus(globalIndex);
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
  const bool dots = paginator.TotalPages > 1;
  std::string dotLine;
  if (dots) {
    dotLine = dotView(paginator, contentSize.Width);
    used += st::Height(dotLine);
  }
  // The filler puts the dots on the last content line.
  if (const int r = contentSize.Height - used; r > 0)
    parts.push_back(std::string(static_cast<std::size_t>(r - 1), '\n'));
  if (dots) parts.push_back(std::move(dotLine));

  st::Style frame = style;
  frame.Width(contentSize.Width).Height(contentSize.Height);
  return frame.Render(st::JoinVertical(st::Center, parts));
}

void BaseList::Resize(Size size) {
  maxItemHeight = 1;
  BaseWidget::Resize(size);
  tiFilter->Resize(contentSize);
  paginatorUpdate();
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
  if (std::ranges::any_of(listItems, [](const std::unique_ptr<Item>& row) { return row->IsInputting(); })) return true;
  return inputting;
}

SimpleListItem::SimpleListItem(std::string value) : BaseFocusable(this), value(std::move(value)) {
  SetStyle(blurredStyle);
}

std::string SimpleListItem::Render() {
  platform::style::Style s = style;
  s.Width(contentSize.Width);
  return s.Render(value);
}

void SimpleListItem::Resize(Size size) {
  BaseWidget::Resize(Size{size.Width, 3});
}

std::unique_ptr<ListItem<std::string>> SimpleListItemConstructor(const std::string& value) {
  return std::make_unique<SimpleListItem>(value);
}

}  // namespace velko::widget::widgetlist
