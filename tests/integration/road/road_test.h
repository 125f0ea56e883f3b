#pragma once
// The road into the game on the harness: login, account creation, character selection and creation,
// each real, the screens they lead to as recorders; nobody logged in, a 130x50 window.
#include <nlohmann/json.hpp>

#include "internal/config/config.h"
#include "internal/context/context.h"
#include "internal/session/session.h"
#include "support/harness.h"

namespace roadtest {

namespace rt = platform::runtime;
namespace config = internal::config;
namespace ctx = internal::context;
using nlohmann::json;
using testsupport::Recorder;

class RoadTest : public testsupport::Harness {
 protected:
  void SetUp() override {
    Harness::SetUp();
    if (HasFatalFailure()) return;
    SetWindowSize(130, 50);
  }
};

}  // namespace roadtest
