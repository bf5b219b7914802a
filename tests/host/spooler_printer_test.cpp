// The print spooler as the printer: a job reaches it whole and only a spooler that took it
// all and ended well counts as printed; one that is missing, fails, is killed or stops
// reading is not ready, and none of them leaves the editor waiting for ever.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/host/spooler_printer.h"
#include "tests/files/scratch_dir.h"

namespace {

using platform::FileError;
using platform::host::SpoolerPrinter;

const std::uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

TEST(SpoolerPrinter, OnlyASpoolerThatTookEveryByteAndEndedWellHasPrinted) {
    filetest::ScratchDir dir;
    const std::string job = dir / "job";
    const std::string big = filetest::patterned(3 * 65535 + 10);
    const struct {
        const char* what;
        std::string script;  // the spooler's body; $J names the file for what it read
        std::string bytes;
        FileError expected;
        bool recorded;  // the job file holds the bytes afterwards
    } cases[] = {
        {"takes all", "cat > \"$J\"", filetest::everyByte(), FileError::None, true},
        {"takes a long job slowly", "sleep 0.3; cat > \"$J\"", big, FileError::None, true},
        {"fails after taking all", "cat > \"$J\"; exit 1", "x", FileError::Device, true},
        {"ends well without reading a long job", "exit 0", big, FileError::Device, false},
        {"refuses at once", "exit 2", big, FileError::Device, false},
        {"is killed", "kill -9 $$", "x", FileError::Device, false},
        {"closes its input and goes on", "exec 0<&-; sleep 0.2", big, FileError::Device, false},
    };
    for (const auto& c : cases) {
        ::unlink(job.c_str());
        const std::string spooler = dir / "spooler";
        filetest::writeFile(spooler, "#!/bin/sh\nJ=" + job + "\n" + c.script + "\n");
        ::chmod(spooler.c_str(), 0755);
        SpoolerPrinter printer({spooler});
        EXPECT_EQ(printer.print(bytesOf(c.bytes), c.bytes.size()), c.expected) << c.what;
        if (c.recorded) {
            EXPECT_TRUE(filetest::readFile(job) == c.bytes) << c.what;
        }
    }
}

TEST(SpoolerPrinter, ASpoolerThatIsNotThereIsNotReady) {
    SpoolerPrinter printer({"/nonexistent/lpr", "-l"});
    const std::string bytes = "x";
    EXPECT_EQ(printer.print(bytesOf(bytes), 1), FileError::Device);
}

TEST(SpoolerPrinter, TheSpoolerGetsItsArgumentsAndNeitherTheTerminalNorAWayOntoTheScreen) {
    filetest::ScratchDir dir;
    const std::string spooler = dir / "spooler";
    // Its arguments, where its output goes, and whether it has a controlling terminal.
    filetest::writeFile(spooler, "#!/bin/sh\n"
                                 "cat > /dev/null\n"
                                 "out=$(readlink /proc/$$/fd/1 /proc/$$/fd/2)\n"
                                 "{ echo \"$@\"; echo \"$out\";\n"
                                 "  if (exec 3</dev/tty) 2>/dev/null; then echo tty; else echo no tty; fi;\n"
                                 "} > " + (dir / "seen") + "\n");
    ::chmod(spooler.c_str(), 0755);
    SpoolerPrinter printer({spooler, "-l"});
    const std::string bytes = "page";
    ASSERT_EQ(printer.print(bytesOf(bytes), bytes.size()), FileError::None);
    EXPECT_EQ(filetest::readFile(dir / "seen"), "-l\n/dev/null\n/dev/null\nno tty\n");
}

}  // namespace
