#pragma once
// What the activity and recipe rows share: the record's name over its description, and the row's two
// halves, the left one aligned left and the right one aligned right.
#include <string>

#include "platform/style/style.h"

namespace widget::listitemcolumns {

struct Columns {
  platform::style::Style Left;
  platform::style::Style Right;
};

// The first half takes the odd cell.
Columns Split(int width);

// The name in the theme's name style over the description in its secondary style.
std::string NameOverDescription(const std::string& name, const std::string& description);

}  // namespace widget::listitemcolumns
