#pragma once
// The printer as the editor writes to it: a byte sink that takes one job at a time.
#include <cstddef>
#include <cstdint>

#include "platform/dos_files.h"

namespace platform {

class Printer {
public:
    virtual ~Printer() = default;
    // The bytes exactly, as one job. Device when the printer is not ready (nothing there to
    // take the job, or it refused it): the job may then be sent again whole.
    virtual FileError print(const std::uint8_t* bytes, std::size_t count) = 0;
};

}  // namespace platform
