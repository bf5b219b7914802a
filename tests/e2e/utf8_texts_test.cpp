// UTF-8 files in a real terminal: their characters shown as themselves, crossed and
// deleted whole, a typed character saved as its UTF-8 bytes, and a character the terminal
// draws two cells wide shown as one substitute cell, so that its line keeps its columns.
#include "tests/e2e/editor_in_tmux.h"

namespace {

using e2e::EditorRun;

class Utf8TextsInTmux : public e2e::EditorInTmux {};

TEST_F(Utf8TextsInTmux, AccentsAreCharactersAndATypedOneIsSavedAsUtf8) {
    EditorRun e;
    filetest::writeFile(e.path("words.txt"), "h\303\251llo w\303\266rld\n\344\270\255 after\n");
    e.start("words.txt");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    EXPECT_TRUE(e.shows(1, "h\303\251llo w\303\266rld"));
    // The wide character is one cell, the substitute glyph; "after" stays in its columns.
    EXPECT_TRUE(e.shows(2, "\342\226\240 after"));
    e.keys("End");
    ASSERT_TRUE(e.showsPosition(1, 12));
    e.keys("BSpace");
    EXPECT_TRUE(e.shows(1, "h\303\251llo w\303\266rl"));
    e.keys("Left Left BSpace");
    EXPECT_TRUE(e.shows(1, "h\303\251llo wrl"));
    ASSERT_TRUE(e.showsPosition(1, 8));
    e.text("\303\237");
    EXPECT_TRUE(e.shows(1, "h\303\251llo w\303\237rl"));
    ASSERT_TRUE(e.showsPosition(1, 9));
    e.keys("F7");
    ASSERT_TRUE(e.showsAtBottom("Save as: " + e.path("words.txt")));
    e.keys("Enter");
    EXPECT_TRUE(e.fileHolds("words.txt", "h\303\251llo w\303\237rl\n\344\270\255 after\n"));
}

}  // namespace
