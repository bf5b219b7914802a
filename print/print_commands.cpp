// Still to be built: the key is bound and quietly ignored until then.
#include "print/commands.h"

namespace print {

Outcome printCommand() { return Outcome::CarryOn; }
Outcome formFeedCommand() { return Outcome::CarryOn; }

}  // namespace print
