// F3 and Alt-F3 as the user meets them, with a stand-in for the print spooler first on the
// PATH that keeps each job it is given: the bytes exactly, the block only, nothing for
// nothing, the printer question when the spooler refuses, and what N leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "tests/files/faulty_files.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"
#include "tests/host/environment_variable.h"

namespace {

using filetest::readFile;
using headless::Headless;
using headless::padded;

// Compared with row 24 of the screen after padding, so the whole row has to match.
const std::string PRINTER_QUESTION = "Printer not ready or out of paper:  retry? (Y/N)";
const std::string DRIVE_QUESTION = "Drive not ready:  retry? (Y/N)";

// Gives each test a scratch folder with a script named lpr in bin, the folder searched first on
// the PATH, and a jobs folder where that script leaves what it was sent. Tests read the result
// through jobs() and make the script fail through refuse().
class Print : public testing::Test {
protected:
    Print() : path_("PATH", (dir / "bin") + ":" + std::getenv("PATH")) {
        std::filesystem::create_directories(dir / "bin");
        std::filesystem::create_directories(dir / "jobs");
        // Refuses every job while the file "refuse" is there; otherwise keeps the job as
        // jobs/N and its arguments as jobs/N.args.
        const std::string lpr = dir / "bin/lpr";
        // The job's number is the count of names in jobs without "args" in them: 0 in an empty
        // folder, then 1 once 0 and 0.args are there. It is taken before either file is written,
        // so a job does not count itself. A refused job exits before this and leaves nothing
        // behind.
        filetest::writeFile(lpr, "#!/bin/sh\n"
                                 "d=" + dir.path() + "\n"
                                 "[ -e \"$d/refuse\" ] && exit 1\n"
                                 "n=$(ls \"$d/jobs\" | grep -vc args)\n"
                                 "echo \"$@\" > \"$d/jobs/$n.args\"\n"
                                 "cat > \"$d/jobs/$n\"\n");
        ::chmod(lpr.c_str(), 0755);
    }

    // Reads jobs/0, jobs/1 and so on up to the first number missing, so the order is the order of
    // sending. On the way it checks that each job came with -l alone, the option that has lpr pass
    // the bytes through unfiltered.
    std::vector<std::string> jobs() const {
        std::vector<std::string> out;
        for (int n = 0; filetest::exists(dir / ("jobs/" + std::to_string(n))); ++n) {
            out.push_back(readFile(dir / ("jobs/" + std::to_string(n))));
            EXPECT_EQ(readFile(dir / ("jobs/" + std::to_string(n) + ".args")), "-l\n");
        }
        return out;
    }
    // The script looks for the file at every job, so a change made while the editor is running
    // counts from the next attempt.
    void refuse(bool on) const {
        if (on) filetest::writeFile(dir / "refuse", "");
        else std::filesystem::remove(dir / "refuse");
    }

    // Declared before path_, whose initializer already uses it; members are built in the order of
    // declaration.
    filetest::ScratchDir dir;

private:
    hosttest::EnvironmentVariable path_;
};

using Jobs = std::vector<std::string>;

TEST_F(Print, TheWholeTextGoesOutByteForByteAndTheSlotStaysAsItWas) {
    const struct {
        const char* what;
        std::string text;
        // An empty list means that lpr left no job at all, which differs from one job of zero
        // bytes.
        Jobs expected;
    } cases[] = {
        {"every byte value", filetest::everyByte(), {filetest::everyByte()}},
        {"three chunks and ten bytes", filetest::patterned(3 * 65535 + 10), {filetest::patterned(3 * 65535 + 10)}},
        {"empty: nothing is sent", "", {}},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that numbering starts at 0 again and jobs of the case before
        // are not counted.
        std::filesystem::remove_all(dir / "jobs");
        std::filesystem::create_directories(dir / "jobs");
        filetest::writeFile(dir / "t", c.text);
        Headless h;
        // Right moves the cursor off the start first: the print still has to begin at byte 0, and
        // the cursor has to be at 1 afterwards. In the empty text it cannot move and stays at 0.
        h.keys("Right F3");
        h.start(dir / "t");
        // Compared inside EXPECT_TRUE, so a failure shows the label and not two texts of up to
        // 196,615 bytes.
        EXPECT_TRUE(jobs() == c.expected) << c.what;
        EXPECT_TRUE(h.text() == c.text) << c.what;
        EXPECT_EQ(core::slot().cursor, c.text.empty() ? 0u : 1u) << c.what;
        EXPECT_FALSE(core::slot().redrawFlags & core::redraw::MODIFIED) << c.what;
    }
}

TEST_F(Print, WhileMarkingOnlyTheBlockGoesOutAndTheMarkingEnds) {
    // The bar in a text is the cursor. The block runs from where F4 was pressed to the cursor, in
    // either direction: three steps right from 2 or three left from 5 both give "cde". Down from
    // the start of a line takes its line end along, "two\r\n".
    const struct {
        const char* textWithCursor;
        const char* keys;
        Jobs expected;
        const char* after;
    } cases[] = {
        {"ab|cdefgh", "F4 Right Right Right F3", {"cde"}, "abcde|fgh"},
        {"abcde|fgh", "F4 Left Left Left F3", {"cde"}, "ab|cdefgh"},
        {"one\r\n|two\r\nthree", "F4 Down F3", {"two\r\n"}, "one\r\ntwo\r\n|three"},
        {"ab|cd", "F4 F3", {}, "ab|cd"},  // an empty block sends nothing, and ends too
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir / "jobs");
        std::filesystem::create_directories(dir / "jobs");
        Headless h;
        h.startWith(c.textWithCursor, c.keys);
        EXPECT_EQ(jobs(), c.expected) << c.keys;
        EXPECT_EQ(h.textWithCursor(), c.after) << c.keys;
        EXPECT_FALSE(core::slot().marking) << c.keys;
    }
}

