// Any bytes as the release manifest: decoding must never crash, every text it keeps must be clean, and
// the notes must draw at any width without crashing. The first byte picks the width.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/clean_check.h"
#include "internal/updater/updater.h"

namespace {

namespace updater = internal::updater;

void check(std::string_view s) {
  if (!fuzz::IsClean(s)) std::abort();
}

void checkSpans(const std::vector<updater::Span>& spans) {
  for (const auto& s : spans) {
    check(s.Text);
    check(s.Href);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  auto manifest = updater::detail::DecodeManifest(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  if (!manifest) return 0;
  check(manifest->Version);
  if (manifest->File) {
    check(manifest->File->URL);
    check(manifest->File->SHA256);
    check(manifest->File->Filename);
  }
  for (const auto& b : manifest->NotesBlocks) {
    check(b.Type);
    checkSpans(b.Spans);
    for (const auto& item : b.Items) checkSpans(item.Spans);
    for (const auto& line : b.Lines) check(line);
  }
  (void)updater::RenderNotes(manifest->NotesBlocks, static_cast<int>(data[0]) - 8);
  return 0;
}
