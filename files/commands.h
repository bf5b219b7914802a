#pragma once
// The file commands of the dispatch table: save, new, merge and load.
#include "core/outcome.h"

namespace files {

using core::Outcome;

Outcome saveCommand();
Outcome newFile();
Outcome mergeFile();
Outcome loadCommand();

}  // namespace files
