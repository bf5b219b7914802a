#pragma once
// Finding a byte pattern in a stretch of text, exactly or with the letters A–Z and a–z
// taken as equal.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace search {

using Bytes = std::span<const std::uint8_t>;

// Size of the scratch block of a case-ignoring search: the folded pattern and the folded
// window of text behind it.
inline constexpr std::size_t FOLD_BLOCK = 65536;
inline constexpr std::size_t FOLD_WINDOW = 65535;

// A copy with 'A'..'Z' turned into 'a'..'z', every other byte as it is: the one fold of a
// case-ignoring search.
void foldCopy(std::uint8_t* to, const std::uint8_t* from, std::size_t n);

// Offset in the stretch of the pattern's first occurrence; every start from 0 to
// size − pattern size is tried. An empty pattern is never found.
std::optional<std::size_t> findBytes(Bytes pattern, Bytes stretch);

// The same with 'A'..'Z' folded to 'a'..'z' on both sides (bytes of 80h and above match
// only themselves). Folds a copy of up to 64 KB of text at a time in the scratch block,
// windows overlapping by pattern size − 1, so one fold pass and one exact search serve a
// whole window.
std::optional<std::size_t> findBytesFolded(Bytes pattern, Bytes stretch,
                                           std::span<std::uint8_t, FOLD_BLOCK> scratch);
// The same with a scratch block of its own for this search; no block, no hit.
std::optional<std::size_t> findBytesFolded(Bytes pattern, Bytes stretch);

}  // namespace search
