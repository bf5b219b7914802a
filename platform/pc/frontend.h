#pragma once
// A frontend is the monitor, keyboard and mouse attached to the simulated PC.
#include "platform/concrete_only.h"

namespace platform::pc {

class Pc;

class Frontend {
public:
    virtual ~Frontend() = default;
    // Show what the PC's screen holds now. Called when the editor looks at the keyboard,
    // finds no key and something on the screen changed since the last call.
    virtual void present(const Pc& pc) = 0;
    // Wait until something arrives (a key, a shift change, a resize) and feed it to the
    // PC. False when nothing can ever arrive again: the PC then powers off.
    virtual bool waitForInput(Pc& pc) = 0;
    // True while more input is on its way that belongs with what was just fed (the rest
    // of a paste). The PC then shows nothing and waits for it: the editor takes each part
    // as it comes, and the picture is drawn once, when all of it is in.
    virtual bool inputArriving() const { return false; }
    // Whether the editor reads the mouse in the waits that follow: a frontend reports the
    // pointer and buttons only then, and leaves them to the user's own uses otherwise.
    virtual void wantMouse(bool) {}
};

// Thrown out of a BIOS keyboard call when the frontend has no more input to give (the
// keys of a test ran out, the terminal went away). It ends the editor's run wherever it
// stands; whoever started the editor catches it.
struct PowerOff {};

}  // namespace platform::pc
