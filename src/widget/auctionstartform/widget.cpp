/*
 * The form for putting an item up for auction. It holds the item button, which opens a picker
 * through OpenPicker, the quantity and unit-price inputs, read-only stack totals, a duration
 * selector and a status line. Each Update first handles the picker's exit, then passes the message
 * to the focus manager and re-reads every input into data. It then recomputes the stack totals and
 * asks the server for an estimate only when the inputs pass every check and differ from the last
 * request. Reset restores the defaults, and Init runs it before filling the captions.
 */
#include "widget/auctionstartform/widget.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "core/request/request.h"
#include "internal/helper/format.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/theme/theme.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/layout/horizontal.h"
#include "velko/screen.h"

namespace widget::auctionstartform {

namespace api = core::data::api;
namespace rt = platform::runtime;
namespace kb = internal::keybind;
namespace sm = velko::widget::statusmessage;
namespace st = platform::style;

namespace {

// The middle one of the three durations loadDurations offers (48, 72, 96); Reset selects it.
constexpr std::int64_t defaultDuration = 72;

// Compares the fields the form sets, so updateEstimation can skip a request whose inputs match the
// last one sent.
bool sameBody(const api::AuctionStartBody& a, const api::AuctionStartBody& b) {
  return a.ItemID == b.ItemID && a.TotalQuantity == b.TotalQuantity && a.StackSize == b.StackSize &&
         a.UnitStartBid == b.UnitStartBid && a.UnitDirectBuyPrice == b.UnitDirectBuyPrice && a.Duration == b.Duration;
}

// Money inputs show the currency sign as their prompt, as the two read-only totals do.
std::shared_ptr<velko::widget::textinput::Widget> numberInput(bool money) {
  auto input = velko::widget::textinput::New();
  input->Validate = internal::helper::NumericalValidate;
  if (money) input->Prompt = "\u01E4";
  return input;
}

}  // namespace

// Examples: "+12" gives 12, "-5" gives -5, "" or "-" gives 0, "1a" gives 0. The sign is stripped
// and only '-' put back because from_chars takes no leading '+'. After the digit check, from_chars
// can fail only by range.
std::int64_t ReadNumber(const std::string& text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return 0;
  for (char c : digits)
    if (c < '0' || c > '9') return 0;
  std::string signedText(negative ? "-" : "");
  signedText += digits;
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
  // A too-long entry saturates instead of turning into 0. For example, a unit price of
  // 99999999999999999999 becomes the int64 maximum, so with a stack of 2 autoCalculateFields
  // overflows and the status says the amount is too large.
  if (ec == std::errc::result_out_of_range) {
    return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  }
  return ec == std::errc() ? value : 0;
}

Widget::Widget()
    : BaseFocusable(this),
      btSelectItem(button::New("")),
      lblTotalSellQty(velko::widget::label::New("")),
      lblStackSize(velko::widget::label::New("")),
      tiTotalSellQty(numberInput(false)),
      tiSellStackSize(numberInput(false)),
      lblStartPrice(velko::widget::label::New("")),
      tiUnitStartPrice(numberInput(true)),
      tiStackStartPrice(velko::widget::textinput::New()),
      lblBuyPrice(velko::widget::label::New("")),
      tiUnitBuyPrice(numberInput(true)),
      tiStackBuyPrice(velko::widget::textinput::New()),
      mvsDuration(multivalueselector::New<api::AuctionDuration>()),
      lblUnit(velko::widget::label::New("")),
      lblStack(velko::widget::label::New("")),
      statusMessage(velko::widget::statusmessage::New()) {
  // Without a host-supplied OpenPicker the click yields no command.
  btSelectItem->OnClickedCallback = [this]() -> rt::Cmd { return OpenPicker ? OpenPicker() : rt::Cmd{}; };
  btSelectItem->OnFocusCallback = [] { tipwell::SetKeybindVisible(kb::Space, true); };
  btSelectItem->OnBlurCallback = [] { tipwell::SetKeybindVisible(kb::Space, false); };
  // Starts the button, like the duration selector below, in its unfocused state.
  btSelectItem->OnBlur();
  // The stack totals are computed by autoCalculateFields and are left out of the focus list, so
  // Tab never reaches them.
  for (auto* readOnly : {tiStackStartPrice.get(), tiStackBuyPrice.get()}) {
    readOnly->Prompt = "\u01E4";
    internal::theme::SetUnfocusableTextinputStyle(*readOnly);
  }
  mvsDuration->OnBlur();
  // Tab order; FocusFirst in Reset lands on the item button.
  focusManager.SetWidgets({btSelectItem.get(), tiTotalSellQty.get(), tiSellStackSize.get(), tiUnitStartPrice.get(),
                           tiUnitBuyPrice.get(), mvsDuration.get()});
  namespace vl = velko::layout;
  // The left captions keep their last column blank: cut, one would run into the next ("(max: 1)Stack size").
  for (const auto& left : {lblTotalSellQty, lblUnit}) {
    platform::style::Style style = left->GetStyle();
    style.PaddingRight(1);
    left->SetStyle(style);
  }
  // The one headings row is placed in the layout above both price rows.
  auto headings = vl::NewHBoxGrowLayout(0, 0, lblUnit, lblStack);
  auto quantityLabels = vl::NewHBoxGrowLayout(0, 0, lblTotalSellQty, lblStackSize);
  const auto blank = velko::NewBlankLine();
  // In a short window the spacing, then the fields' boxes make way, the item button's first: it grows back after
  // them. Every caption, control and the status stay.
  btSelectItem->SetRegrowTurn(1);
  layout = vl::NewMaxWidthVBoxLayout(
      0, btSelectItem, quantityLabels, vl::NewHBoxGrowLayout(0, 0, tiTotalSellQty, tiSellStackSize), lblStartPrice,
      headings, vl::NewHBoxGrowLayout(0, 0, tiUnitStartPrice, tiStackStartPrice), lblBuyPrice, headings,
      vl::NewHBoxGrowLayout(0, 0, tiUnitBuyPrice, tiStackBuyPrice), mvsDuration, blank, statusMessage);
  // Reset calls FocusFirst, so it must come after SetWidgets. updateData then makes data mirror
  // the inputs before the first render.
  Reset();
  updateData();
  (void)autoCalculateFields();
}

// With ItemID 0 after Reset, the estimation below shows "Please select an item" unless an input
// holds an error.
rt::Cmd Widget::Init() {
  Reset();
  tiTotalSellQty->Placeholder = quaro::L("Total quantity to sell");
  tiSellStackSize->Placeholder = quaro::L("Size of one stack");
  tiUnitStartPrice->Placeholder = quaro::L("Unit start price");
  tiUnitBuyPrice->Placeholder = quaro::L("Unit buy price");
  lblTotalSellQty->SetValue(quaro::L("Total quantity to sell"));
  lblStackSize->SetValue(quaro::L("Stack size"));
  lblStartPrice->SetValue(quaro::L("Start price"));
  lblBuyPrice->SetValue(quaro::L("Buy price"));
  lblUnit->SetValue(quaro::L("Unit"));
  lblStack->SetValue(quaro::L("Total"));
  updateEstimation(true);
  return {};
}

// statusText keeps the text even when the message is cleared, in which case it is empty.
void Widget::setStatus(std::string text, sm::MessageType kind) {
  statusText = text;
  if (kind == sm::MessageNone) {
    statusMessage->Reset();
  } else {
    statusMessage->SetMessage(std::move(text), kind);
  }
}

// Clearing lastAsked makes the next valid input send a request again.
void Widget::Reset() {
  setStatus("", sm::MessageNone);
  focusManager.FocusFirst();
  data = api::AuctionStartBody{};
  data.Duration.Value = defaultDuration;
  itemName.clear();
  estimate.reset();
  lastAsked.reset();
  btSelectItem->SetLabel(quaro::L("Select Item"));
  for (auto* input : {tiTotalSellQty.get(), tiSellStackSize.get(), tiUnitStartPrice.get(), tiUnitBuyPrice.get()}) {
    input->SetValue("0");
  }
  loadDurations();
  mvsDuration->SetSelectedValue(data.Duration);
  (void)autoCalculateFields();
}

// Offers 48, 72 and 96, each keyed by its rendered text.
void Widget::loadDurations() {
  std::vector<std::string> keys;
  std::map<std::string, api::AuctionDuration> values;
  for (int i = 0; i < 3; ++i) {
    api::AuctionDuration duration{48 + 24 * i};
    keys.push_back(duration.RenderValue());
    values.emplace(duration.RenderValue(), duration);
  }
  mvsDuration->SetValues(std::move(keys), std::move(values));
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  // A Param without a StackResponse, as when the picker is left without a choice, leaves the item
  // unchanged.
  if (const auto* exit = rt::As<velko::DialogExitMsg>(msg); exit != nullptr && exit->DialogID == ItemPickerDialogID) {
    if (const auto* stack = std::any_cast<api::StackResponse>(&exit->Param)) itemSelected(*stack);
    tipwell::SwitchToPreviousContext();
    // The switch cleared the key help's changes; the item button still has the focus.
    tipwell::SetKeybindVisible(kb::Space, btSelectItem->IsFocused());
  }
  // Runs after every message, so each keystroke re-reads all inputs and may trigger a new
  // estimate.
  rt::Cmd cmd = focusManager.Update(msg);
  updateData();
  return cmd;
}

void Widget::updateData() {
  data.TotalQuantity = ReadNumber(tiTotalSellQty->Value());
  data.StackSize = ReadNumber(tiSellStackSize->Value());
  data.UnitStartBid = ReadNumber(tiUnitStartPrice->Value());
  data.UnitDirectBuyPrice = ReadNumber(tiUnitBuyPrice->Value());
  data.Duration = mvsDuration->GetSelectedValue();
  updateEstimation(autoCalculateFields());
}

// Example: unit start 25 and stack 20 show 500. An overflowing product shows "-" and makes the
// result false.
bool Widget::autoCalculateFields() {
  std::int64_t start = 0;
  std::int64_t buy = 0;
  const bool startFits = !__builtin_mul_overflow(data.UnitStartBid, data.StackSize, &start);
  const bool buyFits = !__builtin_mul_overflow(data.UnitDirectBuyPrice, data.StackSize, &buy);
  tiStackStartPrice->SetValue(startFits ? std::to_string(start) : "-");
  tiStackBuyPrice->SetValue(buyFits ? std::to_string(buy) : "-");
  return startFits && buyFits;
}

// The first failing check sets the status. Each failure clears estimate and lastAsked, so fixing
// the input asks the server again.
void Widget::updateEstimation(bool pricesFit) {
  // An input that is not all digits (a sign included) never reaches the server.
  for (auto* input : {tiTotalSellQty.get(), tiSellStackSize.get(), tiUnitStartPrice.get(), tiUnitBuyPrice.get()}) {
    if (input->Err) {
      estimate.reset();
      lastAsked.reset();
      setStatus(*input->Err, sm::MessageError);
      return;
    }
  }
  if (data.ItemID == 0) {
    estimate.reset();
    lastAsked.reset();
    setStatus(quaro::L("Please select an item"), sm::MessageInfo);
    return;
  }
  if (data.TotalQuantity <= 0 || data.StackSize <= 0) {
    estimate.reset();
    lastAsked.reset();
    setStatus(quaro::L("Please enter valid quantities"), sm::MessageWarning);
    return;
  }
  if (data.UnitStartBid <= 0) {
    estimate.reset();
    lastAsked.reset();
    setStatus(quaro::L("Unit start price is mandatory"), sm::MessageWarning);
    return;
  }
  if (!pricesFit) {
    estimate.reset();
    lastAsked.reset();
    setStatus(quaro::L("The amount is too large"), sm::MessageError);
    return;
  }
  // The same inputs as last time keep the answer they had.
  if (lastAsked && sameBody(*lastAsked, data)) return;
  // Set before the request, so a failed request is not repeated for the same inputs until one of
  // them changes.
  lastAsked = data;
  estimate.reset();
  auto plan = internal::helper::FetchSuccess(core::request::AuctionEstimate(data));
  if (!plan) {
    setStatus(plan.error().Text, sm::MessageError);
    return;
  }
  estimate = *plan;
  // Records which body the estimate belongs to.
  estimated = data;
  setStatus(quaro::Format("%d %s | %d %s | %c%d %s",
                          {plan->RequestedAuctions, quaro::L("requested auction(s)"), plan->Auctions,
                           quaro::L("auction(s) will be created"), U'\u01E4', plan->TotalTax, quaro::L("total tax")}),
            sm::MessageInfo);
}

// Fills suggested values from the chosen stack; updateData in Update then reads them in.
void Widget::itemSelected(const api::StackResponse& stack) {
  data.ItemID = stack.ItemID;
  itemName = stack.Item.Name;
  btSelectItem->SetLabel(itemName);
  const std::int64_t price = stack.Item.SellPrice;
  tiTotalSellQty->SetValue(std::to_string(stack.Count));
  tiSellStackSize->SetValue(std::to_string(stack.Item.MaxStackCount));
  // Example: a sell price of 100 suggests 80 to start and 100 to buy. Any price of 21 or less
  // starts at 1, so the start bid is never zero or negative.
  tiUnitStartPrice->SetValue(std::to_string(price > 21 ? price - 20 : 1));
  tiUnitBuyPrice->SetValue(std::to_string(price));
  // The limits stay whole in a narrow column: the caption before them is cut instead.
  lblStackSize->SetValue(quaro::L("Stack size"), quaro::Lf("%s (max: %d)", {"", stack.Item.MaxStackCount}));
  lblTotalSellQty->SetValue(quaro::L("Total quantity to sell"), quaro::Lf("%s (max: %d)", {"", stack.Count}));
}

void Widget::Resize(velko::Size size) {
  // The width first, as the heights follow it; never taller than all of it, a tall window leaves the
  // rest to the host.
  BaseWidget::Resize(size);
  // The first layout pass sets the width, and the preferred height depends on that width, so the
  // layout is resized again after the height may shrink. Example: a preferred height of 20 in a
  // 30-line window gives 20.
  layout->Resize(contentSize);
  if (const int all = GetPreferredSize().Height; size.Height > all) BaseWidget::Resize(velko::Size{size.Width, all});
  layout->Resize(contentSize);
}

// Width 1: the width is left to the host, and GetNeededWidth reports what fits whole.
velko::Size Widget::GetMinSize() const {
  return velko::Size{1, layout->GetMinSize().Height + style.GetVerticalFrameSize()};
}

velko::Size Widget::GetPreferredSize() const {
  return velko::Size{1, layout->GetPreferredSize().Height + style.GetVerticalFrameSize()};
}

int Widget::GetPreferredContentHeight() const {
  return layout->GetPreferredContentHeight() + style.GetVerticalFrameSize();
}

int Widget::GetNeededWidth() const {
  return style.GetHorizontalFrameSize() + layout->GetNeededWidth();
}

velko::Heights Widget::HeightsAt(int width) const {
  // The frame is subtracted from the width and clamped at 0, then added back to each height.
  velko::Heights h = layout->HeightsAt(std::max(width - style.GetHorizontalFrameSize(), 0));
  const int frame = style.GetVerticalFrameSize();
  return {h.min + frame, h.preferred + frame, h.content + frame};
}

std::string Widget::Render() {
  st::Style frame = style;
  frame.Width(contentSize.Width).Height(contentSize.Height);
  // Keeps the layout matched to the current content size before drawing.
  layout->Resize(contentSize);
  return frame.Render(layout->Render());
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::auctionstartform
