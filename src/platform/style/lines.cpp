/*
 * Keeps the first rows lines of a text, cutting just before the line feed that ends the last kept
 * line.
 */
#include "platform/style/lines.h"

namespace platform::style {

std::string FirstLines(std::string_view text, int rows) {
  if (rows < 1) return std::string(text);
  std::size_t end = 0;
  for (int line = 0; line < rows; ++line) {
    // Each search starts past the previous line feed; with fewer feeds than rows the whole text is
    // returned. Example: "a\nb\nc" with rows 2 finds feeds at 1 and 3, giving "a\nb".
    end = text.find('\n', line == 0 ? 0 : end + 1);
    if (end == std::string_view::npos) return std::string(text);
  }
  return std::string(text.substr(0, end));
}

}  // namespace platform::style
