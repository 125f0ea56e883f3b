/*
 * Draws the reader's panel for one mail. UpdateData stores the mail and its attachment list. parts
 * builds the money and item lines and, for a mail sent against payment, the lines of the payment
 * asked. draw fits both into the rows the panel has. Render draws first and then passes askShown
 * to tipwell for the pay key. textLines measures the same parts at the content width; framed uses
 * it to record shortfalls, and TextWidget uses it for the preferred height.
 */
#include "widget/maildetailinspect/widget.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/core.h>

#include "internal/helper/format.h"
#include "internal/helper/list.h"
#include "internal/keybind/keybind.h"
#include "internal/theme/theme.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::maildetailinspect {

namespace st = platform::style;
namespace vt = velko::theme;

namespace {

// Wrapped at blanks; a word wider than the panel ends in "…" on its line instead of breaking inside it
// ("attachmen" / "ts").
std::string fitWords(const std::string& text, int width) {
  // A width of 0 or less means no size yet, so the text comes back unwrapped and uncut.
  if (width <= 0) return text;
  const std::string wrapped = st::WordWrap(text, width);
  std::string out;
  // Walks the wrapped text line by line. A line still wider than width after wrapping can only be
  // a single long word, so it is cut instead.
  for (std::size_t start = 0;;) {
    const std::size_t end = wrapped.find('\n', start);
    std::string line = wrapped.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (st::Width(line) > width) line = st::Truncate(line, width, "\u2026");
    // A separator goes before every line but the first, so out never ends in a newline.
    out += (start > 0 ? "\n" : "") + line;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

Widget::Widget() {
  SetStyle(velko::GetTheme()->Style(vt::StyleBlurred));
}

void Widget::UpdateData(std::shared_ptr<const core::data::api::MailBasicResponse> m,
                        const std::vector<core::data::api::MailAttachmentResponse>* a) {
  mail = std::move(m);
  // Without a mail the attachment pointer is dropped too, so parts never reads a list left over
  // from an earlier mail.
  attachments = mail ? a : nullptr;
}

Widget::Parts Widget::parts(int w) const {
  Parts out;
  if (!mail) return out;
  const auto theme = velko::GetTheme();
  const bool hasAttachments = attachments != nullptr && !attachments->empty();
  std::string text;
  // The flag and the money decide the "No attachments" note; the list itself decides which item
  // lines appear below.
  if (!mail->HaveAttachments && mail->MoneyAmount == 0) {
    text = fitWords(quaro::L("No attachments"), w);
  } else {
    if (mail->MoneyAmount > 0) {
      text += theme->Style(vt::StyleName).Render(fmt::format("{} \u01E4", mail->MoneyAmount)) + "\n";
    }
    // The blank line sets the items off from the money line. draw drops it first when rows run
    // short.
    if (hasAttachments) {
      text += "\n";
      for (std::size_t i = 0; i < attachments->size(); ++i) {
        if (i > 0) text += "\n";
        text += fitWords(fmt::format("\u2022 {}x {}", (*attachments)[i].Amount, (*attachments)[i].ItemName), w);
      }
    }
  }
  out.items = internal::helper::SplitLines(text);
  // A mail not sent against payment returns here with ask empty, so AskShown stays true for it.
  if (!mail->IsAgainstPayment) return out;
  // What the sender asks for, under a rule when something stands above it.
  if (!text.empty()) {
    st::Style rule = theme->Style(internal::theme::StyleSubtitleRule);
    if (w > 0) rule.Width(w);
    for (auto& line : internal::helper::SplitLines(rule.Render(""))) out.ask.push_back(std::move(line));
  }
  out.ask.emplace_back();
  st::Style ask;
  if (w > 0) ask.Width(w);
  const std::string asked = ask.Render(internal::helper::WrapKeepingAmounts(
      quaro::Lf("The sender asks you to pay %d %c to access the attachments.", {mail->PaymentAmount, U'\u01E4'}), w));
  for (auto& line : internal::helper::SplitLines(asked)) out.ask.push_back(std::move(line));
  return out;
}

// Counts the lines before any blank lines are dropped, so the preferred height is what draw shows
// when it has rows to spare.
int Widget::textLines() const {
  const Parts p = parts(contentSize.Width);
  return static_cast<int>(p.items.size() + p.ask.size());
}

std::string Widget::Render() {
  // Drawing comes first because it sets askShown.
  std::string drawn = draw();
  // What the sender asks is what the key that pays spends.
  tipwell::NoteAmountDrawn(internal::keybind::KeyP, askShown);
  return drawn;
}

std::string Widget::draw() {
  // Reset on each draw. Without a mail nothing is shown and askShown stays false.
  askShown = false;
  if (!mail) return {};
  const int w = contentSize.Width;
  Parts p = parts(w);
  // A negative content height counts as 0 rows.
  const auto rows = static_cast<std::size_t>(std::max(contentSize.Height, 0));
  auto join = [](const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i > 0 ? "\n" : "") + lines[i];
    return out;
  };
  const st::Style arrow = velko::GetTheme()->Style(vt::StyleSecondary);
  askShown = true;
  // Short of rows, blank lines make way first.
  auto blank = [](const std::string& line) { return st::Strip(line).find_first_not_of(' ') == std::string::npos; };
  // Only lines holding nothing but spaces after stripping are removed. Example: rows 4, items
  // money, blank, one item, and ask rule, blank, two lines. That is 7 lines; without the blanks it
  // is 5, still too many.
  if (size.Height > 0 && w > 0 && p.items.size() + p.ask.size() > rows) {
    std::erase_if(p.items, blank);
    std::erase_if(p.ask, blank);
  }
  if (size.Height > 0 && w > 0 && p.items.size() + p.ask.size() > rows) {
    // Continuing the example, ask takes 3 rows and items keep 4 - 3 = 1, the money line, with the
    // arrow marking the cut.
    if (p.ask.size() <= rows) {
      // Short of rows, the list above gives them up, never what the sender asks to be paid: the key that pays is
      // offered only while its amount is on screen.
      p.items.resize(rows - p.ask.size());
      // With no row left for items, the ask alone is framed, without an arrow.
      if (p.items.empty()) return framed(join(p.ask));
      return framed(internal::helper::OverlayScrollArrows(join(p.items), w, false, true, arrow) + "\n" + join(p.ask));
    }
    // Here ask has more lines than rows, so askShown ends false. Items and ask are then cut
    // together to rows.
    askShown = p.ask.empty();
    std::vector<std::string> all = p.items;
    all.insert(all.end(), p.ask.begin(), p.ask.end());
    all.resize(rows);
    return framed(internal::helper::OverlayScrollArrows(join(all), w, false, true, arrow));
  }
  // Everything fits, or no size is set yet: items then ask, uncut. framed still cuts to the box
  // height.
  std::vector<std::string> all = p.items;
  all.insert(all.end(), p.ask.begin(), p.ask.end());
  return framed(join(all));
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::maildetailinspect
