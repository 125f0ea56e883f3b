// Alone in its file: a test build of the client links its own definition of the web address instead,
// and the linker then never takes this one from the library.
#include <string>

#include "internal/config/config.h"

#ifndef KESTRUNE_WEB_URL
#define KESTRUNE_WEB_URL "https://www.kestrune.example"
#endif

namespace internal::config {

std::string WebURL = KESTRUNE_WEB_URL;

}  // namespace internal::config
