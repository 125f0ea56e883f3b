// Must not build: a table of a test's own cannot make names; only the route table (internal/route) can.
#include "velko/screen.h"

namespace testsupport {

struct TestRoutes {
  static inline const velko::ScreenID HomeMade{"home-made"};
};

}  // namespace testsupport
