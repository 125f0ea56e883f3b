// Alone in its file: a test build of the client links its own definition of the version instead, and
// the linker then never takes this one from the library.
#include <string_view>

#include "internal/updater/updater.h"

namespace internal::updater {

constinit const std::string_view ClientVersion = "1.2.3";

}  // namespace internal::updater
