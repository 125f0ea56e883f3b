#pragma once
// Cutting a block of text to a number of rows.
#include <string>
#include <string_view>

namespace platform::style {

// The first rows lines of text; all of it for rows below 1.
std::string FirstLines(std::string_view text, int rows);

}  // namespace platform::style
