#include "velko/widget/widgetlist/widget.h"

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/style/style.h"
#include "support/keys.h"
#include "velko/compact.h"
#include "velko/screen.h"

namespace velko::widget::widgetlist {
namespace {

using testsupport::Key;

namespace rt = platform::runtime;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Rec {
  std::string name;
  int height = 3;
  friend bool operator==(const Rec&, const Rec&) = default;
};

// Draws its name with ">" while focused; "i" puts it into input mode. Records what it receives.
class Row : public BaseWidget, public BaseFocusable, public ListItem<Rec> {
 public:
  explicit Row(Rec rec, std::vector<std::string>* received)
      : BaseFocusable(this), rec(std::move(rec)), received(received) {
    SetStyle(platform::style::Style());
    SetFocusedStyle(platform::style::Style());
    SetBlurredStyle(platform::style::Style());
  }
  std::string Render() override {
    std::string out = (IsFocused() ? ">" : " ") + rec.name;
    for (int i = 1; i < rec.height; ++i) out += "\n";
    return out;
  }
  void Resize(Size s) override { BaseWidget::Resize(Size{s.Width, rec.height}); }
  [[nodiscard]] std::string FilterValue() const override { return rec.name; }
  [[nodiscard]] Rec GetData() const override { return rec; }
  void UpdateData(Rec r) override { rec = std::move(r); }
  [[nodiscard]] std::optional<platform::key::Binding> GetEnterInputKeybind() const override {
    return platform::key::Binding{{"i"}, {}, true};
  }
  rt::Cmd Update(const rt::Msg& msg) override {
    if (const auto* k = rt::As<rt::KeyMsg>(msg)) received->push_back(rec.name + ":" + k->Text);
    return {};
  }

  Rec rec;
  std::vector<std::string>* received;
};

// Opens up the paging state for the tests.
class Probe : public Widget<Rec> {
 public:
  explicit Probe(std::vector<std::string>* received)
      : Widget<Rec>([received](const Rec& r) { return std::make_unique<Row>(r, received); }) {}
  [[nodiscard]] int Page() const { return paginator.Page; }
  [[nodiscard]] int pageSize() const { return paginator.PerPage; }
  [[nodiscard]] int PageCount() const { return paginator.TotalPages; }
  [[nodiscard]] int CursorPos() const { return cursor; }
  // Every row changes its height in place, as a row drawn in fewer lines does, and the list is told.
  void SetRowHeights(int height) {
    for (const auto& row : listItems) static_cast<Row&>(*row).rec.height = height;
    rowHeightsChanged();
  }
};

std::vector<Rec> records(int n, int height = 3, const std::string& prefix = "r") {
  std::vector<Rec> out;
  for (int i = 0; i < n; ++i) out.push_back(Rec{prefix + (i < 10 ? "0" : "") + std::to_string(i), height});
  return out;
}

// The twelve rows a filter "xm" matches (xm00 to xm11), each after a row it does not (r10 to r21).
std::vector<Rec> matchesBetweenOthers() {
  std::vector<Rec> out;
  for (int i = 0; i < 12; ++i) {
    out.push_back(Rec{fmt::format("r{}", 10 + i)});
    out.push_back(Rec{fmt::format("xm{:02}", i)});
  }
  return out;
}

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    received.clear();
    calls.clear();
    list = std::make_shared<Probe>(&received);
    list->CursorMovingCallback = [this](int i) { calls.push_back("moving " + std::to_string(i)); };
    list->CursorMovedCallback = [this](int i) { calls.push_back("moved " + std::to_string(i)); };
  }
  // content height h: the list's own frame takes two lines and two columns.
  void build(int n, int contentHeight = 20, int height = 3) {
    list->SetItems(records(n, height));
    list->Resize(Size{42, contentHeight + 2});
    list->FocusFirst();
    list->Init();
    calls.clear();
  }
  void press(const std::string& k) { (void)list->Update(Key(k)); }
  void type(const std::string& text) {
    for (char c : text) press(std::string(1, c));
  }
  // The row names drawn, in order, and the focused one.
  [[nodiscard]] std::vector<std::string> shown() const {
    const std::string frame = platform::style::Strip(list->Render());
    std::vector<std::string> out;
    static const std::regex name("[ >](r\\d\\d|x\\w+)");
    for (auto it = std::sregex_iterator(frame.begin(), frame.end(), name); it != std::sregex_iterator(); ++it) {
      out.push_back((*it)[1]);
    }
    return out;
  }
  [[nodiscard]] std::string focused() const {
    const std::string frame = platform::style::Strip(list->Render());
    std::smatch m;
    static const std::regex f(">(\\w+)");
    return std::regex_search(frame, m, f) ? m[1].str() : "";
  }
  [[nodiscard]] std::string selected() const { return list->GetSelectedItem().name; }

  std::vector<std::string> received;
  std::vector<std::string> calls;
  std::shared_ptr<Probe> list;
};

