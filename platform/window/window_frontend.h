#pragma once
// What the program uses of the window frontend, which lives in a module of its own
// (vek-window.so) with SDL2 and the desktop's libraries behind it. The program loads it only
// when --window asks for it: a run in a terminal never maps those libraries.
#include <memory>
#include <string>

#include "platform/concrete_only.h"
#include "platform/pc/frontend.h"

namespace platform::window {

class WindowFrontend : public pc::Frontend {
public:
    // SDL's video started, the window opened at the PC's mode. False with the reason when
    // there is no display to open it on.
    virtual bool start(pc::Pc& pc, std::string& error) = 0;
    virtual void finish(pc::Pc& pc) = 0;
    // SIGTERM when the run was ended from outside (a signal, or the window closed again
    // while QUIT's questions waited), else 0.
    virtual int endingSignal() const = 0;
};

// The module's one entry point, by this name: a new window frontend, not started.
using NewWindowFrontend = WindowFrontend* (*)();
inline constexpr const char* NEW_WINDOW_FRONTEND = "vekNewWindowFrontend";

// The window frontend from the module beside the program (a build tree) or in its
// installed place; null, with the reason, when it cannot be loaded.
std::unique_ptr<WindowFrontend> loadWindowFrontend(std::string& error);

}  // namespace platform::window
