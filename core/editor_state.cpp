/*
 * Holds the one editor record and a pointer to the machine; attachMachine comes before machine()
 * or textBytes(), since the pointer starts null.
 */
#include "core/editor_state.h"

namespace core {
namespace {
EditorState theState;
platform::Machine* theMachine = nullptr;
}  // namespace

EditorState& ed() { return theState; }
FileSlot& slot() { return theState.active; }
platform::Machine& machine() { return *theMachine; }
void attachMachine(platform::Machine& m) { theMachine = &m; }

std::uint8_t* textBytes() { return theMachine->blocks.address(theState.active.textBlock); }

}  // namespace core
