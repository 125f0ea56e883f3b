#pragma once
// Screens, dialogs and help contexts that only tests register: hosts that a dialog or widget under test
// opens over, and the stand-ins of the screen manager's and help library's own tests. Like the client's,
// they are made by the route table (platform/name lets no one else), as its member Tests.
#include "internal/route/route.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"

// X(constant, name)
#define KESTRUNE_TEST_SCREENS(X) \
  X(A, "a")                      \
  X(B, "b")                      \
  X(Below, "below")              \
  X(Confirm, "confirm")          \
  X(Demo, "demo")                \
  X(Elsewhere, "elsewhere")      \
  X(Form, "form")                \
  X(From, "from")                \
  X(Header, "header")            \
  X(Home, "home")                \
  X(Host, "host")                \
  X(Loud, "loud")                \
  X(Nowhere, "nowhere")          \
  X(Pick, "pick")                \
  X(Prev, "prev")                \
  X(Probe, "probe")              \
  X(Second, "second")            \
  X(Text, "text")

#define KESTRUNE_TEST_DIALOGS(X) \
  X(Confirm, "confirm")          \
  X(Leave, "leave")              \
  X(Logout, "logout")            \
  X(Multi, "multi")              \
  X(None, "none")                \
  X(One, "one")                  \
  X(Pick, "pick")                \
  X(Popup, "popup")              \
  X(Self, "self")                \
  X(Two, "two")

#define KESTRUNE_TEST_HELP_CONTEXTS(X) \
  X(Ctx, "ctx")                        \
  X(DemoForm, "demoForm")              \
  X(DemoHome, "demoHome")              \
  X(DemoSecond, "demoSecond")          \
  X(First, "first")                    \
  X(Nowhere, "nowhere")                \
  X(One, "one")                        \
  X(Other, "other")                    \
  X(Second, "second")                  \
  X(Two, "two")

struct internal::route::Table::Tests {
#define KESTRUNE_TEST_ROUTE(constant, name) static inline const velko::ScreenID constant{name};
  KESTRUNE_TEST_SCREENS(KESTRUNE_TEST_ROUTE)
#undef KESTRUNE_TEST_ROUTE
#define KESTRUNE_TEST_ROUTE(constant, name) static inline const velko::DialogID Dialog##constant{name};
  KESTRUNE_TEST_DIALOGS(KESTRUNE_TEST_ROUTE)
#undef KESTRUNE_TEST_ROUTE
#define KESTRUNE_TEST_ROUTE(constant, name) static inline const tipwell::KeymapContext Help##constant{name};
  KESTRUNE_TEST_HELP_CONTEXTS(KESTRUNE_TEST_ROUTE)
#undef KESTRUNE_TEST_ROUTE
};

namespace testsupport {

using TestRoutes = internal::route::Table::Tests;

// Used like internal::route: testroute::Host, testroute::dialog::Confirm, testroute::help::Ctx.
namespace testroute {
#define KESTRUNE_TEST_ROUTE(constant, name) inline constexpr const auto& constant = TestRoutes::constant;
KESTRUNE_TEST_SCREENS(KESTRUNE_TEST_ROUTE)
#undef KESTRUNE_TEST_ROUTE
namespace dialog {
#define KESTRUNE_TEST_ROUTE(constant, name) inline constexpr const auto& constant = TestRoutes::Dialog##constant;
KESTRUNE_TEST_DIALOGS(KESTRUNE_TEST_ROUTE)
#undef KESTRUNE_TEST_ROUTE
}  // namespace dialog
namespace help {
#define KESTRUNE_TEST_ROUTE(constant, name) inline constexpr const auto& constant = TestRoutes::Help##constant;
KESTRUNE_TEST_HELP_CONTEXTS(KESTRUNE_TEST_ROUTE)
#undef KESTRUNE_TEST_ROUTE
}  // namespace help
}  // namespace testroute

}  // namespace testsupport
