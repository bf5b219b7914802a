// The live function-key bar in a real terminal that reports the modifier keys: kitty,
// under Xvfb with software rendering, keys pressed with xdotool, the screen read back
// with kitty's remote control. Skipped where kitty, Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include "tests/terminal/kitty_session.h"

namespace {

using terminal_test::eventually;
using terminal_test::installed;
using terminal_test::Kitty;
using terminal_test::lines;
using terminal_test::trimmed;

const std::string PLAIN =
    "F1quit F2undo F3print F4mark F5cut F6paste F7save F8del eol F9del line F10udel l";
const std::string SHIFT =
    "F1      F2      F3      F4      F5      F6     F7merge F8     F9      F10replace";
// The three bytes before "next" are the UTF-8 form of U+2192, the right arrow.
const std::string CTRL =
    "F1      F2     F3      F4push F5pop  F6window F7swap F82 files F9      F10\xe2\x86\x92 next";
const std::string ALT =
    "F1 new  F2rows F3ffeed F4copy F5 dos  F6ucase F7load F8columns F9lcase F10\xe2\x86\x92 find";

TEST(Kitty, TheBarFollowsTheModifierKeysAndShiftEnterIsToldFromEnter) {
    for (const char* tool : {"kitty", "Xvfb", "xdotool"})
        if (!installed(tool)) GTEST_SKIP() << tool << " is not installed (apt-get install kitty xvfb xdotool)";
    Kitty k;
    // No key is sent before the bar is on the screen; an earlier one could be lost.
    ASSERT_TRUE(eventually([&] { return k.bottomRow() == PLAIN; })) << k.text() << k.readFile("kitty.log");
    const std::string window = trimmed(k.xdotool("search --sync --class kitty"));
    // No window manager is started on this display, so the window is given the focus explicitly.
    // The search may print several ids; the first is used.
    k.xdotool("windowfocus --sync " + lines(window).front());

    const std::pair<const char*, const std::string*> held[] = {
        {"Shift_L", &SHIFT}, {"Shift_R", &SHIFT}, {"Control_L", &CTRL}, {"Alt_L", &ALT}};
    for (const auto& [key, group] : held) {
        // The key stays down while the screen is polled. The plain bar must be back before the
        // next modifier, or two would be held together.
        k.xdotool(std::string("keydown ") + key);
        EXPECT_TRUE(eventually([&] { return k.bottomRow() == *group; })) << key << ": " << k.bottomRow();
        k.xdotool(std::string("keyup ") + key);
        EXPECT_TRUE(eventually([&] { return k.bottomRow() == PLAIN; })) << key << ": " << k.bottomRow();
    }

    // Enter alone, then with Shift held: the same key word, Shift held only with the second.
    k.xdotool("key Return");
    k.xdotool("key shift+Return");
    ASSERT_TRUE(eventually([&] { return lines(k.readFile("keys")).size() >= 2; })) << k.readFile("keys");
    // Counted from the end, so entries logged earlier do not matter. Each line is the key word and
    // the shift flags, both in hex.
    const auto keys = lines(k.readFile("keys"));
    EXPECT_EQ(keys.at(keys.size() - 2), "1C0D 00");
    EXPECT_EQ(keys.back(), "1C0D 02");  // left Shift held
    EXPECT_TRUE(eventually([&] { return k.text().find("R     3 C     1") != std::string::npos; }));
}

}  // namespace
