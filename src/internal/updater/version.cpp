// Alone in its file: a test build of the client links its own definition of the version instead, and
// the linker then never takes this one from the library.
#include <string_view>

#include "internal/updater/updater.h"

#ifndef KESTRUNE_VERSION
#define KESTRUNE_VERSION "1.2.3"
#endif

namespace internal::updater {

constinit const std::string_view ClientVersion = KESTRUNE_VERSION;

}  // namespace internal::updater
