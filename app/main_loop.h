#pragma once
// Start-up and the main loop: read a key, hand it out, let the display catch up.
#include <optional>
#include <string>

#include "platform/machine.h"

namespace app {

// Runs once: sets the editor up on the machine, loads the file named by the first
// argument and runs the main loop. Returns when the program is to end; the caller writes
// the exit banner.
void startUp(platform::Machine& m, const std::optional<std::string>& firstArgument);
// Returns when QUIT has been confirmed. Entering it again goes on at the top of a pass.
void mainLoop();

}  // namespace app
