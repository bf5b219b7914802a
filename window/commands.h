#pragma once
// The window command of the dispatch table: the full or the split view of the two files.
#include "core/outcome.h"

namespace window {

using core::Outcome;

Outcome windowCommand();

}  // namespace window
