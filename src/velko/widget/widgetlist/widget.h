#pragma once
// The framework's one list control: a vertical, paged, keyboard-driven list of rows built from
// records, with a filter typed after "/".
//
// The list's behaviour lives in BaseList, which works on untyped rows and is compiled once; the
// template Widget<T> only adds what needs the record type (building rows, reading their records,
// running the typed filter).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "platform/widget/paginator.h"
#include "velko/compact.h"
#include "velko/focus_manager.h"
#include "velko/renderable.h"

namespace velko::widget::textinput {
class Widget;
}

namespace velko::widget::widgetlist {

// The filter's hint in lists that set none of their own, read at every drawing: the client sets it in
// the player's language.
inline std::string DefaultFilterPlaceholder = "Press '/' to filter";

enum class FilterState : int {
  Unfiltered = 0,
  Filtering = 1,
  FilterApplied = 2,
};

// "unfiltered", "filtering", "filter applied"; "" for any other value.
std::string String(FilterState state);

struct FilteredItem {
  int Index = 0;  // in the full row sequence
  friend bool operator==(const FilteredItem&, const FilteredItem&) = default;
};

// In display order.
using FilteredItems = std::vector<FilteredItem>;

// What the list needs of a row whatever its record type.
class Item : public virtual Focusable, public virtual Renderable {
 public:
  [[nodiscard]] virtual std::string FilterValue() const = 0;
};

// The row contract: a focusable, renderable row that carries a record of type T.
template <typename T>
class ListItem : public Item {
 public:
  [[nodiscard]] virtual T GetData() const = 0;
  virtual void UpdateData(T data) = 0;
};

// What most rows are made of: a widget that keeps its record and swaps its frame with the focus,
// starting blurred. A row adds its size, drawing and filter text; one that derives more from its
// record overrides UpdateData and calls this one first.
template <typename T>
class BaseItem : public BaseWidget, public BaseFocusable, public ListItem<T> {
 public:
  explicit BaseItem(T record) : BaseFocusable(this), data(std::move(record)) { SetStyle(blurredStyle); }
  BaseItem(const BaseItem&) = delete;
  BaseItem& operator=(const BaseItem&) = delete;

  [[nodiscard]] T GetData() const override { return data; }
  void UpdateData(T record) override { data = std::move(record); }

 protected:
  T data;
};

template <typename T>
using ItemConstructor = std::function<std::unique_ptr<ListItem<T>>(const T&)>;

// The rows in list order. A filter is never called with an empty needle.
template <typename T>
using ListFilter = std::function<FilteredItems(const std::vector<const ListItem<T>*>& rows, std::string_view needle)>;

// The fuzzy matcher's ranking over the values: best first, equal scores in list order.
FilteredItems FuzzyFilterValues(const std::vector<std::string>& values, std::string_view needle);
// The values that contain the needle, both lower-cased, in list order.
FilteredItems BasicFilterValues(const std::vector<std::string>& values, std::string_view needle);

namespace detail {

template <typename T>
std::vector<std::string> FilterValues(const std::vector<const ListItem<T>*>& rows) {
  std::vector<std::string> values;
  values.reserve(rows.size());
  for (const auto* row : rows) values.push_back(row->FilterValue());
  return values;
}

}  // namespace detail

template <typename T>
FilteredItems FuzzyFilter(const std::vector<const ListItem<T>*>& rows, std::string_view needle) {
  return FuzzyFilterValues(detail::FilterValues(rows), needle);
}

template <typename T>
FilteredItems BasicFilter(const std::vector<const ListItem<T>*>& rows, std::string_view needle) {
  return BasicFilterValues(detail::FilterValues(rows), needle);
}

// The list's own keys; they carry no help text.
struct Keybinds {
  platform::key::Binding CursorUp;
  platform::key::Binding CursorDown;
  platform::key::Binding EnterFilter;
  platform::key::Binding ClearFilter;
  platform::key::Binding ApplyFilter;
};

// Indices are positions in the full row sequence, never in the filtered one; an index outside the
// rows is ignored. The list owns its rows, its filter input and its inner focus manager, whose
// members are the rows in list order and whose current row shows the selection.
class BaseList : public BaseWidget, public BaseFocusable {
 public:
  BaseList();
  ~BaseList() override;
  BaseList(const BaseList&) = delete;
  BaseList& operator=(const BaseList&) = delete;

