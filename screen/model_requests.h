#pragma once
// The screen carries out what the model asks of the display (core/display.h).
namespace screen {

// Installs the drawing routines behind the model's requests; start-up calls it once.
void serveModelRequests();

}  // namespace screen
