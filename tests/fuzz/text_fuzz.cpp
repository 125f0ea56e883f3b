// Any bytes as text to clean, split, measure, wrap and cut: nothing may crash, cleaning must leave
// clean text, and wrapped or cut lines must fit the width they were made for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/clean_check.h"
#include "platform/style/style.h"
#include "platform/text/text.h"

namespace {

namespace style = platform::style;

bool linesFit(const std::string& text, int width) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t nl = text.find('\n', start);
    const std::string_view line = std::string_view(text).substr(start, nl == std::string::npos ? nl : nl - start);
    if (style::Width(line) > width) return false;
    if (nl == std::string::npos) return true;
    start = nl + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // Widths from -8 to 119; 0 and below must be accepted too.
  const int width = static_cast<int>(data[0] % 128) - 8;
  const std::string_view raw(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::string clean = platform::text::Clean(raw);
  if (!fuzz::IsClean(clean)) std::abort();
  for (const auto& cluster : platform::text::Graphemes(raw)) {
    const int w = platform::text::GraphemeWidth(cluster);
    if (w < 0 || w > 2) std::abort();
  }
  if (platform::text::StringWidth(clean) < 0) std::abort();

  // Raw bytes may carry escape sequences: the styling functions must cope with them as well.
  for (const std::string_view text : {raw, std::string_view(clean)}) {
    if (style::Width(text) < 0 || style::Height(text) < 1) std::abort();
    (void)style::Strip(text);
    const std::string wrapped = style::Wrap(text, width);
    // A wide character cannot fit a width of 1.
    if (width >= 2 && !linesFit(wrapped, width)) std::abort();
    (void)style::WordWrap(text, width);
    const std::string cut = style::Truncate(text, width, "…");
    if (width >= 1 && !linesFit(cut, width)) std::abort();
    (void)style::Style().Width(width).Padding(1).BorderStyle(style::RoundedBorder()).Render(text);
  }
  return 0;
}
