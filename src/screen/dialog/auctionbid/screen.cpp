/*
 * Shows a bid dialog for one auction: a title, an info line with the current bid and the player's
 * money, a numeric field, a status line and key help. The screen keeps a copy of the auction and
 * the money given to New. OnEnter refills the labels and seeds the field. Update checks the field
 * on submit and closes the dialog. OnExit turns the field into the exit value, which Bid reads
 * back from the DialogExitMsg. The submitted flag, cleared on every entry, decides whether OnExit
 * answers the amount or 0.
 */
#include "screen/dialog/auctionbid/screen.h"

#include <any>
#include <charconv>
#include <limits>
#include <memory>
#include <string_view>

#include "internal/helper/format.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/layout/center.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "velko/widget/label/widget.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/textinput/widget.h"
#include "widget/auctiondetails/widget.h"
#include "widget/help/widget.h"

namespace screen::dialog::auctionbid {

namespace rt = platform::runtime;
namespace kb = internal::keybind;
namespace layout = velko::layout;

namespace {

class Screen : public velko::Screen {
 public:
  Screen(std::int64_t money, const core::data::api::AuctionResponse& auction);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // The amount as std::int64_t; 0 when cancelled.
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  std::shared_ptr<velko::widget::label::Widget> title;
  std::shared_ptr<velko::widget::label::Widget> lblInfo;
  std::shared_ptr<velko::widget::textinput::Widget> tiBid;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::Layout> layout;
  core::data::api::AuctionResponse auction;
  std::int64_t money = 0;
  // Set only by a submit that passed the check, so a dialog reopened and then left with "esc"
  // answers 0 again.
  bool submitted = false;
};

}  // namespace

// Strips one leading sign and refuses anything but ASCII digits. It then rebuilds the text with
// only a minus sign, since from_chars takes no plus. For example, "+42" gives 42 and "-7" gives
// -7. An empty text or a lone sign gives none, and so does "12a". A number too large for 64 bits
// also gives none, because from_chars reports an error for it.
std::optional<std::int64_t> ReadAmount(const std::string& text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  std::string signedText(negative ? "-" : "");
  signedText += digits;
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
  if (ec != std::errc() || end != signedText.data() + signedText.size()) return std::nullopt;
  return value;
}

Screen::Screen(std::int64_t m, const core::data::api::AuctionResponse& a)
    : title(widget::auctiondetails::NewTitle()),
      lblInfo(velko::widget::label::New("")),
      tiBid(velko::widget::textinput::New()),
      statusMessage(velko::widget::statusmessage::New()),
      help(widget::help::New()),
      auction(a),
      money(m) {
  const auto theme = velko::GetTheme();
  // ReadAmount still parses the text on submit and on exit, whatever this validator lets through.
  tiBid->Validate = internal::helper::NumericalValidate;
  tiBid->Prompt = "\u01E4";
  layout = layout::NewCenterLayout(
      layout::NewDefinedWidthVerticalLayout(10, theme->Size(internal::theme::SizeMaxContentWidth), velko::Size{10, 4},
                                            title, lblInfo, tiBid, statusMessage, help));
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext(internal::route::help::AuctionBid);
  submitted = false;
  widget::auctiondetails::SetTitle(*title, auction);
  lblInfo->SetValue(quaro::Format("%s %d%c | %s %d%c", {quaro::L("Current bid"), auction.CurrentBid, U'\u01E4',
                                                        quaro::L("You have"), money, U'\u01E4'}));
  // One above the current bid, unless that would leave the 64-bit range.
  const std::int64_t start =
      auction.CurrentBid < std::numeric_limits<std::int64_t>::max() ? auction.CurrentBid + 1 : auction.CurrentBid;
  // A current bid of 500 seeds "501"; the cursor goes to the end, so typing continues the number.
  tiBid->SetValue(std::to_string(start));
  tiBid->CursorEnd();
  tiBid->OnFocus();
  statusMessage->Reset();
  return {};
}

std::any Screen::OnExit() {
  // A cancel answers an int64 0 rather than an empty value, so Bid sees the same type either way.
  if (!submitted) return std::int64_t{0};
  return ReadAmount(tiBid->Value()).value_or(0);
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    // Back is matched before Submit and before the field sees the key, so "esc" never edits the
    // text.
    if (platform::key::Matches(*key, kb::Back)) return velko::CloseDialog();
    if (platform::key::Matches(*key, kb::Submit)) {
      const auto amount = ReadAmount(tiBid->Value());
      // A text that does not parse and a bid not above the current one get the same warning and
      // keep the dialog open. With a current bid of 500, "500" is refused and "501" is accepted.
      if (!amount || *amount <= auction.CurrentBid) {
        statusMessage->SetMessage(quaro::Lf("Your bid must be above %d%c", {auction.CurrentBid, U'\u01E4'}),
                                  velko::widget::statusmessage::MessageWarning);
        return {};
      }
      submitted = true;
      return velko::CloseDialog();
    }
  }
  return tiBid->Update(msg);
}

velko::ScreenPtr New(std::int64_t money, const core::data::api::AuctionResponse& auction) {
  return std::make_shared<Screen>(money, auction);
}

std::int64_t Bid(const velko::DialogExitMsg& exit) {
  // A Param holding anything but an int64 reads as 0, the same as a cancel.
  if (const auto* bid = std::any_cast<std::int64_t>(&exit.Param)) return *bid;
  return 0;
}

}  // namespace screen::dialog::auctionbid
