/*
 * Runs video BIOS calls on a register set and ties DOS memory to an object's lifetime.
 */
#include "modes/video_calls.h"

#include "core/editor_state.h"

namespace modes {

platform::Registers videoCall(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx,
                              std::uint16_t dx) {
    platform::Registers r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    core::machine().bios.video(r);
    return r;
}

DosBuffer::DosBuffer(std::uint16_t paragraphs)
    : segment_(core::machine().bios.allocateDosMemory(paragraphs)) {}

DosBuffer::~DosBuffer() {
    // A failed allocation left no segment, so there is nothing to release.
    if (segment_) core::machine().bios.releaseDosMemory(*segment_);
}

}  // namespace modes
