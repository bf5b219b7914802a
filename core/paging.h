#pragma once
// Line counting after a jump.
namespace core {
// Adds the line ends of [countFrom, countFrom + countLength) to lineNumber.
void countLines();
}  // namespace core
