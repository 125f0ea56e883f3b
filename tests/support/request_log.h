#pragma once

// The fake game server's request log as JSON.
#include <nlohmann/json.hpp>

#include "support/fakeserver_process.h"

namespace testsupport {

// The requests the server received since its last reset or clear, in order; empty when the log does
// not parse.
inline nlohmann::json RequestLog(FakeServerProcess& server) {
  nlohmann::json j = nlohmann::json::parse(server.Requests(), nullptr, false);
  return j.is_array() ? j : nlohmann::json::array();
}

}  // namespace testsupport
