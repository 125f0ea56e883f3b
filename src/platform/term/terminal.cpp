#include "platform/term/restore.h"

namespace platform::term {

void RestoreTerminal() {}

}  // namespace platform::term
