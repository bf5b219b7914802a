#pragma once
// The printer as the host's print spooler: each job is one run of the spooler command,
// found on the PATH, fed the job's bytes on its standard input.
#include <string>
#include <vector>

#include "platform/concrete_only.h"
#include "platform/printer.h"

namespace platform::host {

class SpoolerPrinter final : public Printer {
public:
    // The spooler's name and arguments: raw bytes, no filtering, to the queue that PRINTER
    // names or the default one, as the spooler itself reads it.
    explicit SpoolerPrinter(std::vector<std::string> command = {"lpr", "-l"})
        : command_(std::move(command)) {}

    // Device unless the spooler could be started, took every byte and ended with success.
    // The spooler is fed as fast as it reads and watched meanwhile, so that one which
    // ends without reading all never leaves the editor waiting on a full pipe. It runs in
    // a session of its own with its output thrown away: it neither reads the terminal nor
    // writes over the editor's screen.
    FileError print(const std::uint8_t* bytes, std::size_t count) override;

private:
    std::vector<std::string> command_;
};

}  // namespace platform::host
