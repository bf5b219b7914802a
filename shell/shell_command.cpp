// Still to be built: the key is bound and quietly ignored until then.
#include "shell/commands.h"

namespace shell {

Outcome dosShellCommand() { return Outcome::CarryOn; }

}  // namespace shell
