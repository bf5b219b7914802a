// Print and Form feed against the real print spooler: a print server of the test's own,
// listening on a socket in a scratch folder, with one raw queue whose device writes each
// job to a file. The bytes must arrive there exactly; a queue that does not exist is not
// ready and gets the printer question. Heavy (a server started and stopped): it runs in
// the plain build only, and skips with the reason where the server cannot be had.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/editor_state.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"
#include "tests/host/environment_variable.h"
#include "tests/terminal/tmux_session.h"

extern char** environ;

namespace {

using filetest::readFile;
using filetest::writeFile;
using headless::Headless;
using headless::padded;
using hosttest::EnvironmentVariable;

constexpr const char* CUPSD = "/usr/sbin/cupsd";
constexpr const char* LPADMIN = "/usr/sbin/lpadmin";
constexpr const char* LPR = "/usr/bin/lpr";

// A device that appends each job to the file its URI names: the print server's own file
// device is off by default, and a raw job needs no filter before it.
constexpr const char* FILE_BACKEND =
    "#!/bin/sh\n"
    "if [ $# -eq 0 ]; then echo 'direct vekfile \"Unknown\" \"Each job to a file\"'; exit 0; fi\n"
    "out=${DEVICE_URI#vekfile:}\n"
    "if [ $# -ge 6 ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n";

class PrintServer {
public:
    // Empty when it runs with its queue; else why not.
    std::string start() {
        for (const char* program : {CUPSD, LPADMIN, LPR})
            if (::access(program, X_OK) != 0)
                return std::string(program) + " is not installed (cups-daemon, cups-bsd)";
        // The device runs as the server's unprivileged user, who must reach the folder.
        ::chmod(dir_.path().c_str(), 0755);
        for (const char* sub : {"root", "spool", "tmp", "cache", "state", "log", "bin/backend"})
            std::filesystem::create_directories(dir_ / sub);
        ::chmod((dir_ / "tmp").c_str(), 01777);
        std::filesystem::create_directory_symlink("/usr/lib/cups/daemon", dir_ / "bin/daemon");
        writeFile(dir_ / "bin/backend/vekfile", FILE_BACKEND);
        ::chmod((dir_ / "bin/backend/vekfile").c_str(), 0755);
        writeFile(output(), "");
        ::chmod(output().c_str(), 0666);
        writeFile(dir_ / "cupsd.conf", "Listen " + socket() + "\n"
                                       "LogLevel warn\nBrowsing No\nWebInterface No\n"
                                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n");
        writeFile(dir_ / "cups-files.conf",
                  "ServerRoot " + (dir_ / "root") + "\nServerBin " + (dir_ / "bin") +
                      "\nRequestRoot " + (dir_ / "spool") + "\nTempDir " + (dir_ / "tmp") +
                      "\nCacheDir " + (dir_ / "cache") + "\nStateDir " + (dir_ / "state") +
                      "\nErrorLog " + (dir_ / "log/error_log") + "\nAccessLog " +
                      (dir_ / "log/access_log") + "\nPageLog " + (dir_ / "log/page_log") + "\n");
        const std::string conf = dir_ / "cupsd.conf", files = dir_ / "cups-files.conf";
        const char* argv[] = {CUPSD, "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
        if (posix_spawn(&pid_, CUPSD, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            pid_ = 0;
            return "the print server could not be started";
        }
        if (!terminal_test::eventually([&] { return filetest::exists(socket()); }))
            return "the print server did not come up: " + readFile(dir_ / "log/error_log");
        const std::string add = "CUPS_SERVER=" + socket() + " " + LPADMIN + " -p vekq -E -v vekfile:" +
                                output() + " -m raw > " + (dir_ / "log/lpadmin") + " 2>&1";
        if (std::system(add.c_str()) != 0)
            return "the print server took no queue: " + readFile(dir_ / "log/lpadmin");
        return {};
    }
    ~PrintServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }

    std::string socket() const { return dir_ / "cups.sock"; }
    std::string output() const { return dir_ / "printed"; }
    const filetest::ScratchDir& dir() const { return dir_; }

private:
    filetest::ScratchDir dir_;
    pid_t pid_ = 0;
};

TEST(PrintThroughTheSpooler, TheTextAndAFormFeedArriveExactlyAndAMissingQueueIsNotReady) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the print server suite runs in the plain build only";
#endif
    // Timed with the server's stop: the suite's time is its start, its jobs and its end.
    struct Took {
        std::chrono::steady_clock::time_point began;
        ~Took() {
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            std::printf("[ print server suite: %.2f s ]\n", seconds);
        }
    } took{std::chrono::steady_clock::now()};
    PrintServer server;
    if (const std::string why = server.start(); !why.empty()) GTEST_SKIP() << why;
    const EnvironmentVariable serverName("CUPS_SERVER", server.socket());
    const EnvironmentVariable queue("PRINTER", std::string("vekq"));

    const std::string text = filetest::everyByte() + filetest::patterned(3 * 65535 + 10);
    writeFile(server.dir() / "t", text);
    {
        Headless h;
        h.keys("F3 A-F3");
        h.start(server.dir() / "t");
        EXPECT_TRUE(terminal_test::eventually([&] { return readFile(server.output()) == text + "\x0C"; }))
            << "the device got " << readFile(server.output()).size() << " bytes of " << text.size() + 1;
    }
    {
        const EnvironmentVariable noQueue("PRINTER", std::string("no-such-queue"));
        Headless h;
        h.start();
        h.setText("a|bc");
        h.keys("F4 Right F3").then([&] {
            EXPECT_EQ(h.row(24), padded("Printer not ready or out of paper:  retry? (Y/N)"));
        });
        h.keys("N");
        h.run();
        EXPECT_TRUE(core::slot().marking);
    }
}

}  // namespace
