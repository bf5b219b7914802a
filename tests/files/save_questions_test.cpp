// What F7 asks before it overwrites a file: another file than the text's own, the text's
// own file as someone else left it; what it refuses outright; and a block saved over the
// text's own file, which leaves the text differing from the disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/editor_state.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

using filetest::readFile;
using filetest::ScratchDir;
using filetest::writeFile;
using headless::Headless;
using headless::padded;

// Reads the live editor state, so it tells something about a test's text only inside then() or
// after start().
bool modified() { return core::slot().redrawFlags & core::redraw::MODIFIED; }

const std::string FILE_EXISTS = " File exists: overwrite (Y/N)?";
const std::string CHANGED = " File changed on disk: overwrite (Y/N)?";

// The keys and the then() checks are lined up first and run by start(), so each check sees the
// screen as it is at its place in the script.
TEST(SaveQuestions, SavingOntoAnotherExistingFileAsksFirst) {
    for (const char* answer : {"N", "Y"}) {
        ScratchDir dir;
        writeFile(dir / "a.txt", "mine");
        writeFile(dir / "b.txt", "someone else's");
        std::filesystem::create_directory(dir / "sub");
        Headless h;
        // The path goes through sub/.. on purpose: the question must come for the file it leads
        // to, and the text must take the plain name, dir/b.txt, afterwards.
        h.type("more ").keys("F7 C-End").type(dir / "sub/../b.txt").keys("Enter");
        h.then([&] {
            EXPECT_EQ(h.row(24), padded(FILE_EXISTS));
            EXPECT_EQ(h.attribute(24, 1), 0x0C);
        });
        h.keys(answer);
        if (answer[0] == 'N') {
            // N leads back to the prompt, which offers the text's own name again and not the one
            // just typed; Esc is then needed to leave it.
            h.then([&] { EXPECT_EQ(h.row(24), padded("Save as: " + (dir / "a.txt"))); });
            h.keys("Esc");
        }
        h.start(dir / "a.txt");
        if (answer[0] == 'N') {
            EXPECT_EQ(readFile(dir / "b.txt"), "someone else's");
            EXPECT_TRUE(modified());
        } else {
            EXPECT_EQ(readFile(dir / "b.txt"), "more mine");
            EXPECT_EQ(readFile(dir / "b.BAK"), "someone else's");
            EXPECT_EQ(core::slot().fileName, dir / "b.txt");
        }
        // Holds for both answers: saving under another name leaves the file the text came from as
        // it was.
        EXPECT_EQ(readFile(dir / "a.txt"), "mine");
    }
}

// The same file however it is spelt is the text's own: saved without a question.
TEST(SaveQuestions, TheTextsOwnFileUnderAnySpellingIsSavedWithoutAQuestion) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "sub");
    writeFile(dir / "sub/a.txt", "text");
    // The target of the link is relative to the link's own directory, so it leads to sub/a.txt
    // under dir.
    std::filesystem::create_symlink("sub/a.txt", dir / "link");
    std::filesystem::create_hard_link(dir / "sub/a.txt", dir / "hard");
    // The rounds share one directory, so each save must leave all the spellings leading to one
    // file. A save that replaced sub/a.txt would cut off "hard" for the last round.
    for (const std::string& typed : {dir / "sub/a.txt", dir / "sub/../sub/a.txt", dir / "link",
                                    dir / "hard"}) {
        Headless h;
        h.type("x").keys("F7 C-End").type(typed).keys("Enter");
        // The bottom row shows the key bar again, so no question is waiting there.
        h.then([&] { EXPECT_EQ(h.row(24).substr(0, 7), "F1quit ") << typed; });
        h.start(dir / "sub/a.txt");
        EXPECT_FALSE(modified()) << typed;
        // Each round puts one more x in front, "xtext" and then "xxtext", so just the first
        // character is compared.
        EXPECT_EQ(readFile(dir / "sub/a.txt").substr(0, 1), "x") << typed;
    }
}

