/*
 * Turns decoded release-note blocks into terminal lines styled from the current theme. RenderNotes
 * walks the blocks in order, puts a blank line between them and picks a layout from each block's
 * Type string: underlined and plain headings, indented code, bulleted or numbered lists, barred
 * quotes, and wrapped paragraphs for anything else. Inline spans are flattened to styled text by
 * RenderSpans and split into lines by WrapStyled. RenderList builds on both, adding a marker and a
 * hanging indent to each item.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "internal/updater/updater.h"
#include "platform/style/style.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace internal::updater {

namespace st = platform::style;

namespace {

// RenderNotes never lays out narrower than this, so a tiny or negative width still leaves room for
// markers and the quote bar.
constexpr int MinWidth = 20;

// Zero or negative n gives an empty string.
std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

// Manifest indents are arbitrary 64-bit values, and clamping bounds both the padding (at most 16
// spaces) and the counter vector: -3 gives 0 and 40 gives 8.
int detail::ClampIndent(std::int64_t indent) {
  return static_cast<int>(std::clamp<std::int64_t>(indent, 0, 8));
}

std::string detail::SpansText(const std::vector<Span>& spans) {
  std::string out;
  for (const auto& s : spans) out += s.Text;
  return out;
}

std::string detail::RenderSpans(const std::vector<Span>& spans) {
  std::string out;
  for (const auto& s : spans) {
    // A span with an address shows it after the text, e.g. text "guide" becomes "guide (address)".
    const std::string text = s.Href.empty() ? s.Text : fmt::format("{} ({})", s.Text, s.Href);
    st::Style look;
    look.Bold(s.Bold).Italic(s.Italic).Underline(s.Underline).Strikethrough(s.Strike);
    out += look.Render(text);
  }
  return out;
}

std::vector<std::string> detail::WrapStyled(const std::string& text, int width) {
  // The width is raised to 1 so that a list item whose prefix fills the line still wraps instead
  // of passing zero or a negative width.
  const std::string wrapped = st::WordWrap(text, std::max(width, 1));
  std::vector<std::string> lines;
  std::size_t pos = 0;
  // Empty pieces are kept: an empty string yields one empty line and a trailing newline yields a
  // trailing empty line.
  while (true) {
    const auto nl = wrapped.find('\n', pos);
    lines.push_back(wrapped.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return lines;
}

std::vector<std::string> detail::RenderList(int width, const Block& block) {
  std::vector<std::string> lines;
  // One running number per indent level, used only for ordered lists.
  std::vector<int> counters;
  for (const auto& item : block.Items) {
    const int level = detail::ClampIndent(item.Indent);
    const std::string pad(static_cast<std::size_t>(level) * 2, ' ');
    std::string marker = "\u2022 ";
    if (block.Ordered) {
      // Levels 0, 1, 1, 0, 1 are numbered 1, 1, 2, 2, 1, because the resize below drops the deeper
      // counters whenever a shallower item appears.
      if (counters.size() < static_cast<std::size_t>(level) + 1)
        counters.resize(static_cast<std::size_t>(level) + 1, 0);
      ++counters[static_cast<std::size_t>(level)];
      marker = fmt::format("{}. ", counters[static_cast<std::size_t>(level)]);
      // A deeper level starts again at 1 the next time it is used.
      counters.resize(static_cast<std::size_t>(level) + 1);
    }
    const std::string first = pad + marker;
    // Continuation lines align under the text after the marker, measured in display width because
    // the bullet is several bytes.
    const std::string rest = pad + std::string(static_cast<std::size_t>(st::Width(marker)), ' ');
    // The text width excludes the prefix: at width 20, a level-2 item marked "3. " has a 7-column
    // prefix and wraps at 13.
    const auto wrapped = detail::WrapStyled(detail::RenderSpans(item.Spans), width - st::Width(first));
    for (std::size_t i = 0; i < wrapped.size(); ++i) lines.push_back((i == 0 ? first : rest) + wrapped[i]);
  }
  return lines;
}

std::vector<std::string> RenderNotes(const std::vector<Block>& blocks, int width) {
  std::vector<std::string> lines;
  // No blocks give no lines at all rather than a lone blank line.
  if (blocks.empty()) return lines;
  const int w = std::max(width, MinWidth);
  const auto theme = velko::GetTheme();
  const st::Style title = theme->Style(velko::theme::StyleTitle);
  const st::Style name = theme->Style(velko::theme::StyleName);
  const st::Style secondary = theme->Style(velko::theme::StyleSecondary);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    if (i > 0) lines.emplace_back();
    if (b.Type == "h2") {
      const std::string t = detail::SpansText(b.Spans);
      lines.push_back(title.Render(t));
      // The rule is as wide as the displayed title text.
      lines.push_back(title.Render(repeat("\u2500", st::Width(t))));
    } else if (b.Type == "h3") {
      lines.push_back(name.Render(detail::SpansText(b.Spans)));
    } else if (b.Type == "code") {
      // Code lines are neither wrapped nor taken from spans.
      for (const auto& l : b.Lines) lines.push_back(secondary.Render("  " + l));
    } else if (b.Type == "list") {
      for (auto& l : detail::RenderList(w, b)) lines.push_back(std::move(l));
    } else if (b.Type == "quote") {
      // Two columns are kept for the bar prefix.
      for (const auto& l : detail::WrapStyled(detail::RenderSpans(b.Spans), w - 2))
        lines.push_back(secondary.Render("\u2502 ") + l);
    } else {
      // Paragraphs and any unknown or empty type land here.
      for (auto& l : detail::WrapStyled(detail::RenderSpans(b.Spans), w)) lines.push_back(std::move(l));
    }
  }
  return lines;
}

}  // namespace internal::updater
