#pragma once
// Runs a prompt by itself against the headless PC: the editor is started (with nothing
// to do, so start-up leaves it waiting), then the prompt reads the keys scripted since.
#include <functional>

#include "platform/pc/pc.h"
#include "tests/headless/headless.h"

namespace testing_prompt {

// False when the script ran out before the prompt closed.
inline bool whileAsking(headless::Headless& h, const std::function<void()>& ask) {
    h.start();
    try {
        ask();
        return true;
    } catch (const platform::pc::PowerOff&) {
        return false;
    }
}

}  // namespace testing_prompt
