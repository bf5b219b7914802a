#pragma once
// A run of typed keys carried out with one move of the text: what a paste queues.
#include <cstddef>
#include <cstdint>

namespace core {

// The characters, each as typeChar would take it, one after another. The text, the cursor,
// the window, the line number, the bookmark, the undo count and the flags end exactly as
// typeChar key by key would leave them; the rest of the text moves once instead of once a
// key. When the block cannot grow for the whole run, the keys go in one by one, so that
// those that fit go in as they would have.
void typeRun(const std::uint8_t* codes, std::size_t n);

}  // namespace core
