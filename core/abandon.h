#pragma once
// The one way out of a command that cannot finish: thrown where the user refuses to retry
// a failed device, caught only by the main loop, which goes on with its next pass.
namespace core {
struct Abandon {};
}  // namespace core
