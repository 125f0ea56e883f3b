// Any bytes, split into reads anywhere and with silences anywhere, must decode without a crash,
// a hang or unbounded buffering.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/term/keydecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::term::KeyDecoder;
  KeyDecoder decoder;
  std::vector<platform::term::Input> out;
  KeyDecoder::Clock::time_point now{};
  std::size_t i = 0;
  // Each chunk starts with a control byte: the low bits give the chunk length, the high bits the
  // silence before it.
  while (i < size) {
    std::uint8_t ctl = data[i++];
    std::size_t len = (ctl & 0x1f) + 1;
    if (len > size - i) len = size - i;
    now += std::chrono::milliseconds((ctl >> 5) * 20);
    decoder.Expire(now, out);
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + i), len), now, out);
    i += len;
  }
  now += std::chrono::seconds(10);
  decoder.Expire(now, out);
  if (decoder.Deadline().has_value()) std::abort();  // everything must settle
  for (const auto& in : out) {
    if (in.Type == platform::term::Input::Kind::Key && in.Text.empty()) std::abort();
    if (in.Type == platform::term::Input::Kind::Paste && in.Text.size() > KeyDecoder::MaxPaste) std::abort();
  }
  return 0;
}
