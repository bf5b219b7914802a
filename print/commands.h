#pragma once
// Printing and the form feed of the dispatch table.
#include "core/outcome.h"

namespace print {

using core::Outcome;

Outcome printCommand();
Outcome formFeedCommand();

}  // namespace print
