#pragma once
// The commands of the two-file workspace: QUIT, SWAP and the files label.
#include "core/outcome.h"

namespace app {

using core::Outcome;

Outcome quitEditor();
Outcome swapFiles();
Outcome toggleFilesLabel();

}  // namespace app
