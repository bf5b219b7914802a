#pragma once
// A device that fails under a file or printer call gets the user's word: try the call
// again, or give the command up. The question is critErrQuestion of the editor state.
#include "platform/machine.h"

namespace prompt {

// Asks critErrQuestion on the prompt line (the function-key bar is not marked for drawing
// again). Y: " Working" is shown and the caller repeats its call. N or Ctrl-C: the
// command is abandoned (core::Abandon, caught by the main loop); the state stays as the
// command left it, and what it held is given back on the way out.
void askRetryOrAbandon();

// While one lives a failing device asks nothing: the call fails as any other failure does.
// For work done when no one is left to answer (the texts kept after a hang-up).
class NothingAsked {
public:
    NothingAsked();
    ~NothingAsked();
    NothingAsked(const NothingAsked&) = delete;
    NothingAsked& operator=(const NothingAsked&) = delete;

private:
    bool before_;
};

// The machine's file services with the question asked whenever a call fails at the
// device, and the call repeated after Y. While a command is being abandoned, its clean-up
// calls are not asked about again: they fail quietly.
class RetryingFiles final : public platform::DosFiles {
public:
    explicit RetryingFiles(platform::DosFiles& host) : host_(host) {}

    platform::FileResult<platform::FileHandle> openForReading(const std::string& name) override;
    platform::FileResult<std::uint64_t> fileSize(platform::FileHandle file) override;
    platform::FileResult<std::size_t> read(platform::FileHandle file, std::uint8_t* into,
                                           std::size_t count) override;
    platform::FileResult<platform::FileHandle> create(const std::string& name) override;
    platform::FileResult<platform::FileHandle> createNew(const std::string& name) override;
    platform::FileResult<platform::TemporaryFile> createTemporaryBeside(const std::string& beside) override;
    void removeStaleTemporaries(const std::string& beside) override;
    platform::FileResult<std::size_t> write(platform::FileHandle file, const std::uint8_t* from,
                                            std::size_t count) override;
    platform::FileError setPermissions(platform::FileHandle file, const platform::FileInfo& like) override;
    platform::FileResult<platform::FileInfo> attributesOf(platform::FileHandle file) override;
    std::uint32_t newFileMode() override;
    platform::FileError flush(platform::FileHandle file) override;
    void close(platform::FileHandle file) override;
    platform::FileError flushDirectoryOf(const std::string& name) override;
    platform::FileResult<platform::FileInfo> attributes(const std::string& name) override;
    platform::FileError mayWrite(const std::string& name) override;
    platform::FileError link(const std::string& existing, const std::string& newName) override;
    platform::FileError remove(const std::string& name) override;
    platform::FileError rename(const std::string& from, const std::string& to) override;
    platform::FileResult<std::string> resolveLinks(const std::string& name) override;
    platform::FileResult<std::string> currentDirectory() override;
    platform::FileResult<std::string> resolveDirectory(const std::string& directory) override;
    platform::FileResult<std::uint64_t> freeSpace(const std::string& name) override;
    platform::FileResult<std::string> keepingDirectory() override;
    platform::FileResult<std::string> homeDirectory() override;
    std::size_t pathLimit() const override;
    platform::FileResult<std::vector<std::string>> findNames(const std::string& directory,
                                                             const std::string& pattern) override;

private:
    platform::DosFiles& host_;
};

// The printer likewise: a job the printer was not ready for is sent again whole after Y.
class RetryingPrinter final : public platform::Printer {
public:
    explicit RetryingPrinter(platform::Printer& host) : host_(host) {}
    platform::FileError print(const std::uint8_t* bytes, std::size_t count) override;

private:
    platform::Printer& host_;
};

// A machine whose files and printer ask before they give up; the rest is the machine's.
class AskingMachine {
public:
    explicit AskingMachine(const platform::Machine& m)
        : files_(m.files), printer_(m.printer),
          machine_{m.memory, m.ports, m.bios, m.blocks, files_, m.programs, printer_} {}
    AskingMachine(const AskingMachine&) = delete;
    AskingMachine& operator=(const AskingMachine&) = delete;
    platform::Machine& machine() { return machine_; }

private:
    RetryingFiles files_;
    RetryingPrinter printer_;
    platform::Machine machine_;
};

}  // namespace prompt
