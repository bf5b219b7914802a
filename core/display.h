#pragma once
// The few things the model asks of the display while an edit runs: " Working" before a
// long step, and the window drawn at once where a step needs the picture before it goes on
// (the outgoing file of an exchange keeps the picture it was last drawn with). The model
// names no drawing code; the screen layer installs its routines here at start-up, and
// until then every request does nothing.
namespace core {

struct Display {
    void (*showWorking)();
    void (*redrawWindow)();
    void (*redrawFromCursorLine)();
    void (*drawFunctionKeyBar)();
};

void installDisplay(const Display& d);
const Display& display();

}  // namespace core
