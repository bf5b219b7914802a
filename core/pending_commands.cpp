// Commands whose own work is still to come. Each is bound in the dispatch table and
// carries on without touching anything, so its key is quietly ignored until then.
#include "core/commands.h"

namespace core {
namespace {
Outcome notYet() { return Outcome::CarryOn; }
}  // namespace

Outcome undoDelete() { return notYet(); }
Outcome toggleMark() { return notYet(); }
Outcome cutBlock() { return notYet(); }
Outcome copyBlock() { return notYet(); }
Outcome pasteClipboard() { return notYet(); }
Outcome deleteToLineEnd() { return notYet(); }
Outcome deleteLine() { return notYet(); }
Outcome undeleteLine() { return notYet(); }
Outcome upperCase() { return notYet(); }
Outcome lowerCase() { return notYet(); }
Outcome pushBookmark() { return notYet(); }
Outcome popBookmark() { return notYet(); }
Outcome windowCommand() { return notYet(); }
Outcome rowsCommand() { return notYet(); }
Outcome columnsCommand() { return notYet(); }
Outcome printCommand() { return notYet(); }
Outcome formFeedCommand() { return notYet(); }
Outcome dosShellCommand() { return notYet(); }
Outcome findCommand() { return notYet(); }
Outcome nextCommand() { return notYet(); }
Outcome replaceCommand() { return notYet(); }
Outcome loadCommand() { return notYet(); }

}  // namespace core
