// Still to be built: the key is bound and quietly ignored until then.
#include "window/commands.h"

namespace window {

Outcome windowCommand() { return Outcome::CarryOn; }

}  // namespace window
