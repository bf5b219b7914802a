// Still to be built: the key is bound and quietly ignored until then.
#include "files/commands.h"

namespace files {

Outcome loadCommand() { return Outcome::CarryOn; }

}  // namespace files
