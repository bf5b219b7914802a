// A medium that fails (EIO) in the middle of a load, a save or a merge: the drive question
// on the prompt line; Y tries the failed call again and the command completes; N or Ctrl-C
// gives the command up, and the editor goes on with what the command had done: the old
// file whole under its name and no temporary file left after a save given up, a deletion
// the user allowed still done, and no file left open.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/editor_state.h"
#include "tests/files/faulty_files.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

using filetest::FaultyFiles;
using filetest::readFile;
using filetest::ScratchDir;
using filetest::writeFile;
using headless::Headless;
using headless::padded;
using Call = FaultyFiles::Call;

const std::string DRIVE_QUESTION = "Drive not ready:  retry? (Y/N)";

bool modified() { return core::slot().redrawFlags & core::redraw::MODIFIED; }

// The descriptors this process holds: a command given up gives back the files it had open.
std::size_t openFiles() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

std::set<std::string> namesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Three write chunks: the second is a middle one.
const std::string LONG_TEXT = filetest::patterned(2 * 65520 + 10);

// One command run with a device fault; `answers` are the keys for the question.
struct Case {
    const char* what;
    FaultyFiles::DeviceFault fault;
    std::string answers;
};

// The start-up load of the command line's file.
void startUpLoad(const ScratchDir& dir, const Case& c, bool retried) {
    writeFile(dir / "f.txt", LONG_TEXT);
    FaultyFiles faulty;
    faulty.deviceFault = c.fault;
    Headless h(faulty);
    const std::size_t open = openFiles();
    h.then([&] {
        EXPECT_EQ(h.row(24), padded(DRIVE_QUESTION)) << c.what;
        EXPECT_EQ(h.attribute(24, 0), 0x0C) << c.what;
    });
    h.keys(c.answers);
    h.start(dir / "f.txt");
    EXPECT_EQ(core::slot().fileName, dir / "f.txt") << c.what << ": the name of the file being read";
    EXPECT_TRUE(h.text() == (retried ? LONG_TEXT : "")) << c.what;
    EXPECT_FALSE(modified()) << c.what;
    EXPECT_EQ(openFiles(), open) << c.what;
}

// F7 of an edited file that has a backup of its own.
void save(const ScratchDir& dir, const Case& c, bool retried) {
    writeFile(dir / "f.txt", LONG_TEXT);
    writeFile(dir / "f.BAK", "old backup");
    FaultyFiles faulty;
    Headless h(faulty);
    std::size_t open = 0;
    h.type("x").then([&] {
        open = openFiles();
        faulty.calls.clear();  // counted from the save on
        faulty.deviceFault = c.fault;
    });
    h.keys("F7 Enter").then([&] { EXPECT_EQ(h.row(24), padded(DRIVE_QUESTION)) << c.what; });
    h.keys(c.answers);
    h.start(dir / "f.txt");
    EXPECT_EQ(core::slot().fileName, dir / "f.txt") << c.what;
    EXPECT_EQ(openFiles(), open) << c.what;
    if (retried) {
        EXPECT_TRUE(readFile(dir / "f.txt") == "x" + LONG_TEXT) << c.what;
        EXPECT_TRUE(readFile(dir / "f.BAK") == LONG_TEXT) << c.what;
        EXPECT_FALSE(modified()) << c.what;
    } else {
        EXPECT_TRUE(readFile(dir / "f.txt") == LONG_TEXT) << c.what << ": the old version whole";
        EXPECT_EQ(readFile(dir / "f.BAK"), "old backup") << c.what;
        EXPECT_TRUE(modified()) << c.what;
    }
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"f.txt", "f.BAK"}))
        << c.what << ": no temporary file is left";
}

// Shift-F7 of a file into the text at the cursor.
void merge(const ScratchDir& dir, const Case& c, bool retried) {
    writeFile(dir / "m.txt", "merged ");
    FaultyFiles faulty;
    Headless h(faulty);
    h.start();
    h.setText("one |two");
    const std::size_t held = h.blocks.bytesHeld();
    const std::size_t open = openFiles();
    h.then([&] { faulty.deviceFault = c.fault; });
    h.keys("S-F7").type(dir / "m.txt").keys("Enter").then([&] {
        EXPECT_EQ(h.row(24), padded(DRIVE_QUESTION)) << c.what;
    });
    h.keys(c.answers);
    h.run();
    EXPECT_EQ(h.textWithCursor(), retried ? "one |merged two" : "one |two") << c.what;
    EXPECT_EQ(modified(), retried) << c.what;
    EXPECT_EQ(openFiles(), open) << c.what;
    if (!retried) {
        EXPECT_EQ(h.blocks.bytesHeld(), held) << c.what << ": the half-read block is given back";
    }
}

