#pragma once
// The screen's geometry and attributes, read afresh after anything that may have changed
// the video mode.
namespace screen {

void setupScreen();
// When the text mode changed size under the editor (a frontend that follows its
// terminal), lay the screen out again as after a mode change. Cheap when nothing changed.
// True when it did: the caller must draw the window and place the cursor again.
bool followScreenSize();

}  // namespace screen
