#pragma once
// The text-mode commands of the dispatch table: screen rows and screen columns.
#include "core/outcome.h"

namespace modes {

using core::Outcome;

Outcome rowsCommand();
Outcome columnsCommand();

}  // namespace modes
