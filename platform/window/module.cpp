// The entry point of the window module (vek-window.so). The PC and the terminal's paste
// reader it uses are the program's own, which exports them.
#include "platform/window/window.h"

extern "C" __attribute__((visibility("default"))) platform::window::WindowFrontend* vekNewWindowFrontend() {
    return new platform::window::Window;
}
