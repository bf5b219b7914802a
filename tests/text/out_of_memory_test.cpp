// An edit that cannot get the memory it needs says so, " ERROR: not enough memory", once
// its key is done, and changes nothing: not the text, not the clipboard, not the mark.
#include <gtest/gtest.h>

#include <string>

#include "core/editor_state.h"
#include "core/invariants.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;

struct Case {
    const char* name;
    const char* before;   // the text with '|' at the cursor, where the memory is had
    const char* setUp;    // keys struck while there is memory: a clipboard, a line kept
    const char* text;     // the text then given exactly its own size, '|' at the cursor
    const char* keys;     // what asks for more memory than there is
    const char* after;    // the same text: only the keys' own moves
    bool markingAfter;
};

class NoMemory : public testing::TestWithParam<Case> {};

TEST_P(NoMemory, SaysSoAndChangesNothing) {
    const Case& c = GetParam();
    Headless h;
    h.startWith(c.before, c.setUp);
    const std::size_t clipboard = core::ed().clipboardLength;
    h.setText(c.text);
    h.blocks.setLimit(h.blocks.bytesHeld());
    std::string message, untouched;
    h.keys(c.keys).then([&] {
        message = h.row(24);
        untouched = h.textWithCursor();
    });
    h.keys("Space");  // dismisses the message: it is not typed
    h.run();
    EXPECT_EQ(message, headless::padded(" ERROR: not enough memory"));
    EXPECT_EQ(untouched, c.after);
    EXPECT_EQ(h.textWithCursor(), c.after);
    EXPECT_EQ(core::ed().clipboardLength, clipboard);
    EXPECT_EQ(core::slot().marking, c.markingAfter);
    EXPECT_EQ(h.row(24).substr(0, 6), "F1quit") << "the bar is back";
    core::checkInvariants();
}

INSTANTIATE_TEST_SUITE_P(
    Edits, NoMemory,
    testing::Values(Case{"a typed character", "|", "", "ab|c", "x", "ab|c", false},
                    Case{"a line break", "|", "", "ab|c", "Enter", "ab|c", false},
                    Case{"PASTE", "|xyz", "F4 End A-F4", "ab|c", "F6", "ab|c", false},
                    // A whole line goes back at the line's start.
                    Case{"UDEL L", "|xyz\r\n", "F9", "ab|c", "F10", "|abc", false},
                    Case{"UNDO", "|xyz", "Del Del", "ab|c", "F2", "ab|c", false},
                    // The first clipboard is a block of its own; a larger block makes it grow.
                    Case{"COPY, the clipboard growing", "|x", "F4 Right A-F4", "|abcd",
                         "F4 End A-F4", "abcd|", true},
                    Case{"CUT, the clipboard growing", "|x", "F4 Right A-F4", "|abcd",
                         "F4 End F5", "abcd|", true}),
    [](const auto& p) { return headless::caseName(p.param.name); });

// Keys struck ahead of the message were meant for a text that did not change: they go,
// and the next key struck after the message is the first to count.
TEST(NoMemory, KeysTypedAheadGoWithTheMessage) {
    Headless h;
    h.startWith("|", "");
    h.setText("ab|");
    h.blocks.setLimit(h.blocks.bytesHeld());
    h.burst("xyz");
    h.keys("Space");
    h.run();
    EXPECT_EQ(h.textWithCursor(), "ab|");
    h.blocks.setLimit(~std::size_t{0});
    h.type("!");
    h.run();
    EXPECT_EQ(h.textWithCursor(), "ab!|");
}

}  // namespace
