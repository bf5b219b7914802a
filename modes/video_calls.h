#pragma once
// The video BIOS calls the text modes make, and the conventional memory their real-mode
// buffers live in.
#include <cstdint>
#include <optional>

#include "platform/machine.h"

namespace modes {

platform::Registers videoCall(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                              std::uint16_t dx = 0);

// A block of conventional memory, released when it goes out of scope.
class DosBuffer {
public:
    explicit DosBuffer(std::uint16_t paragraphs);
    ~DosBuffer();
    DosBuffer(const DosBuffer&) = delete;
    DosBuffer& operator=(const DosBuffer&) = delete;
    explicit operator bool() const { return segment_.has_value(); }
    std::uint16_t segment() const { return *segment_; }
    platform::Linear linear() const { return static_cast<platform::Linear>(*segment_) << 4; }

private:
    std::optional<std::uint16_t> segment_;
};

}  // namespace modes
