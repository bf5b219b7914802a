// kill -9 of the built editor in the middle of saves of a 20 MB file, its writes slowed so
// that the kills land while the text is being written: afterwards the file's name holds
// the whole old version or the whole new one (a file with several names: old, new or a
// part, with its backup whole), the backup the whole old version, and the next save leaves
// no temporary file behind. Heavy: run in the plain build only.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "tests/e2e/editor_in_tmux.h"
#include "tests/headless/headless.h"

namespace {

using e2e::EditorRun;

constexpr std::size_t FILE_SIZE = 20 * 1024 * 1024;
constexpr int KILLS = 30;
constexpr long WRITE_DELAY_US = 2000;
// 65520-byte writes, each after the delay: about the time the text takes to write.
constexpr auto WRITING = std::chrono::microseconds(WRITE_DELAY_US * (FILE_SIZE / 65520 + 1));

enum class Flow { WithBackup, WithoutBackup, ThroughALink, SeveralNames };
const char* nameOf(Flow f) {
    switch (f) {
    case Flow::WithBackup: return "with a backup";
    case Flow::WithoutBackup: return "without a backup";
    case Flow::ThroughALink: return "through a symbolic link";
    case Flow::SeveralNames: return "onto a file with two names";
    }
    return "";
}

// The temporary files this editor leaves, wherever they are.
std::vector<std::string> temporariesIn(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(".vek-") != std::string::npos) found.push_back(e.path().string());
    }
    return found;
}

bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

class CrashMatrix : public e2e::EditorInTmux {};

TEST_F(CrashMatrix, AKillDuringASaveLeavesTheOldOrTheNewVersionWhole) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the crash matrix runs in the plain build only";
#endif
    const auto began = std::chrono::steady_clock::now();
    const std::string old = filetest::patterned(FILE_SIZE);
    const std::string changed = "x" + old;
    int duringTheWrite = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        const Flow flow = static_cast<Flow>(kill % 4);
        SCOPED_TRACE(std::string(nameOf(flow)) + ", kill " + std::to_string(kill));
        EditorRun e;
        std::string file = e.path("f.txt"), opened = "f.txt", backup = e.path("f.BAK");
        switch (flow) {
        case Flow::WithBackup:
            filetest::writeFile(backup, "an older backup");
            break;
        case Flow::WithoutBackup:
            std::filesystem::create_directory(backup);  // no backup can take that name
            break;
        case Flow::ThroughALink:
            std::filesystem::create_directory(e.path("real"));
            file = e.path("real/f.txt");
            backup = e.path("real/f.BAK");
            std::filesystem::create_symlink("real/f.txt", e.path("f.txt"));
            break;
        case Flow::SeveralNames:
            break;
        }
        filetest::writeFile(file, old);
        if (flow == Flow::SeveralNames) std::filesystem::create_hard_link(file, e.path("second.txt"));

        e.start(opened, 80, 25, "VEK_TEST_WRITE_DELAY_US=" + std::to_string(WRITE_DELAY_US));
        ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
        e.text("x");
        ASSERT_TRUE(e.tookKeys(1));
        e.keys("F7");
        ASSERT_TRUE(e.showsAtBottom("Save as: " + e.path("f.txt")));
        const int pid = e.tmux().pid();
        ASSERT_GT(pid, 0);
        e.keys("Enter");
        // The first file the save makes is a temporary one; from there the kill comes at a
        // moment the seed chooses, within the time the writing takes (twice that with two
        // names: the backup is a copy written first).
        ASSERT_TRUE(waitFor([&] { return !temporariesIn(e.dir().path()).empty(); }, std::chrono::seconds(20)));
        std::mt19937 seed(static_cast<unsigned>(kill + 1));
        const auto window = flow == Flow::SeveralNames ? 2 * WRITING : WRITING;
        std::uniform_int_distribution<long> moment(0, std::chrono::duration_cast<std::chrono::microseconds>(window).count());
        std::this_thread::sleep_for(std::chrono::microseconds(moment(seed)));
        ::kill(pid, SIGKILL);
        ASSERT_TRUE(waitFor([&] { return ::kill(pid, 0) != 0; }, std::chrono::seconds(10)));

        const std::string now = filetest::readFile(file);
        const std::string kept = flow == Flow::WithoutBackup ? "" : filetest::readFile(backup);
        bool partial = false;
        if (flow == Flow::SeveralNames) {
            partial = now != old && now != changed;
            if (now != old) {
                EXPECT_TRUE(kept == old) << "with the file rewritten, its backup is whole";
                EXPECT_TRUE(changed.compare(0, now.size(), now) == 0) << "a part of the new text";
            }
            EXPECT_TRUE(filetest::readFile(e.path("second.txt")) == now);
        } else {
            EXPECT_TRUE(now == old || now == changed) << "the name holds " << now.size() << " bytes";
            for (const auto& t : temporariesIn(e.dir().path()))
                if (std::filesystem::file_size(t) < changed.size()) partial = true;
            if (flow == Flow::WithoutBackup) {
                EXPECT_TRUE(std::filesystem::is_directory(backup));
            } else {
                // Before the backup step the older backup (or none), after it the old version.
                EXPECT_TRUE(kept == old || kept == "<missing>" ||
                            (flow == Flow::WithBackup && kept == "an older backup"));
                if (now == changed) {
                    EXPECT_TRUE(kept == old) << "the new version came after the backup";
                }
            }
        }
        if (flow == Flow::ThroughALink) {
            EXPECT_TRUE(std::filesystem::is_symlink(e.path("f.txt")));
        }
        if (partial) ++duringTheWrite;

        // The next save, by another editor, removes what the killed one left.
        headless::Headless next;
        next.type("y").keys("F7 Enter");
        next.start(e.path(opened));
        EXPECT_TRUE(filetest::readFile(file) == "y" + now) << "saved again";
        EXPECT_EQ(temporariesIn(e.dir().path()), std::vector<std::string>{});
    }
    EXPECT_GE(duringTheWrite, 20) << "kills that landed while the text was being written";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("crash matrix: %d kills, %d of them while the text was written, in %.1f s\n", KILLS,
                duringTheWrite, seconds);
}

}  // namespace
