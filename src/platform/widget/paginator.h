#pragma once
// A page counter for paged lists: which page is shown, how many items fit on one and how the
// pages are drawn (one dot per page, or "page/total").
#include <string>
#include <utility>

#include "platform/key/key.h"
#include "platform/runtime/msg.h"

namespace platform::widget {

enum class PaginatorType { Arabic, Dots };

struct PaginatorKeyMap {
  key::Binding PrevPage;
  key::Binding NextPage;
};

// "pgup"/"left"/"h" and "pgdown"/"right"/"l".
PaginatorKeyMap DefaultPaginatorKeyMap();

class Paginator {
 public:
  PaginatorType Type = PaginatorType::Dots;
  int Page = 0;  // from 0
  int PerPage = 1;
  int TotalPages = 1;
  std::string ActiveDot = "•";
  std::string InactiveDot = "○";
  PaginatorKeyMap KeyMap = DefaultPaginatorKeyMap();

  // Sets TotalPages from an item count (rounded up); a count below 1 leaves it unchanged.
  // Returns the resulting page count.
  int SetTotalPages(int items);
  // Items shown on the current page out of totalItems; never negative.
  [[nodiscard]] int ItemsOnPage(int totalItems) const;
  // The half-open range [start, end) of the current page within a list of the given length.
  [[nodiscard]] std::pair<int, int> GetSliceBounds(int length) const;
  void PrevPage();
  void NextPage();
  [[nodiscard]] bool OnFirstPage() const;
  [[nodiscard]] bool OnLastPage() const;

  // Turns the key map's keys into page moves; never returns a command.
  runtime::Cmd Update(const runtime::Msg& msg);
  [[nodiscard]] std::string View() const;
};

}  // namespace platform::widget