  // Clears the filter and focuses the first row of the inner focus manager; the selection index
  // is only clamped.
  platform::runtime::Cmd Init() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::string Render() override;
  void Resize(Size size) override;
  // At least the height that shows three rows (one when its rows are taller than three lines; all of them when
  // it holds fewer), measured at its last size; below the home size one row.
  [[nodiscard]] Size GetMinSize() const override;
  // At least the height that shows three rows (all of them when it holds fewer), measured at its last size:
  // a list of tall rows, or any list below the home size, holds one at its minimum and asks for three.
  [[nodiscard]] Size GetPreferredSize() const override;
  // Its filter's box is decoration.
  [[nodiscard]] int GetPreferredContentHeight() const override;
  // The widest its rows and its filter need, in its frame.
  [[nodiscard]] int GetNeededWidth() const override;
  void OnFocus() override;
  void OnBlur() override;
  // True while any row is in input mode.
  [[nodiscard]] bool IsInputting() const override;

  // Keeps the player's row selected when another row goes; removing the selected row selects the
  // one shown before it.
  void RemoveItem(int index);
  [[nodiscard]] int Length() const { return static_cast<int>(listItems.size()); }
  // The match count while a filter is applied, else the row count.
  [[nodiscard]] int VisibleLength() const;
  // -1 while an applied filter matches nothing.
  [[nodiscard]] int GetGlobalIndex() const { return globalIndex; }

  void NextItem();
  void PreviousItem();
  void FocusFirst();

  // An empty text clears the filter; any other applies it and selects the first match.
  void SetFilter(std::string_view text);
  [[nodiscard]] widgetlist::FilterState FilterState() const { return filterState; }
  // A list that is not filterable ignores "/" and neither draws nor makes room for its filter input.
  void SetFilterable(bool value);
  void SetFilterPlaceholder(std::string text);
  void SetCursorMovementKeybinds(platform::key::Binding up, platform::key::Binding down);
  void ExitCurrentInput();
  void BlurCurrent();

  bool InfiniteScroll = false;
  // The preferred height shows every row rather than three: for a list that takes whatever its screen leaves.
  bool PreferEveryRow = false;
  // AppendItem and InsertItem select the new row.
  bool AutoFocusNewItem = false;
  // Called with the index of the row the selection is about to leave.
  std::function<void(int)> CursorMovingCallback;
  // Called with the index of the row now selected, also when a step did not change it.
  std::function<void(int)> CursorMovedCallback;

 protected:
  [[nodiscard]] bool validRow(int index) const { return index >= 0 && index < Length(); }
  // Destroys every row, so that the rows built next take the memory they leave; replaceRows follows.
  void dropRows();
  void replaceRows(std::vector<std::unique_ptr<Item>> rows);
  // As replaceRows with these rows after the ones held, building and measuring only the new ones.
  void appendRows(std::vector<std::unique_ptr<Item>> rows);
  // After a row's record changed in place.
  void rowDataChanged(int index);
  // After rows changed their height at the same size (a row drawn in fewer lines): every row is measured again.
  void rowHeightsChanged();
  void appendRow(std::unique_ptr<Item> row);
  void insertRow(int index, std::unique_ptr<Item> row);
  // Takes a row out of the rows and the inner focus manager without any paging or selection step.
  std::unique_ptr<Item> takeRow(int index);
  void clearFilter();
  virtual FilteredItems runFilter(std::string_view needle) = 0;
  // The fuzzy (or the basic) filter over the rows' filter values, as FuzzyFilterValues and
  // BasicFilterValues rank them, narrowing the last result when the needle grows.
  FilteredItems builtinFilter(bool fuzzy, std::string_view needle);

  bool filterable = true;
  bool ownPlaceholder = false;
  bool blockCursorMovingCallback = false;
  widgetlist::FilterState filterState = widgetlist::FilterState::Unfiltered;
  std::string filterNeedle;
  int cursor = 0;
  int globalIndex = 0;
  std::vector<std::unique_ptr<Item>> listItems;
  FilteredItems filteredListItems;
  std::shared_ptr<textinput::Widget> tiFilter;
  platform::widget::Paginator paginator;
  FocusManager focusManager;
  int maxItemHeight = 1;
  Keybinds keybinds;
  // The widest any row needed when the rows last changed.
  mutable std::optional<int> neededWidth;

 private:
  [[nodiscard]] bool filterApplied() const { return filterState == widgetlist::FilterState::FilterApplied; }
  [[nodiscard]] int pageSize() const { return paginator.PerPage; }
  // The rows shown, in display order: the matches while a filter is applied, else every row.
  [[nodiscard]] int visibleCount() const;
  [[nodiscard]] int visibleRow(int position) const;
  [[nodiscard]] int positionOf(int index) const;
  // keepRow: after a resize, the selected row stays selected whatever page it moves to.
  void paginatorUpdate(bool keepRow = false);
  void clampCursorState(bool keepRow);
  void moveCursor(int index);
  void callCursorMovingCallback(int index);
  void callCursorMovedCallback();
  void nextFilteredItem();
  void previousFilteredItem();
  void enterFilter();
  void filter(std::string_view needle);
  void focusSelected();
  void focusRow(int index);
  void measureRow(int index);
  void measureAll();
  void fitRowForms();
  void addRowState(int index);
  void setFiltered(FilteredItems items);
  [[nodiscard]] bool rowsInputting() const;
  void noteInputting();

