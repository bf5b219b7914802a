// Still to be built: the key is bound and quietly ignored until then.
#include "modes/commands.h"

namespace modes {

Outcome rowsCommand() { return Outcome::CarryOn; }
Outcome columnsCommand() { return Outcome::CarryOn; }

}  // namespace modes
