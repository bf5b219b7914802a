#pragma once
// A writer waiting on a FIFO: a shell that blocks in its open until someone reads, then
// leaves the status of its write in `done`. Whoever opens the FIFO, even only to close it
// again, lets it through.
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace filetest {

class WaitingWriter {
public:
    WaitingWriter(const std::string& fifo, const std::string& done) : done_(done) {
        std::system(("sh -c 'echo data > " + fifo + "; echo $? > " + done +
                     "' > /dev/null 2>&1 & echo $! > " + done + ".pid").c_str());
        std::ifstream(done + ".pid") >> pid_;
    }
    ~WaitingWriter() {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
    }
    WaitingWriter(const WaitingWriter&) = delete;
    WaitingWriter& operator=(const WaitingWriter&) = delete;

    // Alive, not a zombie that no one has reaped yet, and not through its write.
    bool stillWaiting() const {
        if (pid_ <= 0 || std::filesystem::exists(done_)) return false;
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string pid, name, state;
        stat >> pid >> name >> state;  // the shell's name holds no blank
        return stat && state != "Z" && state != "X";
    }

private:
    std::string done_;
    int pid_ = 0;
};

}  // namespace filetest
