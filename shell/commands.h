#pragma once
// The command shell of the dispatch table.
#include "core/outcome.h"

namespace shell {

using core::Outcome;

Outcome dosShellCommand();

}  // namespace shell
