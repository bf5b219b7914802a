/*
 * Owns the single editor state and a pointer to the machine, which attachMachine must set before
 * machine() or the text accessors are used.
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

std::uint8_t* textBytes() { return textBytesOf(theState.active); }
// The text starts behind the block's front room.
std::uint8_t* textBytesOf(const FileSlot& s) { return theMachine->blocks.address(s.textBlock) + s.front; }

}  // namespace core
