#pragma once
// The host's file services with failures on request: a disk that fills up, a backup that
// cannot be deleted, a medium that stops reading, a size that is not what the file holds.
// Everything not asked to fail goes to the host.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/host/dos_files.h"

namespace filetest {

class FaultyFiles final : public platform::host::HostDosFiles {
public:
    // --- what to fail ----------------------------------------------------------------
    // The free space every file system reports; a file removed adds its size to it.
    std::optional<std::uint64_t> freeBytes;
    std::optional<std::uint64_t> diskFullAfter;   // bytes written in all before writes fail
    bool roomAgainAfterFailure = false;           // the disk full for one write only
    std::set<std::string> undeletable;            // names whose removal is access denied
    bool noTemporaryFiles = false;
    bool noLinks = false;                         // a file system without hard links (FAT)
    bool permissionsRefused = false;              // fchown and fchmod refused (FAT, shares)
    std::function<void()> beforeEachWrite;        // looks at the disk in the middle of a save
    bool readsFail = false;
    bool flushFails = false;
    std::optional<std::int64_t> sizeError;         // fileSize reports the size plus this

    // --- what happened ---------------------------------------------------------------
    std::uint64_t bytesWritten = 0;
    std::vector<std::size_t> readsAsked;
    std::vector<std::size_t> writesAsked;
    std::vector<std::string> renames;              // "from -> to"
    int flushes = 0;

    platform::FileResult<std::uint64_t> fileSize(platform::FileHandle file) override {
        auto r = HostDosFiles::fileSize(file);
        if (r.ok() && sizeError) r.value = static_cast<std::uint64_t>(static_cast<std::int64_t>(r.value) + *sizeError);
        return r;
    }
    platform::FileResult<std::size_t> read(platform::FileHandle file, std::uint8_t* into,
                                           std::size_t count) override {
        readsAsked.push_back(count);
        if (readsFail) return {0, platform::FileError::Device};
        return HostDosFiles::read(file, into, count);
    }
    platform::FileResult<platform::TemporaryFile> createTemporaryBeside(const std::string& beside) override {
        if (noTemporaryFiles) return {{}, platform::FileError::AccessDenied};
        return HostDosFiles::createTemporaryBeside(beside);
    }
    // The write that reaches the limit stores what fits and says so: a short count, as a
    // full disk gives it.
    platform::FileResult<std::size_t> write(platform::FileHandle file, const std::uint8_t* from,
                                            std::size_t count) override {
        writesAsked.push_back(count);
        if (beforeEachWrite) beforeEachWrite();
        std::size_t allowed = count;
        if (diskFullAfter) {
            if (bytesWritten >= *diskFullAfter) {
                if (roomAgainAfterFailure) diskFullAfter.reset();
                return {0, platform::FileError::NoSpace};
            }
            allowed = static_cast<std::size_t>(std::min<std::uint64_t>(count, *diskFullAfter - bytesWritten));
        }
        auto r = HostDosFiles::write(file, from, allowed);
        if (r.ok()) bytesWritten += r.value;
        if (allowed < count && roomAgainAfterFailure) diskFullAfter.reset();
        return r;
    }
    platform::FileError link(const std::string& existing, const std::string& newName) override {
        if (noLinks) return platform::FileError::AccessDenied;
        return HostDosFiles::link(existing, newName);
    }
    platform::FileError setPermissions(platform::FileHandle file, const platform::FileInfo& like) override {
        if (permissionsRefused) return platform::FileError::AccessDenied;
        return HostDosFiles::setPermissions(file, like);
    }
    platform::FileError flush(platform::FileHandle file) override {
        ++flushes;
        if (flushFails) return platform::FileError::Device;
        return HostDosFiles::flush(file);
    }
    platform::FileError remove(const std::string& name) override {
        if (undeletable.count(name) && exists(name)) return platform::FileError::AccessDenied;
        const auto info = HostDosFiles::attributes(name);
        const platform::FileError e = HostDosFiles::remove(name);
        if (e == platform::FileError::None && freeBytes && info.ok()) *freeBytes += info.value.size;
        return e;
    }
    platform::FileError rename(const std::string& from, const std::string& to) override {
        renames.push_back(from + " -> " + to);
        return HostDosFiles::rename(from, to);
    }
    platform::FileResult<std::uint64_t> freeSpace(const std::string& name) override {
        if (freeBytes) return {*freeBytes, platform::FileError::None};
        return HostDosFiles::freeSpace(name);
    }

private:
    static bool exists(const std::string& name);
};

inline bool FaultyFiles::exists(const std::string& name) {
    return ::access(name.c_str(), F_OK) == 0;
}

}  // namespace filetest