// Alt-F7 of another file over an edited one, by its name or from the list of a pattern.
struct LoadCase {
    const char* what;
    FaultyFiles::DeviceFault fault;
    const char* typed;
    std::string answers;  // and the keys after them
    enum { Loaded, AsBefore, Emptied } after;
};

void load(const ScratchDir& dir, const LoadCase& c) {
    writeFile(dir / "f.txt", "first");
    writeFile(dir / "g.txt", LONG_TEXT);
    FaultyFiles faulty;
    Headless h(faulty);
    std::size_t open = 0;
    h.type("x").then([&] {
        open = openFiles();
        faulty.calls.clear();
        faulty.deviceFault = c.fault;
    });
    h.keys("A-F7 Y C-End").type(dir / c.typed).keys("Enter").then([&] {
        EXPECT_EQ(h.row(24), padded(DRIVE_QUESTION)) << c.what;
    });
    h.keys(c.answers);
    h.start(dir / "f.txt");
    const struct {
        std::string text, name;
        bool modified;
    } expected[] = {{LONG_TEXT, dir / "g.txt", false}, {"xfirst", dir / "f.txt", true},
                    {"", dir / "f.txt", false}};
    EXPECT_TRUE(h.text() == expected[c.after].text) << c.what;
    EXPECT_EQ(core::slot().fileName, expected[c.after].name) << c.what;
    EXPECT_EQ(modified(), expected[c.after].modified) << c.what;
    EXPECT_EQ(openFiles(), open) << c.what;
}

TEST(CriticalError, LoadGivenUpLeavesTheTextAsBeforeOrEmptiedUnderItsOldName) {
    const LoadCase cases[] = {
        {"resolving the name, Y", {Call::ResolveDirectory, 1, 1}, "g.txt", "Y", LoadCase::Loaded},
        {"resolving the name, N", {Call::ResolveDirectory, 1, 1}, "g.txt", "N", LoadCase::AsBefore},
        {"searching for the pattern, Y", {Call::FindNames, 1, 1}, "g*", "Y Enter", LoadCase::Loaded},
        {"searching for the pattern, N", {Call::FindNames, 1, 1}, "g*", "N", LoadCase::AsBefore},
        {"the first read, Y", {Call::Read, 1, 1}, "g.txt", "Y", LoadCase::Loaded},
        {"the first read, N", {Call::Read, 1, 1}, "g.txt", "N", LoadCase::Emptied},
        {"a later read, Ctrl-C", {Call::Read, 2, 1}, "g.txt", "C-c", LoadCase::Emptied},
    };
    for (const LoadCase& c : cases) {
        ScratchDir dir;
        load(dir, c);
    }
}

TEST(CriticalError, YTriesTheFailedCallAgainAndTheCommandCompletes) {
    const Case loads[] = {
        {"the first read of the start-up load", {Call::Read, 1, 1}, "Y"},
        {"the second read, failing twice", {Call::Read, 2, 2}, "y Y"},
    };
    for (const Case& c : loads) {
        ScratchDir dir;
        startUpLoad(dir, c, true);
    }
    const Case saves[] = {
        {"the look at the name", {Call::Attributes, 1, 1}, "Y"},
        {"the create of the new version", {Call::CreateTemporary, 1, 1}, "Y"},
        {"a middle write", {Call::Write, 2, 1}, "Y"},
        {"the flush", {Call::Flush, 1, 1}, "Y"},
    };
    for (const Case& c : saves) {
        ScratchDir dir;
        save(dir, c, true);
    }
    ScratchDir dir;
    merge(dir, {"the first read of a merge", {Call::Read, 1, 1}, "Y"}, true);
}

