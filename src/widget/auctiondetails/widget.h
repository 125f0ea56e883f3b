#pragma once
// The terms of one auction as a titled two-column table: current bid, direct-buy price (when there
// is one), current bidder, seller and time left. Display only; the time is taken when the data is set.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/auctions.h"
#include "velko/renderable.h"
#include "velko/widget/label/widget.h"

namespace widget::auctiondetails {

struct Row {
  std::string Label;
  std::string Value;
  bool Highlight = false;  // the value in the name style
  bool Name = false;       // the value is a name, which a narrow table may cut; amounts and times it never does
};

std::vector<Row> BuildRows(const core::data::api::AuctionResponse& auction, std::chrono::system_clock::time_point now);

class Widget : public velko::BaseWidget {
 public:
  Widget() = default;

  void UpdateData(const core::data::api::AuctionResponse& auction);
  [[nodiscard]] const std::vector<Row>& Rows() const { return rows; }

  // Short of rows, the last terms go and the last row shown ends in "↓".
  std::string Render() override;
  // The title and one row inside the frame, however many terms the auction has.
  [[nodiscard]] velko::Size GetMinSize() const override;
  // The host's, when it set one; else the title and every row inside the frame.
  [[nodiscard]] velko::Size GetPreferredSize() const override;
  // Its rows uncut: a dialog's side margins make way for them.
  [[nodiscard]] int GetNeededWidth() const override;

 private:
  [[nodiscard]] int height() const;
  [[nodiscard]] static int titleHeight();
  std::vector<Row> rows;
};

std::shared_ptr<Widget> New();

// An auction dialog's title, "<item> x<quantity>", on one row: in a narrow window the item's name ends in "…" and
// the quantity stays whole.
std::shared_ptr<velko::widget::label::Widget> NewTitle();
void SetTitle(velko::widget::label::Widget& title, const core::data::api::AuctionResponse& auction);

}  // namespace widget::auctiondetails
