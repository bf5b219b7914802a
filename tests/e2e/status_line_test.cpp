// The status line of the built editor: a long path shows its end before the numbers and
// never runs under them, and a line number of eight digits shows whole.
#include "tests/e2e/editor_in_tmux.h"

#include <filesystem>

namespace {

using e2e::EditorRun;

class StatusLineInTmux : public e2e::EditorInTmux {};

TEST_F(StatusLineInTmux, APathOf200CharactersShowsItsEndBeforeTheNumbers) {
    EditorRun e;
    const std::string dir = e.path(std::string(200, 'd'));
    std::filesystem::create_directory(dir);
    const std::string path = dir + "/notes.txt";
    ASSERT_GE(path.size(), 200u);
    filetest::writeFile(path, "one\r\ntwo\r\n");
    e.start("'" + path + "'");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    // The mark, the last 63 characters, then the numbers untouched.
    EXPECT_TRUE(e.shows(0, " \xc2\xab" + path.substr(path.size() - 63) + "R     1 C     1"));
    e.keys("Down");
    e.keys("End");
    EXPECT_TRUE(e.shows(0, " \xc2\xab" + path.substr(path.size() - 63) + "R     2 C     4"));
}

TEST_F(StatusLineInTmux, TenMillionLineBreaksShowTheLastLineNumberWhole) {
    EditorRun e;
    filetest::writeFile(e.path("breaks.txt"), std::string(10000000, '\r'));
    e.start("breaks.txt");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    e.keys("C-NPage");
    ASSERT_TRUE(e.showsPosition(10000001, 1));
    EXPECT_EQ(e.row(0).rfind(" " + e.path("breaks.txt") + " ", 0), 0u) << e.row(0);
}

}  // namespace