TEST(FilterStateTest, Names) {
  EXPECT_EQ(String(FilterState::Unfiltered), "unfiltered");
  EXPECT_EQ(String(FilterState::Filtering), "filtering");
  EXPECT_EQ(String(FilterState::FilterApplied), "filter applied");
}

TEST_F(ListTest, Paging) {
  struct Case {
    int rows, height, contentHeight;
    bool filterable;
    int pageSize, PageCount;
  };
  const Case cases[] = {
      {25, 3, 20, true, 5, 5},   // 75 lines: a line for the dots, 16 left
      {25, 3, 20, false, 6, 5},  // no filter input: 19 lines
      {5, 3, 20, true, 5, 1},    // fits without dots: 17 lines
      {0, 3, 20, true, 17, 0},   // nothing to Page; no row measured, so rows count 1 line
      {3, 3, 2, true, 1, 3},     // never below one row
      {4, 1, 0, true, 1, 4},     // a list with no height at all
      {10, 2, 10, true, 3, 4},   // 20 lines: 10 - 1 - 3 = 6
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows of " << c.height << " in " << c.contentHeight);
    SetUp();
    list->SetFilterable(c.filterable);
    build(c.rows, c.contentHeight, c.height);
    EXPECT_EQ(list->pageSize(), c.pageSize);
    EXPECT_EQ(list->PageCount(), c.PageCount);
  }
}

TEST_F(ListTest, DownPastThePageShowsTheNextPage) {
  build(25);
  EXPECT_THAT(shown(), ElementsAre("r00", "r01", "r02", "r03", "r04"));
  for (int i = 0; i < 4; ++i) press("down");
  EXPECT_EQ(list->Page(), 0);
  press("j");
  EXPECT_EQ(list->Page(), 1);
  EXPECT_EQ(list->GetGlobalIndex(), 5);
  EXPECT_EQ(list->CursorPos(), 0);
  EXPECT_THAT(shown(), ElementsAre("r05", "r06", "r07", "r08", "r09"));
  EXPECT_EQ(focused(), "r05");
  // The dots sit on the last content line, one per Page.
  const std::string frame = platform::style::Strip(list->Render());
  EXPECT_EQ(platform::style::Height(frame), 22);
  EXPECT_THAT(frame, testing::HasSubstr("•••••"));
}

// More pages than the list is wide: the dots show the window around the current Page.
TEST_F(ListTest, DotsNeverOutgrowTheList) {
  list->SetItems(records(60));
  list->Resize(Size{8, 22});  // 6 cells wide, 5 rows a Page, 12 pages
  list->FocusFirst();
  for (int i = 0; i < 35; ++i) list->NextItem();  // Page 7
  ASSERT_EQ(list->Page(), 7);
  const std::string frame = platform::style::Strip(list->Render());
  EXPECT_EQ(platform::style::Width(frame), 8);
  EXPECT_EQ(platform::style::Height(frame), 22);
  EXPECT_THAT(frame, testing::HasSubstr("••••••"));
}

TEST_F(ListTest, EmptyList) {
  build(0);
  press("down");
  press("up");
  EXPECT_EQ(list->GetGlobalIndex(), 0);
  EXPECT_EQ(list->GetSelectedItem(), Rec{});
  list->FocusFirst();
  EXPECT_THAT(calls, IsEmpty());
  const std::string frame = platform::style::Strip(list->Render());
  EXPECT_THAT(frame, testing::HasSubstr("Press '/' to filter"));
  EXPECT_THAT(frame, testing::Not(testing::HasSubstr("•")));
  EXPECT_EQ(platform::style::Height(frame), 22);
}

