// Commands whose own work is still to come. Each is bound in the dispatch table and
// carries on without touching anything, so its key is quietly ignored until then.
#include "core/commands.h"

namespace core {
namespace {
Outcome notYet() { return Outcome::CarryOn; }
}  // namespace

Outcome windowCommand() { return notYet(); }
Outcome rowsCommand() { return notYet(); }
Outcome columnsCommand() { return notYet(); }
Outcome loadCommand() { return notYet(); }

}  // namespace core
