#pragma once
// The character pages, the user settings and the feedback form on the harness, in a 140x60 window;
// each test logs in itself.
#include <nlohmann/json.hpp>

#include "core/data/api/items.h"
#include "internal/config/config.h"
#include "internal/context/context.h"
#include "support/harness.h"

namespace characterpages {

namespace api = core::data::api;
namespace ctx = internal::context;
namespace config = internal::config;
namespace rt = platform::runtime;
using nlohmann::json;
// The neighbours of the screens under test.
using StubScreen = testsupport::Recorder;

class PagesTest : public testsupport::Harness {
 protected:
  void SetUp() override {
    Harness::SetUp();
    if (HasFatalFailure()) return;
    SetWindowSize(140, 60);
  }
};

}  // namespace characterpages
