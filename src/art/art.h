#pragma once
// The login screen's title banner in large block letters.
#include <array>
#include <map>
#include <string>
#include <string_view>

namespace art {

// One letter of the banner: five lines, top first, all of one width.
using Glyph = std::array<std::string, 5>;

// The letters A-Z, the digits and the space.
const std::map<char32_t, Glyph>& Glyphs();

// Five lines joined by line feeds (none at the end). The text is upper-cased first; characters
// without a glyph are skipped, and every glyph is followed by one blank column.
std::string CreateASCIIArtBrokenTitle(std::string_view text);

}  // namespace art
