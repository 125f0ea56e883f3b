// Must not build: a typed request is made only by the request builders (core/request), so no request can
// claim a record its result holder does not decode.
#include <utility>

#include "platform/http/http.h"

struct Version {};

platform::http::TypedRequest<Version> Claim(platform::http::Request req) {
  return platform::http::TypedRequest<Version>{std::move(req)};
}
