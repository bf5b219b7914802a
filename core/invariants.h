#pragma once
// What holds after every key. Checked in debug and test builds; a break stops the program
// with the state that broke it.
namespace core {
void checkInvariants();
}  // namespace core