TEST(SaveQuestions, TheTextsOwnFileChangedOnDiskSinceItWasReadAsksFirst) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> change;
    } cases[] = {
        {"new bytes", [](const std::string& f) { writeFile(f, "their longer text"); }},
        {"the time alone",
         [](const std::string& f) {
             // Sets both times to a fixed moment and leaves the bytes alone, so the question can't
             // depend on the content.
             utimbuf t{1000000000, 1000000000};
             ::utime(f.c_str(), &t);
         }},
        {"another file renamed onto it",
         [](const std::string& f) {
             // The same four bytes as before, but in another file: neither content nor length
             // gives the change away.
             writeFile(f + ".new", "old!");
             std::filesystem::rename(f + ".new", f);
         }},
    };
    for (const auto& c : cases) {
        for (const char* answer : {"N", "Y"}) {
            ScratchDir dir;
            writeFile(dir / "f.txt", "old!");
            // Makes the change once in advance to learn what it leaves in the file; the old bytes
            // are then written back, and the change that counts comes while the editor runs.
            const std::string theirs = [&] {
                c.change(dir / "f.txt");
                return readFile(dir / "f.txt");
            }();
            writeFile(dir / "f.txt", "old!");
            Headless h;
            // Inside then(), so that the file changes after the editor has read it and before F7
            // compares.
            h.type("mine ").then([&] { c.change(dir / "f.txt"); });
            h.keys("F7 Enter").then([&] { EXPECT_EQ(h.row(24), padded(CHANGED)) << c.what; });
            h.keys(answer);
            if (answer[0] == 'N') {
                h.then([&] { EXPECT_EQ(h.row(24), padded("Save as: " + (dir / "f.txt"))) << c.what; });
                h.keys("Esc");
            } else {
                // Written now, the file is what the text last wrote: no question again.
                h.type("more ").keys("F7 Enter");
                h.then([&] { EXPECT_EQ(h.row(24).substr(0, 7), "F1quit ") << c.what; });
            }
            h.start(dir / "f.txt");
            if (answer[0] == 'N')
                EXPECT_EQ(readFile(dir / "f.txt"), theirs) << c.what;
            else
                EXPECT_EQ(readFile(dir / "f.txt"), "mine more old!") << c.what;
        }
    }
}

TEST(SaveQuestions, AFileTheUserMayNotWriteIsRefusedAndNothingTouched) {
    const struct {
        const char* what;
        std::string name;
        unsigned mode;
    } cases[] = {
        {"read-only", "ro.txt", 0444},
        {"no permissions at all", "none.txt", 0000},
        {"a file system that reports no size", "/proc/cpuinfo", 0},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        // A name that starts with a slash is used as it stands, the others are put into the
        // scratch directory.
        const std::string target = c.name[0] == '/' ? c.name : dir / c.name;
        std::string before;
        if (c.name[0] != '/') {
            writeFile(target, "old");
            ::chmod(target.c_str(), c.mode);
        }
        before = readFile(target);
        Headless h;
        h.type("new").keys("F7").type(target).keys("Enter");
        h.then([&] { EXPECT_EQ(h.row(24), padded(" ERROR: can't write file")) << c.what; });
        h.keys("Esc");
        h.start();
        // The file under /proc is not the test's to change or to compare; the modes and contents
        // are checked for the scratch files alone.
        if (c.name[0] != '/') {
            ::chmod(target.c_str(), 0600);
            EXPECT_EQ(readFile(target), "old") << c.what;
            // Cuts the name at its dot: "ro.txt" gives "ro" and so "ro.BAK". A refused save must
            // not make a backup either.
            EXPECT_FALSE(filetest::exists(dir / (c.name.substr(0, c.name.find('.')) + ".BAK")));
        }
        // The text was not written anywhere, so it must still count as unsaved.
        EXPECT_TRUE(modified()) << c.what;
    }
}

TEST(SaveQuestions, ABlockSavedOverTheTextsOwnFileLeavesTheTextModified) {
    const std::string text = "line 1\r\nline 2\r\nline 3\r\n";
    const struct {
        const char* typed;  // in the directory of blk.txt
        bool ownFile;
    } cases[] = {{"blk.txt", true}, {"hard", true}, {"link", true}, {"other.txt", false}};
    // The first three names lead to the same file, by its own name, a second hard name and a
    // symbolic link; the save has to recognize it under each.
    for (const auto& c : cases) {
        ScratchDir dir;
        writeFile(dir / "blk.txt", text);
        std::filesystem::create_hard_link(dir / "blk.txt", dir / "hard");
        std::filesystem::create_symlink("blk.txt", dir / "link");
        Headless h;
        // Starts out unmodified, so a flag found set at the end comes from saving the block.
        h.then([&] { EXPECT_FALSE(modified()); });
        h.keys("F4 Down F7").type(dir / c.typed).keys("Enter");
        h.start(dir / "blk.txt");
        EXPECT_EQ(readFile(dir / c.typed), "line 1\r\n") << c.typed;
        // After a save over blk.txt the disk holds 8 of the text's 24 bytes, so the text must
        // count as modified. After other.txt its own file still matches it.
        EXPECT_EQ(modified(), c.ownFile) << c.typed;
        EXPECT_TRUE(h.text() == text) << c.typed;
    }
}

}  // namespace
