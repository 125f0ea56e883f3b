// The auction browser's list with 2,000 auctions loaded: filling it, the name search and drawing one
// page (the layout's resize included) must stay well inside a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/auctions.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/auctionlistitem/widget.h"

namespace {

namespace api = core::data::api;
namespace wl = velko::widget::widgetlist;

std::vector<api::AuctionResponse> auctions(int n) {
  static const char* const words[] = {"Iron", "Sword", "Leather", "Boots", "Elder", "Staff", "Copper", "Ore"};
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  std::vector<api::AuctionResponse> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    api::AuctionResponse a;
    a.ID = static_cast<std::uint64_t>(i) + 1;
    a.Item.Name = std::string(words[i % 8]) + " " + words[(i / 8) % 8] + " of the " + words[(i / 64) % 8];
    a.Quantity = i % 50 + 1;
    a.CurrentBid = 10 + i;
    a.DirectBuyPrice = i % 3 == 0 ? 0 : 100 + i;
    a.CurrentBidderName = i % 5 == 0 ? "Brann Oakheart" : "";
    a.SellerName = "Sela Quill";
    a.EndTimestamp.Seconds = now + std::chrono::minutes(37 * i);
    out.push_back(std::move(a));
  }
  return out;
}

std::shared_ptr<wl::Widget<api::AuctionResponse>> list(int n) {
  auto l = wl::New<api::AuctionResponse>(widget::auctionlistitem::Constructor);
  l->SetFilterable(false);
  l->SetItems(auctions(n));
  l->Resize(velko::Size{150, 40});
  l->FocusFirst();
  return l;
}

[[gnu::noinline]] void fillOnce(wl::Widget<api::AuctionResponse>& l, const std::vector<api::AuctionResponse>& records) {
  l.SetItems(records);
}

// Replacing the rows, as page 1 or "load more" does (callgrind: --toggle-collect='*fillOnce*' counts one
// fill per call).
void AuctionSetItems(benchmark::State& state) {
  auto l = list(0);
  const auto records = auctions(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    fillOnce(*l, records);
    benchmark::DoNotOptimize(l->Length());
  }
}
BENCHMARK(AuctionSetItems)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Loading page after page ("load more"), 100 auctions a page, to n rows: what the browser does with each page.
// A list that cannot append rows is filled again with every row loaded so far, as the browser did then.
template <class List>
void loadPage(List& l, const std::vector<api::AuctionResponse>& page) {
  if constexpr (requires { l.AppendItems(page); }) {
    l.AppendItems(page);
  } else {
    std::vector<api::AuctionResponse> rows = l.GetItems();
    rows.insert(rows.end(), page.begin(), page.end());
    l.SetItems(rows);
  }
}

void AuctionLoadPages(benchmark::State& state) {
  const auto records = auctions(static_cast<int>(state.range(0)));
  constexpr std::size_t perPage = 100;
  for (auto _ : state) {
    auto l = list(0);
    for (std::size_t from = 0; from < records.size(); from += perPage) {
      const std::vector<api::AuctionResponse> page(
          records.begin() + static_cast<std::ptrdiff_t>(from),
          records.begin() + static_cast<std::ptrdiff_t>(std::min(records.size(), from + perPage)));
      loadPage(*l, page);
    }
    benchmark::DoNotOptimize(l->Length());
  }
}
BENCHMARK(AuctionLoadPages)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The name search applied to the loaded rows.
void AuctionSearch(benchmark::State& state) {
  auto l = list(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    l->SetFilter("copper ore");
    benchmark::DoNotOptimize(l->VisibleLength());
    l->SetFilter("");
  }
}
BENCHMARK(AuctionSearch)->Arg(2000)->Unit(benchmark::kMillisecond);

// One frame of the list: resized by the layout, then the current page drawn.
void AuctionPageDraw(benchmark::State& state) {
  auto l = list(static_cast<int>(state.range(0)));
  for (int i = 0; i < 1500; ++i) l->NextItem();
  for (auto _ : state) {
    l->Resize(velko::Size{150, 40});
    benchmark::DoNotOptimize(l->Render());
  }
}
BENCHMARK(AuctionPageDraw)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
