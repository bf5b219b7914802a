#pragma once
// The status line of the active window: the file name and the cursor's line and column.
namespace screen {

void drawStatusName();
void drawStatusPosition();
// The name when it is due, then the position numbers when they moved.
void refreshStatus();

}  // namespace screen
