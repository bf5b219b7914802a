// A subsystem that reaches into a sibling: the layer check must refuse it.
#include "core/outcome.h"
#include "files/commands.h"
#include "prompt/prompt_line.h"
