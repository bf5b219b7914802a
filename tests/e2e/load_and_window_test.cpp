// Alt-F7 with a pattern and Ctrl-F6 in a real terminal: the list where the user sees it,
// its keys, the file loaded; the split view and its status lines, also after a resize.
#include <cstdio>

#include "tests/e2e/editor_in_tmux.h"

namespace {

using e2e::EditorRun;

class LoadInTmux : public e2e::EditorInTmux {};
class WindowInTmux : public e2e::EditorInTmux {};

// The row shows the text from this column on; what stands before it is plain ASCII.
bool showsAt(const EditorRun& e, int r, int column, const std::string& text) {
    const std::string row = e.tmux().row(r);
    return row.size() >= static_cast<std::size_t>(column) + text.size() &&
           row.compare(static_cast<std::size_t>(column), text.size(), text) == 0;
}
bool boxShows(const EditorRun& e, int r, const std::string& text) { return showsAt(e, r, 31, text); }

const std::string TOP = "╔══════════════╗";
const std::string BOTTOM = "╚══════════════╝";

TEST_F(LoadInTmux, ThirtyFilesAPatternPgDnALetterAndEnter) {
    EditorRun e;
    for (int i = 0; i < 30; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "n%02d.txt", i);
        filetest::writeFile(e.path(name), std::string("this is ") + name);
    }
    filetest::writeFile(e.path("readme.txt"), "read me first");
    filetest::writeFile(e.path("zz.c"), "int zz;");
    e.start();
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));

    e.keys("M-F7");
    ASSERT_TRUE(e.showsAtBottom(" Load:"));
    e.text("*.txt");
    e.keys("Enter");
    // The pattern as a full path after the prompt; the box from row 2, columns 31 to 46,
    // 21 names on rows 3 to 23, the frame's bottom on row 24.
    ASSERT_TRUE(terminal_test::eventually([&] { return boxShows(e, 2, TOP); })) << e.picture();
    // The bottom frame covers the end of the pattern.
    EXPECT_EQ(e.bottomRow().rfind((" Load: " + e.path("*.txt")).substr(0, 31), 0), 0u) << e.bottomRow();
    EXPECT_TRUE(boxShows(e, 3, "║ n00.txt      ║")) << e.picture();
    EXPECT_TRUE(boxShows(e, 23, "║ n20.txt      ║")) << e.picture();
    EXPECT_TRUE(boxShows(e, 24, BOTTOM)) << e.picture();

    e.keys("PgDn");  // to n20.txt, at the bottom of the box
    e.keys("r");     // the next name with the hot letter r: readme.txt, scrolled into view
    ASSERT_TRUE(terminal_test::eventually([&] { return boxShows(e, 23, "║ readme.txt   ║"); }))
        << e.picture();
    e.keys("Enter");
    ASSERT_TRUE(e.shows(1, "read me first"));
    EXPECT_EQ(e.row(0).rfind(" " + e.path("readme.txt") + " ", 0), 0u) << e.row(0);
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
}

TEST_F(LoadInTmux, EscInTheListBringsBackThePatternAndNoMatchTheError) {
    EditorRun e;
    filetest::writeFile(e.path("a.txt"), "a");
    e.start();
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    e.keys("M-F7");
    ASSERT_TRUE(e.showsAtBottom(" Load:"));
    e.text("*.txt");
    e.keys("Enter");
    ASSERT_TRUE(terminal_test::eventually([&] { return boxShows(e, 3, "║ a.txt        ║"); }))
        << e.picture();
    // The mouse is the list's while it is open: every motion, in the SGR form.
    const auto mouseModes = [&] { return e.tmux().tmux("display -p '#{mouse_any_flag}#{mouse_sgr_flag}'"); };
    EXPECT_EQ(mouseModes(), "11\n");
    e.keys("Escape");
    ASSERT_TRUE(e.shows(2, ""));  // the box is gone, the text under it back
    ASSERT_TRUE(e.showsAtBottom(" Load: " + e.path("*.txt")));
    // The terminal's own mouse again, once the list has closed.
    EXPECT_TRUE(terminal_test::eventually([&] { return mouseModes() == "00\n"; })) << mouseModes();

    e.keys("C-End");
    e.text(e.path("*.none"));
    e.keys("Enter");
    ASSERT_TRUE(e.showsAtBottom(" ERROR: no matching files"));
    e.keys("Space");
    ASSERT_TRUE(e.showsAtBottom(" Load: " + e.path("*.none")));
    e.keys("Escape");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
}

// The row of the box whose name stands in the highlight (black on light grey); -1: none.
int highlightedRow(const EditorRun& e) {
    const auto colours = e.tmux().colours();
    for (int r = 3; r < static_cast<int>(colours.size()); ++r) {
        const auto& row = colours[static_cast<std::size_t>(r)];
        if (row.size() > 33 && row[33].bg == "170;170;170") return r;
    }
    return -1;
}