  // Row heights, input and filter caches: what lets a key or a frame touch only the page.
  struct Cache;
  std::unique_ptr<Cache> cache;
};

template <typename T>
class Widget : public BaseList {
 public:
  explicit Widget(ItemConstructor<T> itemConstructor) : itemConstructor(std::move(itemConstructor)) {}

  // Replaces every row; the selection keeps its position (clamped) and no callback runs.
  void SetItems(const std::vector<T>& records) {
    dropRows();
    std::vector<std::unique_ptr<Item>> rows;
    rows.reserve(records.size());
    for (const T& record : records) rows.push_back(itemConstructor(record));
    replaceRows(std::move(rows));
  }
  // Adds rows at the end as SetItems with the records appended would (the filter stays applied, the
  // selection keeps its position, no callback runs), building only the new rows: for loading page after page.
  void AppendItems(const std::vector<T>& records) {
    std::vector<std::unique_ptr<Item>> rows;
    rows.reserve(records.size());
    for (const T& record : records) rows.push_back(itemConstructor(record));
    appendRows(std::move(rows));
  }
  void SetItem(int index, T record) {
    if (!validRow(index)) return;
    row(index).UpdateData(std::move(record));
    rowDataChanged(index);
  }
  // The zero record for an index outside the rows.
  [[nodiscard]] T GetItem(int index) const { return validRow(index) ? row(index).GetData() : T{}; }
  // Every row's record in list order, filter ignored.
  [[nodiscard]] std::vector<T> GetItems() const {
    std::vector<T> out;
    out.reserve(listItems.size());
    for (int i = 0; i < Length(); ++i) out.push_back(row(i).GetData());
    return out;
  }
  // The zero record when nothing is selected.
  [[nodiscard]] T GetSelectedItem() const { return GetItem(globalIndex); }
  void AppendItem(const T& record) { appendRow(itemConstructor(record)); }
  void InsertItem(int index, const T& record) { insertRow(index, itemConstructor(record)); }
  // The moved row is built anew from its record and ends selected.
  void MoveItem(int from, int to) {
    clearFilter();
    if (!validRow(from) || to < 0 || to > Length()) return;
    T record = row(from).GetData();
    (void)takeRow(from);
    const bool autoFocus = AutoFocusNewItem;
    AutoFocusNewItem = true;
    blockCursorMovingCallback = true;
    InsertItem(to, record);
    blockCursorMovingCallback = false;
    AutoFocusNewItem = autoFocus;
  }

  ListFilter<T> Filter = FuzzyFilter<T>;

 private:
  [[nodiscard]] const ListItem<T>& row(int index) const { return static_cast<const ListItem<T>&>(*listItems[index]); }
  [[nodiscard]] ListItem<T>& row(int index) { return static_cast<ListItem<T>&>(*listItems[index]); }

  FilteredItems runFilter(std::string_view needle) override {
    if (!Filter) return {};
    using Plain = FilteredItems (*)(const std::vector<const ListItem<T>*>&, std::string_view);
    if (const Plain* f = Filter.template target<Plain>(); f != nullptr) {
      if (*f == &FuzzyFilter<T>) return builtinFilter(true, needle);
      if (*f == &BasicFilter<T>) return builtinFilter(false, needle);
    }
    std::vector<const ListItem<T>*> rows;
    rows.reserve(listItems.size());
    for (int i = 0; i < Length(); ++i) rows.push_back(&row(i));
    return Filter(rows, needle);
  }

  ItemConstructor<T> itemConstructor;
};

template <typename T>
std::shared_ptr<Widget<T>> New(ItemConstructor<T> itemConstructor) {
  return std::make_shared<Widget<T>>(std::move(itemConstructor));
}

// A row that shows a plain string inside the focused or blurred frame.
class SimpleListItem : public BaseWidget, public BaseFocusable, public ListItem<std::string> {
 public:
  explicit SimpleListItem(std::string value);

  std::string Render() override;
  // Its value whole on its line.
  [[nodiscard]] int GetNeededWidth() const override;
  // One text line inside the frame, whatever height is offered.
  void Resize(Size size) override;
  [[nodiscard]] std::string FilterValue() const override { return value; }
  [[nodiscard]] std::string GetData() const override { return value; }
  void UpdateData(std::string data) override { value = std::move(data); }

 private:
  std::string value;
};

std::unique_ptr<ListItem<std::string>> SimpleListItemConstructor(const std::string& value);

}  // namespace velko::widget::widgetlist
