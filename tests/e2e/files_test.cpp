// Files from the command line and back to disk in a real terminal: the named file shown,
// edited and saved under its name with the old version kept as the backup, byte for byte;
// a name that is not there reported, and the editor started on an empty text.
#include <filesystem>
#include <set>

#include "tests/e2e/editor_in_tmux.h"

namespace {

using e2e::EditorRun;

class FilesInTmux : public e2e::EditorInTmux {};

std::set<std::string> namesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

TEST_F(FilesInTmux, TheNamedFileIsShownEditedAndSavedUnderItsNameWithABackup) {
    EditorRun e;
    const std::string original = "Dear Ann,\r\nthe cat sat.\r\nYours\r\n";
    filetest::writeFile(e.path("my letter.txt"), original);
    e.start("\"my letter.txt\"");  // one name, blank and all

    // The name is shown as its full path; the lines end at their CR LF.
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    EXPECT_EQ(e.row(0).rfind(" " + e.path("my letter.txt") + " ", 0), 0u) << e.row(0);
    EXPECT_EQ(e.row(1), "Dear Ann,");
    EXPECT_EQ(e.row(2), "the cat sat.");
    EXPECT_EQ(e.row(3), "Yours");
    EXPECT_EQ(e.row(4), "");

    // A greeting line of its own before the first: Enter breaks the line with CR LF.
    e.text("Hi,");
    e.keys("Enter");
    ASSERT_TRUE(e.shows(2, "Dear Ann,"));
    EXPECT_EQ(e.row(1), "Hi,");

    // The prompt offers the file's own name: Enter takes it.
    e.keys("F7");
    ASSERT_TRUE(e.showsAtBottom("Save as: " + e.path("my letter.txt")));
    e.keys("Enter");
    ASSERT_TRUE(e.fileHolds("my letter.txt", "Hi,\r\n" + original));
    EXPECT_EQ(filetest::readFile(e.path("my letter.BAK")), original);
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    // Nothing else is left beside them, and the text counts as saved: QUIT has no
    // changes to ask about.
    EXPECT_EQ(namesIn(e.dir().path()), (std::set<std::string>{"my letter.BAK", "my letter.txt"}));
    e.keys("F1");
    EXPECT_TRUE(e.showsAtBottom(" Quit VEK (Y/N)?"));
    e.keys("n");

    // A second save keeps the first saved version as the backup.
    e.text("Oh, ");
    ASSERT_TRUE(e.shows(2, "Oh, Dear Ann,"));
    e.keys("F7");
    ASSERT_TRUE(e.showsAtBottom("Save as: " + e.path("my letter.txt")));
    e.keys("Enter");
    ASSERT_TRUE(e.fileHolds("my letter.txt", "Hi,\r\nOh, " + original));
    EXPECT_EQ(filetest::readFile(e.path("my letter.BAK")), "Hi,\r\n" + original);
}

TEST_F(FilesInTmux, AMissingFileIsReportedAndTheEditorStartsOnAnEmptyUnnamedText) {
    EditorRun e;
    e.start("missing.txt");

    ASSERT_TRUE(e.showsAtBottom(" ERROR: file not found"));
    const auto c = e.tmux().colours();
    EXPECT_EQ(c.at(24).at(1).fg, "255;85;85");  // light red on black
    EXPECT_EQ(c.at(24).at(1).bg, "0;0;0");

    // The key that closes the message is taken by it, not typed into the text.
    e.keys("x");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    EXPECT_EQ(e.row(0).rfind(" <no file name> ", 0), 0u) << e.row(0);
    EXPECT_EQ(e.row(1), "");
    e.text("new");
    EXPECT_TRUE(e.shows(1, "new"));
    EXPECT_FALSE(filetest::exists(e.path("missing.txt")));
}

}  // namespace