TEST_F(Print, FormFeedSendsOneFormFeedAndChangesNothing) {
    Headless h;
    h.startWith("te|xt", "A-F3");
    EXPECT_EQ(jobs(), Jobs{"\x0C"});
    EXPECT_EQ(h.textWithCursor(), "te|xt");
}

TEST_F(Print, ARefusedJobAsksThePrinterQuestionAndYSendsItWholeAgain) {
    refuse(true);
    Headless h;
    h.start();
    h.setText("a|bcd");
    h.keys("F4 Right Right F3").then([&] {
        EXPECT_EQ(h.row(24), padded(PRINTER_QUESTION));
        EXPECT_EQ(jobs(), Jobs{});
    });
    // Still refused: asked again, as often as it fails.
    h.keys("Esc Enter x Y").then([&] {
        // Esc, Enter and x are no answer to the question; Y tries again, fails, and brings the
        // same question back.
        EXPECT_EQ(h.row(24), padded(PRINTER_QUESTION));
        // Lifted while the question is still up, so the y that follows is the first attempt to
        // succeed.
        refuse(false);
    });
    h.keys("y");
    h.run();
    // One job with the whole block: the refused attempts left nothing, and the retry starts from
    // the block's beginning.
    EXPECT_EQ(jobs(), Jobs{"bc"});
    EXPECT_FALSE(core::slot().marking);
    // The printer's wording was only lent for the print; the question for other device errors is
    // back.
    EXPECT_EQ(core::ed().critErrQuestion, DRIVE_QUESTION);
    EXPECT_EQ(h.text(), "abcd") << "the keys given to the question went nowhere else";
}

TEST_F(Print, NoOrCtrlCAbandonsWithTheMarkingOnAndTheNextDeviceErrorAsksAboutTheDrive) {
    for (const char* answer : {"N", "n", "C-c"}) {
        refuse(true);
        filetest::writeFile(dir / "merge-me", "merged");
        // Declared before the editor that is given it, so it is destroyed after it.
        filetest::FaultyFiles faulty;
        Headless h(faulty);
        h.start();
        h.setText("a|bc");
        h.keys("F4 Right F3").then([&] { EXPECT_EQ(h.row(24), padded(PRINTER_QUESTION)); });
        h.keys(answer).then([&] {
            EXPECT_TRUE(core::slot().marking) << answer;
            EXPECT_EQ(core::ed().critErrQuestion, DRIVE_QUESTION) << answer;
            // Set only once the printer question is answered, so that the fault meets the reading
            // of merge-me below.
            faulty.deviceFault = {filetest::FaultyFiles::Call::Read, 1, 1};
        });
        // Pressed with the marking still on from the abandoned print; then the file is merged by
        // name at the cursor, behind "ab".
        h.keys("F4 S-F7").type(dir / "merge-me").keys("Enter").then([&] {
            // A read error now must not show the printer's wording left over from the print.
            EXPECT_EQ(h.row(24), padded(DRIVE_QUESTION)) << answer;
        });
        h.keys("Y");
        h.run();
        EXPECT_EQ(jobs(), Jobs{}) << answer;
        // The retry after Y brought the file in: "merged" stands between b and c, with the cursor
        // still in front of it.
        EXPECT_EQ(h.textWithCursor(), "ab|mergedc") << answer;
    }
}

}  // namespace
