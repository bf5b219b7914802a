/*
 * Holds one set of drawing callbacks; installing another replaces all four together.
 */
#include "core/display.h"

namespace core {
namespace {

void nothing() {}
Display installed{nothing, nothing, nothing, nothing};

}  // namespace

void installDisplay(const Display& d) { installed = d; }
const Display& display() { return installed; }

}  // namespace core
