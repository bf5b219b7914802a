#pragma once
// The host's file services with failures on request: a disk that fills up, a backup that
// cannot be deleted, a medium that stops reading, a size that is not what the file holds.
// Everything not asked to fail goes to the host.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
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
    bool freeSpaceUnknown = false;                // a file system that reports no size (/proc)
    std::optional<std::uint64_t> diskFullAfter;   // bytes written in all before writes fail
    bool roomAgainAfterFailure = false;           // the disk full for one write only
    std::set<std::string> undeletable;            // names whose removal is access denied
    bool noTemporaryFiles = false;
    bool noLinks = false;                         // a file system without hard links (FAT)
    bool permissionsRefused = false;              // fchown and fchmod refused (FAT, shares)
    std::function<void()> beforeEachWrite;        // looks at the disk in the middle of a save
    // Reads and flushes that fail as no device failure does: an ordinary error, reported.
    bool readsFail = false;
    bool flushFails = false;
    // A medium that fails (EIO) at the at-th call of one kind (counted from 1) and at the
    // times − 1 calls of that kind after it, tries again included; then it works again.
    enum class Call { Read, Create, CreateTemporary, Write, Flush, Attributes, Remove, ResolveDirectory, FindNames };
    struct DeviceFault {
        Call call;
        int at = 1;
        int times = 1;
    };
    std::optional<DeviceFault> deviceFault;
    std::map<Call, int> calls;                     // calls of each kind so far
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
        if (failsAtDevice(Call::Read)) return {0, platform::FileError::Device};
        if (readsFail) return {0, platform::FileError::Other};
        return HostDosFiles::read(file, into, count);
    }
    platform::FileResult<platform::TemporaryFile> createTemporaryBeside(const std::string& beside) override {
        if (failsAtDevice(Call::CreateTemporary)) return {{}, platform::FileError::Device};
        if (noTemporaryFiles) return {{}, platform::FileError::AccessDenied};
        return HostDosFiles::createTemporaryBeside(beside);
    }
    // The write that reaches the limit stores what fits and says so: a short count, as a
    // full disk gives it.
    platform::FileResult<std::size_t> write(platform::FileHandle file, const std::uint8_t* from,
                                            std::size_t count) override {
        writesAsked.push_back(count);
        if (beforeEachWrite) beforeEachWrite();
        if (failsAtDevice(Call::Write)) return {0, platform::FileError::Device};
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
        if (failsAtDevice(Call::Flush)) return platform::FileError::Device;
        if (flushFails) return platform::FileError::Other;
        return HostDosFiles::flush(file);
    }
    platform::FileResult<platform::FileHandle> create(const std::string& name) override {
        if (failsAtDevice(Call::Create)) return {platform::NO_FILE, platform::FileError::Device};
        return HostDosFiles::create(name);
    }
    platform::FileResult<platform::FileInfo> attributes(const std::string& name) override {
        if (failsAtDevice(Call::Attributes)) return {{}, platform::FileError::Device};
        return HostDosFiles::attributes(name);
    }
    platform::FileError remove(const std::string& name) override {
        if (failsAtDevice(Call::Remove)) return platform::FileError::Device;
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
    platform::FileResult<std::string> resolveDirectory(const std::string& directory) override {
        if (failsAtDevice(Call::ResolveDirectory)) return {{}, platform::FileError::Device};
        return HostDosFiles::resolveDirectory(directory);
    }
    platform::FileResult<std::vector<std::string>> findNames(const std::string& directory,
                                                             const std::string& pattern) override {
        if (failsAtDevice(Call::FindNames)) return {{}, platform::FileError::Device};
        return HostDosFiles::findNames(directory, pattern);
    }
    platform::FileResult<std::uint64_t> freeSpace(const std::string& name) override {
        if (freeSpaceUnknown) return {0, platform::FileError::Other};
        if (freeBytes) return {*freeBytes, platform::FileError::None};
        return HostDosFiles::freeSpace(name);
    }

private:
    static bool exists(const std::string& name);
    bool failsAtDevice(Call call) {
        const int n = ++calls[call];
        return deviceFault && deviceFault->call == call && n >= deviceFault->at &&
               n < deviceFault->at + deviceFault->times;
    }
};

inline bool FaultyFiles::exists(const std::string& name) {
    return ::access(name.c_str(), F_OK) == 0;
}

}  // namespace filetest
