// The tests check the editor's invariants after every key in every build, not only in one
// built with them: a plain build of the tests checks as much as the test script's.
#include "core/invariants.h"

namespace {
[[maybe_unused]] const bool checked = (core::checkInvariantsAfterEveryKey(true), true);
}  // namespace