TEST(CriticalError, NOrCtrlCGivesTheCommandUpWithWhatItHadDoneDone) {
    const Case loads[] = {
        {"the first read of the start-up load", {Call::Read, 1, 1}, "N"},
        {"the second read, then Ctrl-C", {Call::Read, 2, 1}, "C-c"},
        // Keys that are no answer are passed over.
        {"the first read, Esc and Enter first", {Call::Read, 1, 1}, "Esc Enter n"},
    };
    for (const Case& c : loads) {
        ScratchDir dir;
        startUpLoad(dir, c, false);
    }
    const Case saves[] = {
        {"the look at the name", {Call::Attributes, 1, 1}, "N"},
        {"the create of the new version", {Call::CreateTemporary, 1, 1}, "N"},
        {"a middle write", {Call::Write, 2, 1}, "N"},
        {"a middle write, then Ctrl-C", {Call::Write, 2, 1}, "C-c"},
        {"the flush", {Call::Flush, 1, 1}, "N"},
    };
    for (const Case& c : saves) {
        ScratchDir dir;
        save(dir, c, false);
    }
    ScratchDir dir;
    merge(dir, {"the first read of a merge", {Call::Read, 1, 1}, "N"}, false);
}

TEST(CriticalError, ADeletionAllowedForRoomStaysDoneWhenTheSaveIsThenGivenUp) {
    ScratchDir dir;
    writeFile(dir / "f.txt", LONG_TEXT);
    FaultyFiles faulty;
    Headless h(faulty);
    h.type("x").then([&] {
        faulty.freeBytes = 100;  // room only once the old version is gone
        faulty.deviceFault = {Call::CreateTemporary, 1, 1};
    });
    h.keys("F7 Enter Y").then([&] { EXPECT_EQ(h.row(24), padded(DRIVE_QUESTION)); });
    h.keys("N");
    h.start(dir / "f.txt");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{}) << "deleted as allowed; nothing written";
    EXPECT_TRUE(h.text() == "x" + LONG_TEXT);
    EXPECT_TRUE(modified());
}

// The second file of the command line given up: the first stays the active text, the
// second slot keeps what its load left (empty, under the name being read).
TEST(CriticalError, TheSecondStartUpFileGivenUpLeavesTheFirstActive) {
    ScratchDir dir;
    writeFile(dir / "a.txt", "first");
    writeFile(dir / "b.txt", "second");
    FaultyFiles faulty;
    faulty.deviceFault = {Call::Read, 2, 1};  // a.txt is read in one
    Headless h(faulty);
    h.then([&] { EXPECT_EQ(h.row(24), padded(DRIVE_QUESTION)); });
    h.keys("N");
    app::StartUpRequest request;
    request.fileNames = {dir / "a.txt", dir / "b.txt"};
    h.start(request);
    EXPECT_EQ(core::slot().fileName, dir / "a.txt");
    EXPECT_EQ(h.text(), "first");
    EXPECT_EQ(core::ed().other.fileName, dir / "b.txt");
    EXPECT_EQ(core::ed().other.textEnd, 0u);
}

TEST(CriticalError, AFileWithTwoNamesRewrittenInPlaceGetsItsOldBytesBackWhenTheSaveIsGivenUp) {
    ScratchDir dir;
    writeFile(dir / "f.txt", LONG_TEXT);
    std::filesystem::create_hard_link(dir / "f.txt", dir / "other-name");
    FaultyFiles faulty;
    Headless h(faulty);
    // Two writes copy the old version to the backup; the fourth is the middle one of the
    // file's own three.
    h.type("x").then([&] { faulty.deviceFault = {Call::Write, 4, 1}; });
    h.keys("F7 Enter").then([&] { EXPECT_EQ(h.row(24), padded(DRIVE_QUESTION)); });
    h.keys("N");
    h.start(dir / "f.txt");
    EXPECT_TRUE(readFile(dir / "f.txt") == LONG_TEXT);
    EXPECT_TRUE(readFile(dir / "other-name") == LONG_TEXT) << "both names see the old bytes";
    EXPECT_TRUE(readFile(dir / "f.BAK") == LONG_TEXT) << "the backup step stays done";
    EXPECT_TRUE(modified());
}

TEST(CriticalError, TheEditorGoesOnAtTheTopOfTheMainLoopAfterACommandWasGivenUp) {
    ScratchDir dir;
    writeFile(dir / "m.txt", "merged ");
    FaultyFiles faulty;
    Headless h(faulty);
    h.start();
    h.setText("one |two");
    h.then([&] { faulty.deviceFault = {Call::Read, 1, 1}; });
    h.keys("S-F7").type(dir / "m.txt").keys("Enter N");
    // The next keys are the editor's again, and the command works once the medium does.
    h.type("x").keys("S-F7").type(dir / "m.txt").keys("Enter");
    h.run();
    EXPECT_EQ(h.textWithCursor(), "one x|merged two");
}

}  // namespace
