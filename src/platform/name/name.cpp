/*
 * Prints a name in double quotes, with no escaping.
 */
#include "platform/name/name.h"

#include <ostream>

namespace platform::name {

std::ostream& Print(std::ostream& out, const std::string& name) {
  return out << '"' << name << '"';
}

}  // namespace platform::name
