// The host's file service opens for reading only what is a regular file, and finds that
// out before it opens anything: an open is felt at the other end of a FIFO (a waiting
// writer would be let through into a pipe with no reader), and at a device.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/host/dos_files.h"
#include "tests/files/scratch_dir.h"
#include "tests/files/waiting_writer.h"

namespace {

using filetest::ScratchDir;
using platform::FileError;

TEST(NonRegularFiles, OnlyRegularFilesAreOpenedForReading) {
    ScratchDir dir;
    filetest::writeFile(dir / "plain", "text");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_symlink(dir / "plain", dir / "link to plain");
    std::filesystem::create_symlink(dir / "fifo", dir / "link to fifo");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir / "socket";
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    filetest::WaitingWriter writer(dir / "fifo", dir / "done");
    ASSERT_TRUE(writer.stillWaiting());

    const struct {
        std::string name;
        FileError expected;
    } cases[] = {
        {dir / "plain", FileError::None},
        {dir / "link to plain", FileError::None},
        {dir / "fifo", FileError::NotAFile},
        {dir / "link to fifo", FileError::NotAFile},
        {dir / "socket", FileError::NotAFile},
        {"/dev/null", FileError::NotAFile},
        {dir / "sub", FileError::AccessDenied},
        {dir / "missing", FileError::FileNotFound},
    };
    platform::host::HostDosFiles files;
    for (const auto& c : cases) {
        const auto opened = files.openForReading(c.name);
        EXPECT_EQ(opened.error, c.expected) << c.name;
        if (opened.ok()) files.close(opened.value);
    }
    EXPECT_TRUE(writer.stillWaiting()) << "the FIFO was opened";
    ::close(sock);
}

}  // namespace
