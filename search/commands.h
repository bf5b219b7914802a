#pragma once
// The search commands of the dispatch table.
#include "core/outcome.h"

namespace search {

using core::Outcome;

Outcome findCommand();
Outcome nextCommand();
Outcome replaceCommand();

}  // namespace search
