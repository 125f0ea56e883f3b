/*
 * Does the page arithmetic for paged lists. SetTotalPages derives the page count from an item
 * count and PerPage. GetSliceBounds maps the current Page to a half-open index range. The key
 * moves keep Page between 0 and TotalPages-1. A PerPage below 1 is treated as 1 everywhere.
 */
#include "platform/widget/paginator.h"

#include <algorithm>

#include <fmt/format.h>

namespace platform::widget {
namespace {

using key::Keys;

}  // namespace

PaginatorKeyMap DefaultPaginatorKeyMap() {
  return {
      .PrevPage = Keys({"pgup", "left", "h"}),
      .NextPage = Keys({"pgdown", "right", "l"}),
  };
}

int Paginator::SetTotalPages(int items) {
  if (items < 1) return TotalPages;
  int per = std::max(1, PerPage);
  // This is ceiling division: 25 items at 10 per page give 2 + 1 = 3 pages.
  TotalPages = items / per + (items % per != 0 ? 1 : 0);
  return TotalPages;
}

int Paginator::ItemsOnPage(int totalItems) const {
  if (totalItems <= 0) return 0;
  auto [start, end] = GetSliceBounds(totalItems);
  return end - start;
}

std::pair<int, int> Paginator::GetSliceBounds(int length) const {
  length = std::max(0, length);
  long per = std::max(1, PerPage);
  // The product is taken in long so that a large Page times PerPage cannot overflow int before the
  // clamp. Example: length 25, 10 per page, Page 2 gives [20, 25). A Page past the end gives the
  // empty range [25, 25).
  long start = std::clamp(static_cast<long>(std::max(0, Page)) * per, 0L, static_cast<long>(length));
  long end = std::min(start + per, static_cast<long>(length));
  return {static_cast<int>(start), static_cast<int>(end)};
}

void Paginator::PrevPage() {
  if (Page > 0) --Page;
}

void Paginator::NextPage() {
  // With TotalPages at 0 or 1 there is no next page to move to.
  if (Page < TotalPages - 1) ++Page;
}

bool Paginator::OnFirstPage() const {
  return Page == 0;
}

// With no pages at all the first page is also the last.
bool Paginator::OnLastPage() const {
  return Page >= TotalPages - 1;
}

runtime::Cmd Paginator::Update(const runtime::Msg& msg) {
  const auto* k = runtime::As<runtime::KeyMsg>(msg);
  if (k == nullptr) return {};
  if (key::Matches(*k, KeyMap.NextPage)) {
    NextPage();
  } else if (key::Matches(*k, KeyMap.PrevPage)) {
    PrevPage();
  }
  return {};
}

std::string Paginator::View() const {
  // Page counts from 0, so the second of three pages shows "2/3".
  if (Type == PaginatorType::Arabic) return fmt::format("{}/{}", Page + 1, TotalPages);
  std::string out;
  // One dot per page, with ActiveDot at the current page; no pages draws nothing.
  for (int i = 0; i < TotalPages; ++i) out += i == Page ? ActiveDot : InactiveDot;
  return out;
}

}  // namespace platform::widget