TEST_F(ListTest, CursorMovement) {
  struct Case {
    bool infinite;
    int start;
    std::string key;
    int end;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {false, 4, "down", 4, {"moving 4", "moved 4"}},  // the end still reports
      {true, 4, "down", 0, {"moving 4", "moved 0"}},
      {false, 0, "up", 0, {"moving 0", "moved 0"}},
      {true, 0, "k", 4, {"moving 0", "moved 4"}},
      {false, 2, "j", 3, {"moving 2", "moved 3"}},
      {false, 2, "x", 2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.key << " infinite " << c.infinite);
    SetUp();
    list->InfiniteScroll = c.infinite;
    build(5);
    for (int i = 0; i < c.start; ++i) list->NextItem();
    calls.clear();
    press(c.key);
    EXPECT_EQ(list->GetGlobalIndex(), c.end);
    EXPECT_EQ(focused(), records(5)[c.end].name);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(ListTest, UpAndDownReachTheRowThatHeldTheFocus) {
  build(5);
  press("down");
  press("x");
  EXPECT_THAT(received, ElementsAre("r00:down", "r01:x"));
}

TEST_F(ListTest, FilterStateMachine) {
  struct Case {
    std::string name;
    std::vector<std::string> keys;
    FilterState state;
    std::vector<std::string> shown;
    std::string selected;
  };
  // Rows r00..r04, then xab, xba, xab2: "ab" matches xab and xab2.
  const std::vector<std::string> all = {"r00", "r01", "r02", "r03", "r04"};
  const Case cases[] = {
      {"slash starts typing", {"/"}, FilterState::Filtering, all, "r00"},
      {"typing filters nothing yet", {"/", "x", "a"}, FilterState::Filtering, all, "r00"},
      {"enter applies", {"/", "a", "b", "enter"}, FilterState::FilterApplied, {"xab", "xab2"}, "xab"},
      {"esc after apply", {"/", "a", "b", "enter", "esc"}, FilterState::Unfiltered, all, "r00"},
      {"esc while typing", {"down", "/", "a", "esc"}, FilterState::Unfiltered, all, "r00"},
      {"enter on empty input", {"down", "/", "enter"}, FilterState::Unfiltered, all, "r00"},
      {"slash again keeps the needle", {"/", "x", "b", "enter", "/"}, FilterState::Filtering, all, ""},
      {"no match", {"/", "z", "z", "enter"}, FilterState::FilterApplied, {}, ""},
      {"no match ignores moves", {"/", "z", "z", "enter", "down", "up"}, FilterState::FilterApplied, {}, ""},
      {"question mark is typed", {"/", "?", "enter"}, FilterState::FilterApplied, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    build(5, 40);
    list->AppendItem(Rec{"xab"});
    list->AppendItem(Rec{"xba"});
    list->AppendItem(Rec{"xab2"});
    for (const auto& k : c.keys) press(k);
    EXPECT_EQ(list->FilterState(), c.state);
    auto got = shown();
    if (c.state != FilterState::FilterApplied) got.resize(std::min<std::size_t>(got.size(), 5));
    EXPECT_EQ(got, c.shown);
    if (c.state != FilterState::Filtering) {
      EXPECT_EQ(selected(), c.selected);
      EXPECT_EQ(focused(), c.selected);
    }
  }
  // A filter without matches selects nothing.
  EXPECT_EQ(list->GetGlobalIndex(), -1);
  EXPECT_EQ(list->CursorPos(), -1);
  EXPECT_THAT(received, IsEmpty());
}

TEST_F(ListTest, FilteredPaging) {
  struct Case {
    bool infinite;
    std::vector<std::string> keys;
    int Page;
    std::string selected;
  };
  // 12 matching rows "xm.." between non-matching ones, 5 per Page: pages of 5, 5 and 2.
  const Case cases[] = {
      {false, {"down", "down", "down", "down"}, 0, "xm04"},
      {false, {"down", "down", "down", "down", "down"}, 1, "xm05"},
      {false, {"down", "down", "down", "down", "down", "up"}, 0, "xm04"},
      {false, {"up"}, 0, "xm00"},
      {true, {"up"}, 2, "xm11"},
      {true, {"up", "down"}, 0, "xm00"},
      {false,
       {"up", "up", "down", "down", "down", "down", "down", "down", "down", "down", "down", "down", "down", "down",
        "down"},
       2,
       "xm11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "infinite " << c.infinite << " keys " << c.keys.size());
    SetUp();
    list->InfiniteScroll = c.infinite;
    list->SetItems(matchesBetweenOthers());
    list->Resize(Size{42, 22});
    list->SetFilter("xm");
    for (const auto& k : c.keys) press(k);
    EXPECT_EQ(list->Page(), c.Page);
    EXPECT_EQ(selected(), c.selected);
    EXPECT_EQ(focused(), c.selected);
  }
}

TEST_F(ListTest, RowInInputModeGetsTheKeys) {
  build(5);
  press("i");
  ASSERT_TRUE(list->IsInputting());
  for (const std::string k : {"down", "up", "/", "j"}) press(k);
  EXPECT_EQ(list->GetGlobalIndex(), 0);
  EXPECT_EQ(list->FilterState(), FilterState::Unfiltered);
  press("esc");  // ends the row's input mode
  EXPECT_FALSE(list->IsInputting());
  EXPECT_THAT(received, ElementsAre("r00:down", "r00:up", "r00:/", "r00:j", "r00:esc"));
  press("down");
  EXPECT_EQ(list->GetGlobalIndex(), 1);
}

TEST_F(ListTest, NotFilterable) {
  list->SetFilterable(false);
  build(25);
  EXPECT_EQ(list->pageSize(), 6);
  press("/");
  EXPECT_EQ(list->FilterState(), FilterState::Unfiltered);
  EXPECT_THAT(received, ElementsAre("r00:/"));
  EXPECT_THAT(platform::style::Strip(list->Render()), testing::Not(testing::HasSubstr("Press '/'")));
  // An applied filter stays: "esc" cannot clear it.
  list->SetFilter("r1");
  press("esc");
  EXPECT_EQ(list->FilterState(), FilterState::FilterApplied);
}

TEST_F(ListTest, SetItemsKeepsThePosition) {
  build(10);
  for (int i = 0; i < 7; ++i) list->NextItem();
  calls.clear();
  list->SetItems(records(10, 3, "x"));
  EXPECT_EQ(list->GetGlobalIndex(), 7);
  EXPECT_EQ(focused(), "x07");
  list->SetItems(records(4));
  EXPECT_EQ(selected(), "r03");
  EXPECT_EQ(focused(), "r03");
  EXPECT_THAT(calls, IsEmpty());

  // With a filter applied the matches follow the new rows; the state stays.
  list->Filter = BasicFilter<Rec>;
  list->SetFilter("r0");
  list->SetItems(records(12));
  EXPECT_EQ(list->FilterState(), FilterState::FilterApplied);
  EXPECT_EQ(list->VisibleLength(), 10);
}

TEST_F(ListTest, SetItemReplacesTheRecordAndRefilters) {
  build(5);
  list->SetItem(3, Rec{"r33"});
  list->SetItem(7, Rec{"nope"});
  list->SetItem(-1, Rec{"nope"});
  EXPECT_EQ(list->GetItem(3).name, "r33");
  EXPECT_EQ(list->GetItem(7), Rec{});
  EXPECT_EQ(list->Length(), 5);

  list->SetFilter("r3");
  press("down");
  EXPECT_EQ(selected(), "r33");
  list->SetItem(0, Rec{"r30"});  // the matches are worked out again, the first one selected
  EXPECT_EQ(list->VisibleLength(), 2);
  EXPECT_EQ(selected(), "r30");
}

TEST_F(ListTest, AppendAndInsert) {
  struct Case {
    std::string name;
    bool autoFocus;
    int selectedBefore;
    int insertAt;  // -2: append
    std::vector<std::string> order;
    std::string selected;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"append", false, 1, -2, {"r00", "r01", "r02", "new"}, "r01", {}},
      {"append focuses", true, 1, -2, {"r00", "r01", "r02", "new"}, "new", {"moving 1", "moved 3"}},
      {"insert before the selection", false, 1, 0, {"new", "r00", "r01", "r02"}, "r01", {"moving 1", "moved 2"}},
      {"insert at the selection", false, 1, 1, {"r00", "new", "r01", "r02"}, "r01", {"moving 1", "moved 2"}},
      {"insert after the selection", false, 1, 2, {"r00", "r01", "new", "r02"}, "r01", {}},
      {"insert focuses", true, 2, 1, {"r00", "new", "r01", "r02"}, "new", {"moving 2", "moved 1"}},
      {"insert at the end appends", false, 0, 3, {"r00", "r01", "r02", "new"}, "r00", {}},
      {"insert far beyond appends", true, 0, 99, {"r00", "r01", "r02", "new"}, "new", {"moving 0", "moved 3"}},
      {"negative index", true, 0, -1, {"r00", "r01", "r02"}, "r00", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    list->AutoFocusNewItem = c.autoFocus;
    build(3);
    for (int i = 0; i < c.selectedBefore; ++i) press("down");
    calls.clear();
    if (c.insertAt == -2) {
      list->AppendItem(Rec{"new"});
    } else {
      list->InsertItem(c.insertAt, Rec{"new"});
    }
    std::vector<std::string> names;
    for (const auto& r : list->GetItems()) names.push_back(r.name);
    EXPECT_EQ(names, c.order);
    EXPECT_EQ(selected(), c.selected);
    EXPECT_EQ(calls, c.calls);
    press("x");  // the selected row holds the inner focus
    EXPECT_EQ(received.back(), c.selected + ":x");
  }
}

TEST_F(ListTest, InsertIntoAnEmptyListAndAppendClearTheFilter) {
  list->AutoFocusNewItem = true;
  build(0);
  list->InsertItem(-5, Rec{"xa"});
  EXPECT_EQ(list->Length(), 1);
  EXPECT_EQ(selected(), "xa");

  list->AppendItem(Rec{"r01"});
  list->SetFilter("r");
  ASSERT_EQ(list->FilterState(), FilterState::FilterApplied);
  calls.clear();
  list->AppendItem(Rec{"r02"});
  EXPECT_EQ(list->FilterState(), FilterState::Unfiltered);
  EXPECT_EQ(list->VisibleLength(), 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"moving 1", "moved 2"}));
}

TEST_F(ListTest, MoveItem) {
  struct Case {
    int from, to;
    std::vector<std::string> order;
    std::string selected;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {2, 0, {"r02", "r00", "r01", "r03", "r04"}, "r02", {"moved 0"}},
      {0, 5, {"r01", "r02", "r03", "r04", "r00"}, "r00", {"moved 4"}},
      {0, 4, {"r01", "r02", "r03", "r04", "r00"}, "r00", {"moved 4"}},
      {1, 3, {"r00", "r02", "r03", "r01", "r04"}, "r01", {"moved 3"}},
      {0, 6, {"r00", "r01", "r02", "r03", "r04"}, "r01", {}},
      {5, 0, {"r00", "r01", "r02", "r03", "r04"}, "r01", {}},
      {-1, 0, {"r00", "r01", "r02", "r03", "r04"}, "r01", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    SetUp();
    build(5);
    list->NextItem();
    list->SetFilter("r0");
    calls.clear();
    list->MoveItem(c.from, c.to);
    EXPECT_EQ(list->FilterState(), FilterState::Unfiltered);
    std::vector<std::string> names;
    for (const auto& r : list->GetItems()) names.push_back(r.name);
    EXPECT_EQ(names, c.order);
    if (c.calls.empty()) {
      EXPECT_EQ(list->GetGlobalIndex(), 0);  // the cleared filter left the first match's index
    } else {
      EXPECT_EQ(selected(), c.selected);
      EXPECT_EQ(focused(), c.selected);
    }
    EXPECT_EQ(calls, c.calls);
    EXPECT_FALSE(list->AutoFocusNewItem);
  }
}

// The player's row stays selected when another row goes.
TEST_F(ListTest, RemoveItem) {
  struct Case {
    std::string name;
    bool infinite;
    int selectedBefore;
    int remove;
    std::string selected;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"before the selection", false, 2, 0, "r02", {"moved 1"}},
      {"after the selection", false, 2, 4, "r02", {"moved 2"}},
      {"the selection", false, 2, 2, "r01", {"moved 1"}},
      {"the selected first", false, 0, 0, "r01", {"moved 0"}},
      {"the selected first, infinite", true, 0, 0, "r04", {"moved 3"}},
      {"the selected last", false, 4, 4, "r03", {"moved 3"}},
      {"outside", false, 2, 5, "r02", {}},
      {"negative", false, 2, -1, "r02", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    list->InfiniteScroll = c.infinite;
    build(5);
    for (int i = 0; i < c.selectedBefore; ++i) press("down");
    calls.clear();
    list->RemoveItem(c.remove);
    EXPECT_EQ(selected(), c.selected);
    EXPECT_EQ(focused(), c.selected);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(ListTest, RemoveItemWithAFilterKeepsTheShownRow) {
  struct Case {
    std::string name;
    bool infinite;
    int downs;  // among the matches xa0 xa1 xa2 xa3
    int remove;
    std::string selected;
  };
  // Rows: r00 xa0 r01 xa1 xa2 r02 xa3
  const Case cases[] = {
      {"a match before", false, 2, 1, "xa2"},     {"a row that does not match", false, 2, 0, "xa2"},
      {"the selection", false, 2, 4, "xa1"},      {"the first match", false, 0, 1, "xa1"},
      {"the first, infinite", true, 0, 1, "xa3"}, {"the last match", false, 3, 6, "xa2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    list->InfiniteScroll = c.infinite;
    list->SetItems({{"r00"}, {"xa0"}, {"r01"}, {"xa1"}, {"xa2"}, {"r02"}, {"xa3"}});
    list->Resize(Size{42, 40});
    list->SetFilter("xa");
    for (int i = 0; i < c.downs; ++i) press("down");
    list->RemoveItem(c.remove);
    EXPECT_EQ(list->FilterState(), FilterState::FilterApplied);
    EXPECT_EQ(selected(), c.selected);
    EXPECT_EQ(focused(), c.selected);
  }
  list->RemoveItem(99);
  list->SetFilter("zzz");
  list->RemoveItem(0);
  EXPECT_EQ(list->GetGlobalIndex(), -1);
  EXPECT_EQ(focused(), "");
}

TEST_F(ListTest, RemovingTheLastRowLeavesAnEmptyList) {
  build(1);
  list->RemoveItem(0);
  EXPECT_EQ(list->Length(), 0);
  EXPECT_EQ(list->GetGlobalIndex(), 0);
  EXPECT_EQ(list->GetSelectedItem(), Rec{});
  EXPECT_THAT(calls, IsEmpty());
}

// A resize changes how many rows a Page holds; the selected match stays the selected row.
TEST_F(ListTest, ResizeWithAFilterKeepsTheSelectedRow) {
  struct Case {
    int downs, contentHeight;
  };
  // 12 matches between other rows: 5 a Page at 20 lines, 2 at 9, 8 at 29.
  const Case cases[] = {{3, 9}, {6, 9}, {4, 29}, {11, 9}, {0, 9}, {7, 29}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.downs << " down, then " << c.contentHeight << " lines");
    SetUp();
    list->SetItems(matchesBetweenOthers());
    list->Resize(Size{42, 22});
    list->SetFilter("xm");
    for (int i = 0; i < c.downs; ++i) press("down");
    const std::string before = selected();
    calls.clear();
    list->Resize(Size{42, c.contentHeight + 2});
    EXPECT_EQ(selected(), before);
    EXPECT_EQ(focused(), before);
    EXPECT_EQ(list->Page(), c.downs / list->pageSize());
    EXPECT_THAT(calls, IsEmpty());
    press("down");  // and moves on from there
    EXPECT_EQ(selected(), fmt::format("xm{:02}", std::min(c.downs + 1, 11)));
  }
}

// A filter typed key by key narrows its last matches; whatever happened to the rows in between,
// it must show what filtering all rows afresh shows.
TEST_F(ListTest, AGrowingFilterMatchesAsAFreshOne) {
  const std::vector<std::string> names = {"Iron Sword", "iron ring", "Ring of Iron", "Sword", "ÉCOLE irs", "irsw",
                                          "straße i",   "Ir_sw",     "xirxsxw",      "IRS",   "sir w"};
  auto fresh = [&](bool fuzzy, const std::string& needle) {
    std::vector<std::string> values;
    for (const Rec& r : list->GetItems()) values.push_back(r.name);
    std::vector<std::string> out;
    for (const auto& f : fuzzy ? FuzzyFilterValues(values, needle) : BasicFilterValues(values, needle)) {
      out.push_back(values[static_cast<std::size_t>(f.Index)]);
    }
    return out;
  };
  auto matched = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < list->VisibleLength(); ++i) {
      out.push_back(selected());
      list->NextItem();
    }
    return out;
  };
  struct Step {
    std::string needle;
    std::function<void()> between;  // done to the rows before the needle is applied
  };
  const std::vector<Step> steps = {
      {"i", nullptr},
      {"ir", nullptr},
      {"irs", [&] { list->SetItem(3, Rec{"IRSW sword"}); }},
      {"irsw", [&] { list->RemoveItem(0); }},
      {"irsw ", [&] { list->InsertItem(2, Rec{"irsw  first"}); }},
      {"IRSW", nullptr},
      {"irs", nullptr},  // shorter: all rows again
      {"ß", nullptr},
      {"ße", nullptr},
  };
  for (const bool fuzzy : {true, false}) {
    SCOPED_TRACE(fuzzy ? "fuzzy" : "basic");
    SetUp();
    list->Filter = fuzzy ? FuzzyFilter<Rec> : BasicFilter<Rec>;
    std::vector<Rec> recs;
    for (const auto& n : names) recs.push_back(Rec{n, 1});
    list->SetItems(recs);
    list->Resize(Size{42, 40});
    for (const auto& step : steps) {
      SCOPED_TRACE(step.needle);
      if (step.between) step.between();
      list->SetFilter(step.needle);
      EXPECT_EQ(matched(), fresh(fuzzy, step.needle));
    }
  }
}

// Rows added at the end show what the list filled with all of them shows: the same page, selection and matches.
TEST_F(ListTest, AppendedRowsShowAsAFreshFill) {
  struct Case {
    const char* name;
    std::string filter;
    int select;  // rows moved down before the rows come
  };
  const Case cases[] = {{"unfiltered", "", 5}, {"filtered", "r1", 3}, {"nothing matched until now", "r25", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto fill = std::make_shared<Probe>(&received);
    auto append = std::make_shared<Probe>(&received);
    for (const auto& l : {fill, append}) {
      l->SetItems(records(20));
      l->Resize(Size{42, 22});
      l->FocusFirst();
      if (!c.filter.empty()) l->SetFilter(c.filter);
      for (int i = 0; i < c.select; ++i) l->NextItem();
    }
    fill->SetItems(records(30));
    const std::vector<Rec> all = records(30);
    append->AppendItems(std::vector<Rec>(all.begin() + 20, all.end()));
    EXPECT_EQ(append->GetItems(), fill->GetItems());
    EXPECT_EQ(append->VisibleLength(), fill->VisibleLength());
    EXPECT_EQ(append->GetGlobalIndex(), fill->GetGlobalIndex());
    EXPECT_EQ(append->Render(), fill->Render());
    append->NextItem();
    fill->NextItem();
    EXPECT_EQ(append->Render(), fill->Render());
  }
}

// Heights are remembered per row: a row that grows changes the paging at the next resize as it does
// in a list built with it.
TEST_F(ListTest, ARowThatChangesItsHeightPagesAsANewList) {
  build(12, 20, 2);
  list->SetItem(5, Rec{"r05", 4});
  list->Resize(Size{42, 22});
  auto fresh = std::make_shared<Probe>(&received);
  std::vector<Rec> recs = records(12, 2);
  recs[5].height = 4;
  fresh->SetItems(recs);
  fresh->Resize(Size{42, 22});
  EXPECT_EQ(list->pageSize(), fresh->pageSize());
  EXPECT_EQ(list->PageCount(), fresh->PageCount());
  list->RemoveItem(5);
  list->Resize(Size{42, 22});
  EXPECT_EQ(list->pageSize(), 8);  // 20 lines less the dots and the filter input, rows 2 high
}

// Rows that all change their height at the same size, those off the page too, page as in a list built with them.
TEST_F(ListTest, RowsThatChangeTheirHeightInPlaceAreMeasuredAgain) {
  for (const auto& [from, to] : {std::pair{6, 2}, std::pair{2, 6}}) {
    SCOPED_TRACE(testing::Message() << from << " -> " << to);
    build(12, 20, from);
    list->SetRowHeights(to);
    list->Resize(Size{42, 22});
    auto fresh = std::make_shared<Probe>(&received);
    fresh->SetItems(records(12, to));
    fresh->Resize(Size{42, 22});
    EXPECT_EQ(list->pageSize(), fresh->pageSize());
    EXPECT_EQ(list->PageCount(), fresh->PageCount());
    EXPECT_EQ(list->GetMinSize(), fresh->GetMinSize());
    EXPECT_EQ(shown().size(), static_cast<std::size_t>(fresh->pageSize()));
  }
}

// A list's minimum is one row at any window size, so its data never raises a screen's minimum (the page dots
// included: at its minimum they sit in the frame's bottom line); it asks for three (all, when it holds fewer), or
// the height it was given to wish for, so a layout's spacers and decoration make way for them. Frame 2, filter 3
// (its box is decoration: 1 in the minimum), dots 1.
TEST_F(ListTest, OneRowAtLeastThreePreferred) {
  struct Case {
    velko::Size window;
    int rows, height, min, preferred;
  };
  const velko::Size kept = velko::WindowSize;
  for (const Case& c : {Case{{80, 24}, 5, 7, 10, 27}, Case{{80, 24}, 2, 7, 10, 19}, Case{{80, 24}, 4, 5, 8, 21},
                        Case{{80, 24}, 12, 3, 6, 15}, Case{{60, 16}, 12, 3, 6, 15}, Case{{200, 60}, 12, 3, 6, 15},
                        Case{{60, 16}, 1, 3, 6, 10}}) {
    SCOPED_TRACE(testing::Message() << c.window.Width << "x" << c.window.Height << ": " << c.rows << " rows of "
                                    << c.height);
    velko::WindowSize = c.window;
    build(c.rows, 20, c.height);
    EXPECT_EQ(list->GetMinSize().Height, c.min);
    EXPECT_EQ(list->GetPreferredSize().Height, c.preferred);
  }
  velko::WindowSize = kept;
}

// A list that takes what its screen leaves asks for every row it holds, whatever fixed wish it was given: the rows
// it cannot use are the layout's to give, and a layout sees it cut only while some row is on another page.
TEST_F(ListTest, AListThatPrefersEveryRowAsksForTheRowsItHolds) {
  const velko::Size kept = velko::WindowSize;
  velko::WindowSize = {80, 24};
  list->SetPreferredSize({40, 80});
  list->PreferEveryRow = true;
  struct Case {
    int rows, height, preferred;
  };
  // Frame 2, filter 3, no dots.
  for (const Case& c : {Case{12, 3, 41}, Case{5, 7, 40}, Case{1, 3, 8}, Case{0, 3, 5}}) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows of " << c.height);
    build(c.rows, 20, c.height);
    EXPECT_EQ(list->GetPreferredSize().Height, c.preferred);
    EXPECT_GE(list->GetPreferredSize().Height, list->GetMinSize().Height);
  }
  velko::WindowSize = kept;
}

TEST(FilterTest, Basic) {
  const std::vector<std::string> values = {"Ärger", "schön", "SCHÖN", "x", "Straße"};
  struct Case {
    std::string needle;
    std::vector<int> indices;
  };
  const Case cases[] = {{"schö", {1, 2}}, {"är", {0}}, {"ÄR", {0}}, {"ße", {4}}, {"sn", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.needle);
    std::vector<int> got;
    for (const auto& f : BasicFilterValues(values, c.needle)) got.push_back(f.Index);
    EXPECT_EQ(got, c.indices);
  }
}

TEST(FilterTest, FuzzyRanksAndKeepsListOrderOnTies) {
  const std::vector<std::string> values = {"axbxc", "abc", "xyz", "ABC", "xabc"};
  std::vector<int> got;
  for (const auto& f : FuzzyFilterValues(values, "abc")) got.push_back(f.Index);
  // The unbroken runs at the start first, in list order; the scattered match last.
  EXPECT_THAT(got, ElementsAre(1, 3, 4, 0));
}

TEST_F(ListTest, TheSelectionScreenFilterMatchesSubstrings) {
  list->Filter = BasicFilter<Rec>;
  build(12);
  list->SetFilter("1");
  EXPECT_THAT(shown(), ElementsAre("r01", "r10", "r11"));
  list->Filter = FuzzyFilter<Rec>;
  list->SetFilter("r1");
  EXPECT_THAT(shown(), ElementsAre("r10", "r11", "r01"));  // the unbroken run ranks first
}

TEST(SimpleListItemTest, RowOfText) {
  auto row = SimpleListItemConstructor("hello");
  row->Resize(Size{12, 10});
  EXPECT_EQ(row->GetSize(), (Size{12, 3}));
  EXPECT_EQ(row->FilterValue(), "hello");
  row->UpdateData("bye");
  EXPECT_EQ(row->GetData(), "bye");
  const std::string out = platform::style::Strip(row->Render());
  EXPECT_EQ(platform::style::Height(out), 3);
  EXPECT_EQ(platform::style::Width(out), 12);
  EXPECT_THAT(out, testing::HasSubstr("bye"));

  // One line whatever the value: a longer one ends in "…" rather than wrap past the row.
  row->UpdateData("a name far wider than the row");
  EXPECT_EQ(platform::style::Strip(row->Render()), "╭──────────╮\n│a name fa…│\n╰──────────╯");

  auto list = New<std::string>(SimpleListItemConstructor);
  list->SetItems({"one", "two"});
  list->Resize(Size{20, 12});
  list->FocusFirst();
  list->NextItem();
  EXPECT_EQ(list->GetSelectedItem(), "two");
  EXPECT_EQ(list->GetItems(), (std::vector<std::string>{"one", "two"}));
}

// A card four lines tall, three without the rule under its header.
class Card : public BaseWidget, public BaseFocusable, public ListItem<Rec>, public Compactable {
 public:
  explicit Card(Rec rec) : BaseFocusable(this), rec(std::move(rec)) {}
  std::string Render() override { return rec.name + (IsCompact() ? "\n\n" : "\n----\n\n"); }
  void Resize(Size s) override { BaseWidget::Resize(Size{s.Width, IsCompact() ? 3 : 4}); }
  [[nodiscard]] std::string FilterValue() const override { return rec.name; }
  [[nodiscard]] Rec GetData() const override { return rec; }
  void UpdateData(Rec r) override { rec = std::move(r); }
  Rec rec;
};

// The rule makes way where the list cannot show one whole card beside its page dots, and comes back where it can:
// the list's height decides, not the window's.
TEST(CompactRowsTest, RowsTakeTheirShortFormOnlyWhereAWholeOneWouldNotFit) {
  struct Case {
    int rows, contentHeight;
    bool compact;
  };
  const Case cases[] = {
      {1, 4, false},                 // one card, no dots: it fits whole
      {1, 3, true},  {2, 5, false},  // a card and the dots
      {2, 4, true},  {5, 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows in " + std::to_string(c.contentHeight));
    auto list = New<Rec>([](const Rec& r) { return std::make_unique<Card>(r); });
    list->SetFilterable(false);
    list->SetItems(records(c.rows));
    list->Resize(Size{20, c.contentHeight + 2});
    EXPECT_EQ(platform::style::Strip(list->Render()).find("----") == std::string::npos, c.compact);
    EXPECT_LE(platform::style::Height(list->Render()), c.contentHeight + 2);
  }
  // A row added to a list of short cards takes their form.
  auto list = New<Rec>([](const Rec& r) { return std::make_unique<Card>(r); });
  list->SetFilterable(false);
  list->SetItems(records(2));
  list->Resize(Size{20, 6});
  list->AppendItem(Rec{"r09"});
  EXPECT_EQ(platform::style::Strip(list->Render()).find("----"), std::string::npos);
}

// A card that counts how often the list measures it, by its name.
class CountedCard : public Card {
 public:
  CountedCard(Rec rec, std::map<std::string, int>* resizes) : Card(std::move(rec)), resizes(resizes) {}
  void Resize(Size s) override {
    ++(*resizes)[rec.name];
    Card::Resize(s);
  }
  std::map<std::string, int>* resizes;
};

// Filling a list measures each row once (the selected one again when it takes the focused frame), also rows
// with a shorter form while they fit whole; a filter measures none.
TEST(CompactRowsTest, FillingMeasuresEachRowOnce) {
  std::map<std::string, int> resizes;
  auto list = New<Rec>([&resizes](const Rec& r) { return std::make_unique<CountedCard>(r, &resizes); });
  list->Resize(Size{20, 40});
  list->SetItems(records(30));
  ASSERT_EQ(resizes.size(), 30u);
  for (const auto& [name, n] : resizes) {
    if (name == "r00") {
      EXPECT_LE(n, 2);
    } else {
      EXPECT_EQ(n, 1) << name;
    }
  }
  resizes.clear();
  list->SetFilter("r1");
  list->SetFilter("r2");
  list->SetFilter("");
  // Only the rows the selection passed through take another frame.
  EXPECT_LE(resizes.size(), 4u);
}

}  // namespace
}  // namespace velko::widget::widgetlist
