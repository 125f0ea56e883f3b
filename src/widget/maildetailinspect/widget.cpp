#include "widget/maildetailinspect/widget.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/core.h>

#include "internal/helper/format.h"
#include "internal/theme/theme.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::maildetailinspect {

namespace st = platform::style;
namespace vt = velko::theme;

namespace {

// Wrapped at blanks; a word wider than the panel ends in "…" on its line instead of breaking inside it
// ("attachmen" / "ts").
std::string fitWords(const std::string& text, int width) {
  if (width <= 0) return text;
  const std::string wrapped = st::WordWrap(text, width);
  std::string out;
  for (std::size_t start = 0;;) {
    const std::size_t end = wrapped.find('\n', start);
    std::string line = wrapped.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (st::Width(line) > width) line = st::Truncate(line, width, "\u2026");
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
  attachments = mail ? a : nullptr;
}

std::string Widget::Render() {
  if (!mail) {
    renderedLines = 1;
    return {};
  }
  const auto theme = velko::GetTheme();
  const int w = contentSize.Width;
  const bool hasAttachments = attachments != nullptr && !attachments->empty();
  std::string text;
  if (!mail->HaveAttachments && mail->MoneyAmount == 0) {
    text = fitWords(quaro::L("No attachments"), w);
  } else {
    if (mail->MoneyAmount > 0) {
      text += theme->Style(vt::StyleName).Render(fmt::format("{} \u01E4", mail->MoneyAmount)) + "\n";
    }
    if (hasAttachments) {
      text += "\n";
      for (std::size_t i = 0; i < attachments->size(); ++i) {
        if (i > 0) text += "\n";
        text += fitWords(fmt::format("\u2022 {}x {}", (*attachments)[i].Amount, (*attachments)[i].ItemName), w);
      }
    }
    if (!text.empty() && mail->IsAgainstPayment) {
      st::Style rule = theme->Style(internal::theme::StyleSubtitleRule);
      if (w > 0) rule.Width(w);
      text.append("\n").append(rule.Render(""));
    }
    if (mail->IsAgainstPayment) {
      st::Style ask;
      if (w > 0) ask.Width(w);
      text += "\n\n" + ask.Render(internal::helper::WrapKeepingAmounts(
                           quaro::Lf("The sender asks you to pay %d %c to access the attachments.",
                                     {mail->PaymentAmount, U'\u01E4'}),
                           w));
    }
  }
  return framed(text);
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::maildetailinspect