// The mouse as a terminal reports it (SGR), written to the editor through tmux: each cell
// of motion one item, a wheel notch one more, and a click offers the highlighted name.
TEST_F(LoadInTmux, MouseReportsMoveTheHighlightAndAClickOffersTheName) {
    EditorRun e;
    for (const char* name : {"n0.txt", "n1.txt", "n2.txt", "n3.txt", "n4.txt"})
        filetest::writeFile(e.path(name), name);
    e.start();
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    e.keys("M-F7");
    ASSERT_TRUE(e.showsAtBottom(" Load:"));
    e.text("*.txt");
    e.keys("Enter");
    ASSERT_TRUE(terminal_test::eventually([&] { return highlightedRow(e) == 3; })) << e.picture();
    // Reports are taken once the list has asked the terminal for them.
    ASSERT_TRUE(terminal_test::eventually([&] {
        return e.tmux().tmux("display -p '#{mouse_any_flag}'") == "1\n";
    }));
    const auto report = [&](const std::string& sgr) { e.text("\x1b[<" + sgr); };
    report("35;60;15M");  // where the pointer is: no motion yet
    report("35;60;16M");
    ASSERT_TRUE(terminal_test::eventually([&] { return highlightedRow(e) == 4; })) << e.picture();
    report("35;60;17M");
    ASSERT_TRUE(terminal_test::eventually([&] { return highlightedRow(e) == 5; })) << e.picture();
    report("65;60;17M");  // the wheel, one notch down
    ASSERT_TRUE(terminal_test::eventually([&] { return highlightedRow(e) == 6; })) << e.picture();
    report("0;10;20M");  // pressed far from the list: the place does not choose
    report("0;10;20m");
    ASSERT_TRUE(e.showsAtBottom(" Load: " + e.path("n3.txt")));
    e.keys("Enter");
    ASSERT_TRUE(e.shows(1, "n3.txt"));
}

TEST_F(WindowInTmux, SplitFullAResizeAndEsc) {
    EditorRun e;
    filetest::writeFile(e.path("a.txt"), e2e::numberedLines(60, {}));
    e.start("a.txt");
    ASSERT_TRUE(e.shows(1, "line 1"));

    // Esc: nothing changes.
    const std::string before = e.picture();
    e.keys("C-F6");
    ASSERT_TRUE(terminal_test::eventually([&] {
        return showsAt(e, 10, 9, "║ Full screen  ║");
    })) << e.picture();
    e.keys("Escape");
    ASSERT_TRUE(terminal_test::eventually([&] { return e.picture() == before; })) << e.picture();

    // Split screen: the other (empty) file above under its status line on row 0, this
    // file's status line on row 11 and its text from row 12.
    e.keys("C-F6");
    ASSERT_TRUE(terminal_test::eventually([&] {
        return showsAt(e, 11, 9, "║ Split screen ║");
    })) << e.picture();
    e.keys("Down Enter");
    ASSERT_TRUE(e.shows(12, "line 1"));
    EXPECT_EQ(e.row(0).rfind(" <no file name> ", 0), 0u) << e.picture();
    EXPECT_EQ(e.row(11).rfind(" " + e.path("a.txt") + " ", 0), 0u) << e.picture();
    EXPECT_EQ(e.row(23), "line 12");
    ASSERT_TRUE(e.cursorAt(0, 12));

    // 43 rows: the split row follows, 21.
    e.tmux().resize(80, 43);
    ASSERT_TRUE(e.shows(41, "line 21"));
    EXPECT_EQ(e.row(20).rfind(" " + e.path("a.txt") + " ", 0), 0u) << e.picture();
    EXPECT_EQ(e.row(21), "line 1");
    EXPECT_EQ(e.row(0).rfind(" <no file name> ", 0), 0u) << e.picture();

    // Full screen again: this file from row 1 under its status line on row 0.
    e.keys("C-F6 Enter");
    ASSERT_TRUE(e.shows(1, "line 1"));
    EXPECT_EQ(e.row(0).rfind(" " + e.path("a.txt") + " ", 0), 0u) << e.picture();
    EXPECT_EQ(e.row(41), "line 41");
}

TEST_F(WindowInTmux, SplitWithTheCursorOnRow20ShowsItsLineOnTheLowerWindowsLastRow) {
    EditorRun e;
    filetest::writeFile(e.path("a.txt"), e2e::numberedLines(60, {}));
    e.start("a.txt");
    ASSERT_TRUE(e.shows(1, "line 1"));
    for (int i = 0; i < 19; ++i) e.keys("Down");
    ASSERT_TRUE(e.cursorAt(0, 20));
    e.keys("C-F6");
    ASSERT_TRUE(terminal_test::eventually([&] { return showsAt(e, 11, 9, "║ Split screen ║"); }))
        << e.picture();
    e.keys("Down Enter");
    ASSERT_TRUE(e.cursorAt(0, 23));
    EXPECT_EQ(e.row(23), "line 20");
    EXPECT_EQ(e.row(12), "line 9");
    const std::string status = e.row(11);  // the lower window's status line
    EXPECT_EQ(status.substr(status.size() - 15), "R    20 C     1") << e.picture();
}

}  // namespace
