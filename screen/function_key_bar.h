#pragma once
// The bottom row: the labels of F1 to F10 for the shift keys held, and " Working".
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/bios_data.h"

namespace screen {

// The groups of the bar, by the shift key held; each shows F1 to F10.
enum Group { PLAIN, SHIFT, CTRL, ALT };
// Scan code of F1 in each group; F2 to F10 follow it.
inline constexpr std::array<std::uint8_t, 4> F1_SCAN = {
    platform::scan::F1, platform::scan::SHIFT_F1, platform::scan::CTRL_F1, platform::scan::ALT_F1};
// A key without a command shows blanks of this width, so that each group's labels add up
// to 50 characters and the bar, key names included, to 80.
inline constexpr std::array<std::array<int, 10>, 4> BLANK_WIDTH = {{
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {5, 5, 5, 5, 5, 4, 0, 4, 5, 0},
    {5, 4, 5, 0, 0, 0, 0, 0, 5, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
}};
inline constexpr int GROUP_WIDTH = 50;

// The label of a key as the bar shows it; empty for a key without one.
using LabelOf = std::string_view (*)(std::uint8_t scanCode);
// The labels live with the commands in the dispatch table, a layer above the screen; the
// table hands its reader down at start-up. Until then the bar shows blanks.
void setLabelSource(LabelOf labelOf);

void drawFunctionKeyBar();
void showWorking();

}  // namespace screen
