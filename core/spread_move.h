#pragma once
// The one move of the text's bytes an edit makes. A long move by a short distance (a key
// typed near the start of a large text) is spread over a few threads, each moving a piece of
// its own: memory moves faster by several cores than by one.
#include <cstddef>
#include <cstdint>

namespace core {

// As memmove: the n bytes at `from` end up at `to`, the two ranges may overlap.
void moveBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t n);

}  // namespace core
