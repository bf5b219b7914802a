#pragma once
// The bottom row: the labels of F1 to F10 for the shift keys held, and " Working".
namespace screen {

void drawFunctionKeyBar();
void showWorking();

}  // namespace screen
