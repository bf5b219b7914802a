// The names a Load pattern lists: the host's match with DOS's "*.*", "." and "..", dot
// files only when asked for, in byte order, as wide as the longest name.
#include "files/file_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/dos_files.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

using filetest::ScratchDir;
using filetest::writeFile;
using headless::Headless;

// Checks which names a pattern picks and how the list stores them. The match rule is tried first
// on bare names, then through buildFileList on scratch directories filled with real files. A list
// is one run of bytes cut into count slots of equal width, and namesOf turns it back into strings
// to compare. Slot i starts at byte i * width, and strnlen stops at a zero byte or at the slot's
// end, since a name as long as the slot leaves no room for a zero.
std::vector<std::string> namesOf(const files::FileList& list) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.count; ++i) {
        const char* slot = list.slots.data() + i * list.width;
        names.emplace_back(slot, strnlen(slot, list.width));
    }
    return names;
}

// The inRoot flag decides only the "." and ".." rows: under "*.*" both match in a subdirectory and
// neither in the root. They are also exempt from the dot-file rule, so "*" takes ".." but not
// ".profile".
TEST(FileList, TheMatchRule) {
    const struct {
        const char* pattern;
        const char* name;
        bool inRoot;
        bool matches;
    } cases[] = {
        {"*.*", "readme.txt", false, true},
        {"*.*", "Makefile", false, true},    // no dot: DOS's "*.*" is every name
        {"a*.*", "abc", false, true},
        {"a*.*", "bcd", false, false},
        {"*.*", ".profile", false, false},   // dot files only when the pattern asks
        {"*", ".profile", false, false},
        {".*", ".profile", false, true},
        {"*.txt", ".notes.txt", false, false},
        {"*.*", ".", false, true},           // a subdirectory lists . and ..
        {"*.*", "..", false, true},
        {"*", "..", false, true},
        {".*", "..", false, true},
        {"*.txt", "..", false, false},
        {"*.*", ".", true, false},           // the root has neither
        {"*.*", "..", true, false},
        {"*.txt", "a.TXT", false, false},    // the host's names keep their case
        {"?.c", "x.c", false, true},
        {"?.c", "xy.c", false, false},
        {"[ab]*", "apple", false, true},
        {"[ab]*", "cherry", false, false},
        {"*.txt", "a long name with blanks.txt", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::host::nameMatches(c.pattern, c.name, c.inRoot), c.matches)
            << c.pattern << " " << c.name << (c.inRoot ? " in the root" : "");
}

// The files are made out of order, so the sequence must come from the list itself. Byte order puts
// "Z.TXT" (0x5A) before "_x" (0x5F) and "a" (0x61), and the dot names (0x2E) before them all.
TEST(FileList, ASubdirectoryListedWithDotAndDotDotInByteOrder) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "sub");
    // A save's temporary file, under way or left by a killed editor, is no one's file.
    for (const char* n : {"b.txt", "a", "Z.TXT", ".hidden", "_x", ".b.txt.vek-4242-0"})
        writeFile(dir / (std::string("sub/") + n), "");
    std::filesystem::create_directory(dir / "sub/inner");
    Headless h;
    h.start();
    const struct {
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"*.*", {".", "..", "Z.TXT", "_x", "a", "b.txt", "inner"}},
        {".*", {".", "..", ".hidden"}},
        {"*.txt", {"b.txt"}},
        {"*", {".", "..", "Z.TXT", "_x", "a", "b.txt", "inner"}},
    };
    for (const auto& c : cases) {
        // The / binds tighter than the +, so the pattern is appended to the finished path of sub/.
        const auto list = files::buildFileList(dir / "sub/" + c.pattern);
        ASSERT_TRUE(list) << c.pattern;
        EXPECT_EQ(namesOf(*list), c.names) << c.pattern;
        // Short names do not narrow the slots: the longest listed here has seven characters.
        EXPECT_EQ(list->width, files::FILE_NAME_WIDTH) << c.pattern;
    }
    // No match and no such directory both give an empty result. "*.c" does not take "." and "..",
    // which would otherwise make a list.
    EXPECT_FALSE(files::buildFileList(dir / "sub/*.c"));
    EXPECT_FALSE(files::buildFileList(dir / "missing/*.*"));
}

TEST(FileList, ALongNameWidensEverySlotAndStaysWhole) {
    ScratchDir dir;
    const std::string longName(40, 'n');
    writeFile(dir / longName, "");
    writeFile(dir / "a.txt", "");
    Headless h;
    h.start();
    const auto list = files::buildFileList(dir / "*");
    ASSERT_TRUE(list);
    // Exactly 40, with no byte for a terminator. The slots start at 0, 40, 80 and 120, so the long
    // name fills bytes 120 to 159.
    EXPECT_EQ(list->width, 40u);
    EXPECT_EQ(namesOf(*list), (std::vector<std::string>{".", "..", "a.txt", longName}));
}

// 100 000 names listed whole and in order. The time it takes is bench/run's.
TEST(FileList, AHundredThousandFiles) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "made once, in the plain build";
#endif
    ScratchDir dir;
    const auto started = std::chrono::steady_clock::now();
    constexpr int COUNT = 100000;
    // Made from the highest number down, the reverse of the order expected. Six digits with
    // leading zeros make byte order and number order agree, so name i must stand in slot i.
    for (int i = COUNT - 1; i >= 0; --i) {
        char name[32];
        std::snprintf(name, sizeof name, "/f%06d.txt", i);
        const int fd = ::open((dir.path() + name).c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    Headless h;
    h.start();
    const auto list = files::buildFileList(dir / "*.txt");
    ASSERT_TRUE(list);
    // Fatal on a mismatch, because the samples below index up to 99730 and would run past the end
    // of a shorter list.
    ASSERT_EQ(list->count, static_cast<std::size_t>(COUNT));
    const std::vector<std::string> names = namesOf(*list);
    // Steps of 9973 compare eleven names, 0 to 99730; the order of the rest is left to is_sorted.
    for (int i = 0; i < COUNT; i += 9973) {
        char name[32];
        std::snprintf(name, sizeof name, "f%06d.txt", i);
        EXPECT_EQ(names[static_cast<std::size_t>(i)], name);
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    std::printf("[ time     ] 100 000 files made and listed in %.2f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

}  // namespace
