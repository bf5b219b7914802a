#include "modes/mode_fonts.h"

namespace modes {

std::size_t unpackFont(std::span<const std::uint8_t> packed, std::span<std::uint8_t> destination) {
    std::size_t out = 0;
    auto put = [&](std::uint8_t byte, unsigned times) {
        for (unsigned i = 0; i < times && out < destination.size(); ++i) destination[out++] = byte;
    };
    // A short last triple is no triple: it is left out.
    for (std::size_t k = 0; k + 2 < packed.size(); k += 3) {
        put(packed[k], packed[k + 2] >> 4);
        put(packed[k + 1], packed[k + 2] & 0x0F);
    }
    return out;
}

}  // namespace modes
