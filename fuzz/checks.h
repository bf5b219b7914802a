#pragma once
// The checks behind the fuzz targets, one per target: each takes any bytes and stops the
// program (abort) when what it checks does not hold. The libFuzzer targets call them, and
// so do the plain tests, on every input that ever found a fault (fuzz/cases/).
#include <cstddef>
#include <cstdint>

namespace fuzz {

// The terminal's key decoder: bytes in, keys out, fed whole and in pieces.
void checkKeyDecoder(const std::uint8_t* data, std::size_t size);
// The line rules against a reading of the text one byte at a time.
void checkLineRules(const std::uint8_t* data, std::size_t size);
// The whole editor through the headless frontend: a text, a screen, keys; the invariants
// checked after every key. Returns the number of keys the session struck.
std::size_t checkEditor(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
