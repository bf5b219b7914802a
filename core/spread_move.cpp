#include "core/spread_move.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <thread>

#include "platform/threads_beside.h"

namespace core {
namespace {

// Below this one core moves the bytes as fast as several: they are mostly in the cache.
constexpr std::size_t SPREAD_FROM = std::size_t{32} << 20;
constexpr unsigned MOST_MOVERS = 4;
// Each piece keeps the bytes at its edge aside while the pieces move: at most this many.
constexpr std::size_t MOST_DISTANCE = std::size_t{64} << 10;

}  // namespace

void moveBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
    const bool right = to > from;
    const std::size_t distance = right ? static_cast<std::size_t>(to - from) : static_cast<std::size_t>(from - to);
    const unsigned movers = std::min(MOST_MOVERS, std::thread::hardware_concurrency());
    if (n < SPREAD_FROM || movers < 2 || distance == 0 || distance > MOST_DISTANCE) {
        std::memmove(to, from, n);
        return;
    }
    std::unique_ptr<std::uint8_t[]> aside(new (std::nothrow) std::uint8_t[movers * distance]);
    if (!aside) {
        std::memmove(to, from, n);
        return;
    }
    // The source is cut into pieces, each far longer than the distance. Every piece moves
    // the part of it that lands inside the piece itself; the `distance` bytes at its edge (its
    // end in a move to the right, its start in a move to the left) land in the next piece
    // over, which still reads them. Those edges are put aside first and put in place last.
    const std::size_t piece = n / movers;
    const auto start = [&](unsigned i) { return i == movers ? n : i * piece; };
    for (unsigned i = 0; i < movers; ++i) {
        const std::size_t edge = right ? start(i + 1) - distance : start(i);
        std::memcpy(aside.get() + i * distance, from + edge, distance);
    }
    platform::runSpread(movers, [&](unsigned i) {
        const std::size_t length = start(i + 1) - start(i) - distance;
        if (right)
            std::memmove(to + start(i), from + start(i), length);
        else
            std::memmove(to + start(i) + distance, from + start(i) + distance, length);
    });
    for (unsigned i = 0; i < movers; ++i) {
        const std::size_t edge = right ? start(i + 1) - distance : start(i);
        std::memcpy(to + edge, aside.get() + i * distance, distance);
    }
}

}  // namespace core
