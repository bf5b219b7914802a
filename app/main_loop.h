#pragma once
// Start-up and the main loop: read a key, hand it out, let the display catch up.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "platform/machine.h"

namespace app {

// What the command line asks of start-up.
struct StartUpRequest {
    // The first is loaded into the active slot, a second into the other; an empty name
    // names no file.
    std::vector<std::string> fileNames;
    // The line break of new and empty texts, the start-up text's among them.
    core::LineBreak newTexts = core::LineBreak::Cr;
    // The characters of new and empty texts (UTF-8 with --lf).
    core::Charset newTextCharacters = core::Charset::Cp437;
    // --utf8 or --cp437: the characters of the files named; none: decided from their bytes.
    std::optional<core::Charset> namedFileCharacters;
};

// Runs once: sets the editor up on the machine, loads the files named on the command
// line and runs the main loop. Returns when the program is to end; the caller writes the
// exit banner.
void startUp(platform::Machine& m, const StartUpRequest& request);
// Returns when QUIT has been confirmed. Entering it again goes on at the top of a pass.
// first, when given, runs before the first pass under the same rule as a command: when
// it is abandoned, the loop goes on with the state it left.
void mainLoop(const std::function<void()>& first = {});

}  // namespace app
