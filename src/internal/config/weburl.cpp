#include <string>

#include "internal/config/config.h"

#ifndef KESTRUNE_WEB_URL
#define KESTRUNE_WEB_URL "https://www.kestrune.example"
#endif

namespace internal::config {

std::string WebURL = KESTRUNE_WEB_URL;

}  // namespace internal::config
