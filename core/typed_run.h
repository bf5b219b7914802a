#pragma once
// A run of typed keys carried out with one move of the text: what a paste queues.
#include <cstddef>
#include <cstdint>

#include "core/keyboard.h"

namespace core {

// The keys, each as a key typed one by one is taken (one with a character of its own by
// typeCharacter, any other by typeChar), one after another. The text, the cursor, the
// window, the line number, the bookmark, the undo count and the flags end exactly as the
// keys one by one would leave them; the text moves once instead of once a key. When the
// block cannot grow for the whole run, the keys go in one by one, so that those that fit
// go in as they would have.
void typeRun(const KeyCode* keys, std::size_t n);
// The same for keys of paste `paste` that each type one ASCII byte by themselves
// (typesPastedByte), given as those bytes.
void typePastedRun(const char* bytes, std::size_t n, std::uint16_t paste);
// One key as typeRun takes it.
void typeKey(const KeyCode& key);

}  // namespace core
