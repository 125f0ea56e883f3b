#include "platform/runtime/renderer.h"

#include <fmt/core.h>

#include "platform/style/style.h"
#include "platform/term/terminal.h"

namespace platform::runtime {

namespace {

// Attributes are reset before a line is cleared: an erase paints with the current background.
constexpr std::string_view kResetAndClearLine = "\x1b[0m\x1b[2K";

void moveTo(std::string& out, std::size_t row) {
  fmt::format_to(std::back_inserter(out), "\x1b[{};1H", row + 1);
}

}  // namespace

Frame MakeFrame(std::string_view view, int width, int height, const Frame* last) {
  Frame f;
  f.Width = width;
  f.Height = height;
  bool reuse = last != nullptr && last->Width == width;
  std::size_t start = 0;
  while (height > 0 && f.Lines.size() < static_cast<std::size_t>(height)) {
    std::size_t end = view.find('\n', start);
    std::string_view raw = view.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::size_t i = f.Lines.size();
    if (reuse && i < last->Raw.size() && last->Raw[i] == raw) {
      f.Lines.push_back(last->Lines[i]);
    } else if (width <= 0) {
      f.Lines.emplace_back();
    } else {
      f.Lines.push_back(style::Truncate(raw, width));
    }
    f.Raw.emplace_back(raw);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return f;
}

std::string RenderDiff(const Frame* last, const Frame& next) {
  std::string out;
  bool full = last == nullptr || last->Width != next.Width || last->Height != next.Height;
  if (full) {
    out += term::kSyncBegin;
    out += term::kHideCursor;
    out += "\x1b[0m\x1b[H\x1b[2J";
    for (std::size_t i = 0; i < next.Lines.size(); ++i) {
      if (next.Lines[i].empty()) continue;
      moveTo(out, i);
      out += next.Lines[i];
      out += "\x1b[0m";
    }
    out += term::kSyncEnd;
    return out;
  }

  std::size_t rows = std::max(last->Lines.size(), next.Lines.size());
  for (std::size_t i = 0; i < rows; ++i) {
    const std::string* before = i < last->Lines.size() ? &last->Lines[i] : nullptr;
    const std::string* after = i < next.Lines.size() ? &next.Lines[i] : nullptr;
    bool wasBlank = before == nullptr || before->empty();
    bool isBlank = after == nullptr || after->empty();
    if (wasBlank && isBlank) continue;
    if (before != nullptr && after != nullptr && *before == *after) continue;
    if (out.empty()) out += term::kSyncBegin;
    moveTo(out, i);
    out += kResetAndClearLine;
    if (!isBlank) {
      out += *after;
      out += "\x1b[0m";
    }
  }
  if (!out.empty()) out += term::kSyncEnd;
  return out;
}

}  // namespace platform::runtime
